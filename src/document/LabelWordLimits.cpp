/*
 * Gathers every category's default label word once, paired with the widest number any category
 * using that word appends to it, and hands that list to the translator's check rules. The first
 * category using a word creates its entry, and later ones only widen it.
 */
#include "document/LabelWordLimits.h"

#include "document/LabelCategories.h"

#include <algorithm>
#include <string>

namespace nomenta {

namespace {

int NumberWidth(const TCategoryInfo& info) {
    switch (info.Format) {
    case TNumberFormat::Plain:
        // Plain numbers are as wide as the category's last number: FirstNumber 1 and Count 128
        // give "128", width 3.
        return static_cast<int>(std::to_string(info.FirstNumber + info.Count - 1).size());
    case TNumberFormat::TwoDigits:
        return 2;
    case TNumberFormat::ThreeDigits:
        return 3;
    case TNumberFormat::None:
        break;
    }
    return 0;
}

} // namespace

std::vector<TLabelWordLimit> LabelWordLimits() {
    std::vector<TLabelWordLimit> limits;
    for (const TCategoryInfo& info : LabelCategories()) {
        auto it = std::find_if(limits.begin(), limits.end(),
                               [&](const TLabelWordLimit& l) { return l.TextId == info.WordTextId; });
        if (it == limits.end())
            limits.push_back({info.WordTextId, NumberWidth(info), kTouchscreenLabelLength});
        else
            it->NumberWidth = std::max(it->NumberWidth, NumberWidth(info));
    }
    return limits;
}

TTranslationCheckRules TranslationCheckRules(int codePage) {
    TTranslationCheckRules rules;
    rules.CodePage = codePage;
    rules.LabelWords = LabelWordLimits();
    return rules;
}

} // namespace nomenta
