#pragma once

#include "base/MemoryStream.h"
#include "document/BaseObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace nomenta {

// What a label's name lost of the text the user gave for it, as far as the program saw
// it happen: the touchscreen would show less than was meant, and nothing in the name
// itself tells so. Kept in memory only (label files do not carry it), and forgotten
// when the name changes.
struct TNameLoss {
    // The text a paste offered the name field, which took only its start: the field holds
    // no more than the label's maximum. Empty when nothing was cut.
    std::u16string CutFrom;
    // The characters given for the name that have no GB2312 code, each turned into an
    // ideographic space (a blank on the card), in their order. Empty when none.
    std::u16string Blanked;

    bool Empty() const { return CutFrom.empty() && Blanked.empty(); }
    friend bool operator==(const TNameLoss&, const TNameLoss&) = default;
};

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
    // reaches its list and the document; an equal text changes nothing. A different text
    // also forgets what the old name had lost.
    void SetLabelName(const std::u16string& text);
    // A name the user gave (typed in the grid, imported from a names file) in a document
    // of the given touchscreen language: stored as TouchscreenName gives it, and the
    // label counts as done. A text that differs from the name marks the label modified,
    // even when what the touchscreen shows of it is the same. The characters the
    // touchscreen cannot show are noted as blanked (Loss).
    void CommitName(std::u16string_view text, std::uint8_t language);

    // What the current name lost of the text given for it.
    const TNameLoss& Loss() const { return loss_; }
    // For the current name: restored with it (undo), or noted by whoever cut it.
    void SetLoss(TNameLoss loss) { loss_ = std::move(loss); }

    // Takes Number, DefaultName, LabelName (with its Loss), Status and MaxLength when the
    // source is a label.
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
    TNameLoss loss_;
};

// The name as the touchscreen can show it. Its font holds GB2312 only, and a character
// without a GB2312 code would go to the card as 00 00 and end the name there: in a
// Chinese document each such character becomes an ideographic space (U+3000), a
// surrogate pair counting as one character. Other languages keep the text as it is.
std::u16string TouchscreenName(std::u16string_view text, std::uint8_t language);
// The characters TouchscreenName turns into ideographic spaces, in their order (a
// surrogate pair as its two units); empty for other languages.
std::u16string BlankedCharacters(std::u16string_view text, std::uint8_t language);

} // namespace nomenta
