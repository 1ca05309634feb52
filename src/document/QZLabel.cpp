#include "document/QZLabel.h"

#include "document/StreamPrimitives.h"

namespace nomenta {

void TQZLabel::SetLabelName(const std::u16string& text) {
    if (text == labelName_)
        return;
    labelName_ = text;
    MarkModified();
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
