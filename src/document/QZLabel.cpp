#include "document/QZLabel.h"

#include "document/LabelCategories.h"
#include "document/StreamPrimitives.h"
#include "localisation/CodePages.h"

namespace nomenta {

void TQZLabel::SetLabelName(const std::u16string& text) {
    if (text == labelName_)
        return;
    labelName_ = text;
    loss_ = TNameLoss();
    MarkModified();
}

void TQZLabel::CommitName(std::u16string_view text, std::uint8_t language) {
    // The text as given first: a name that differs only in what the touchscreen cannot
    // show still counts as a change of the document.
    SetLabelName(std::u16string(text));
    SetLabelName(TouchscreenName(text, language));
    loss_.Blanked = BlankedCharacters(text, language);
    SetStatus(1);
}

namespace {

// Goes through the characters of a Chinese label's text (a surrogate pair as one): put
// gets each character's units and whether it has a GB2312 code.
template <typename Put>
void ForEachCharacter(std::u16string_view text, const Put& put) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool pair =
            unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        // A lone surrogate has no GB2312 code either.
        put(text.substr(i, pair ? 2 : 1), !pair && UnicodeToGB2312(unit) != 0);
        if (pair)
            ++i;
    }
}

} // namespace

std::u16string TouchscreenName(std::u16string_view text, std::uint8_t language) {
    if (language != LanguageChinese)
        return std::u16string(text);
    constexpr char16_t kIdeographicSpace = u'\u3000';
    std::u16string shown;
    shown.reserve(text.size());
    ForEachCharacter(text, [&shown](std::u16string_view character, bool hasCode) {
        if (hasCode)
            shown += character;
        else
            shown += kIdeographicSpace;
    });
    return shown;
}

std::u16string BlankedCharacters(std::u16string_view text, std::uint8_t language) {
    std::u16string blanked;
    if (language != LanguageChinese)
        return blanked;
    ForEachCharacter(text, [&blanked](std::u16string_view character, bool hasCode) {
        if (!hasCode)
            blanked += character;
    });
    return blanked;
}

void TQZLabel::AssignFrom(const TBaseObject& source, bool copyKind) {
    TBaseObject::AssignFrom(source, copyKind);
    if (const auto* label = dynamic_cast<const TQZLabel*>(&source)) {
        Number = label->Number;
        DefaultName = label->DefaultName;
        labelName_ = label->labelName_;
        loss_ = label->loss_;
        status_ = label->status_;
        MaxLength = label->MaxLength;
    }
}

bool TQZLabel::WriteToStream(TMemoryStream& stream) const {
    return WriteInt32(stream, Number) && WriteAnsiText(stream, DefaultName) && WriteByte(stream, status_) &&
           WriteInt32(stream, MaxLength) && WriteWideText(stream, labelName_);
}

bool TQZLabel::ReadFromStream(TMemoryStream& stream) {
    return ReadInt32(stream, Number) && ReadAnsiText(stream, DefaultName) && ReadByte(stream, status_) &&
           ReadInt32(stream, MaxLength) && ReadWideText(stream, labelName_);
}

} // namespace nomenta
