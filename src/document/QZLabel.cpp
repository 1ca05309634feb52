#include "document/QZLabel.h"

#include "document/LabelCategories.h"
#include "document/StreamPrimitives.h"
#include "localisation/CodePages.h"

namespace nomenta {

void TQZLabel::SetLabelName(const std::u16string& text) {
    if (text == labelName_)
        return;
    labelName_ = text;
    MarkModified();
}

void TQZLabel::CommitName(std::u16string_view text, std::uint8_t language) {
    // The text as given first: a name that differs only in what the touchscreen cannot
    // show still counts as a change of the document.
    SetLabelName(std::u16string(text));
    SetLabelName(TouchscreenName(text, language));
    SetStatus(1);
}

std::u16string TouchscreenName(std::u16string_view text, std::uint8_t language) {
    if (language != LanguageChinese)
        return std::u16string(text);
    constexpr char16_t kIdeographicSpace = u'\u3000';
    std::u16string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool pair =
            unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pair)
            ++i;
        // A lone surrogate has no GB2312 code either.
        shown += pair || UnicodeToGB2312(unit) == 0 ? kIdeographicSpace : unit;
    }
    return shown;
}

void TQZLabel::AssignFrom(const TBaseObject& source, bool copyKind) {
    TBaseObject::AssignFrom(source, copyKind);
    if (const auto* label = dynamic_cast<const TQZLabel*>(&source)) {
        Number = label->Number;
        DefaultName = label->DefaultName;
        labelName_ = label->labelName_;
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
