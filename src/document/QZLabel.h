#pragma once

#include "base/MemoryStream.h"
#include "document/BaseObject.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nomenta {

// One editable name of one object of the alarm system (zone 12, user 5, the site name).
class TQZLabel : public TBaseObject {
public:
    // 1: the label is done (the user wrote or ticked it); 0: not done.
    std::uint8_t Status() const { return status_; }
    // Stores the value without raising anything: the views that show progress
    // refresh themselves.
    void SetStatus(std::uint8_t value) { status_ = value; }

    const std::u16string& LabelName() const { return labelName_; }
    // A different text (unit by unit) is stored and marks the label modified, which
    // reaches its list and the document; an equal text changes nothing.
    void SetLabelName(const std::u16string& text);
    // A name the user gave (typed in the grid, imported from a names file) in a document
    // of the given touchscreen language: stored as TouchscreenName gives it, and the
    // label counts as done. A text that differs from the name marks the label modified,
    // even when what the touchscreen shows of it is the same.
    void CommitName(std::u16string_view text, std::uint8_t language);

    // Takes Number, DefaultName, LabelName, Status and MaxLength when the source is a label.
    void AssignFrom(const TBaseObject& source, bool copyKind) override;

    // Number, DefaultName, Status, MaxLength, LabelName; stops at the first field
    // that cannot be transferred. A failed read keeps the fields read before it.
    bool WriteToStream(TMemoryStream& stream) const;
    bool ReadFromStream(TMemoryStream& stream);

    // The object's number within its category.
    std::int32_t Number = -1;
    // 8-bit text in the label code page, as the label-language lookup gives it.
    std::string DefaultName;
    // The most characters the name editor accepts; the list sets it on Add.
    std::int32_t MaxLength = 0;

private:
    std::uint8_t status_ = 0;
    std::u16string labelName_;
};

// The name as the touchscreen can show it. Its font holds GB2312 only, and a character
// without a GB2312 code would go to the card as 00 00 and end the name there: in a
// Chinese document each such character becomes an ideographic space (U+3000), a
// surrogate pair counting as one character. Other languages keep the text as it is.
std::u16string TouchscreenName(std::u16string_view text, std::uint8_t language);

} // namespace nomenta
