#pragma once

#include "base/MemoryStream.h"
#include "document/Guid.h"
#include "document/QZLabel.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nomenta {

class TMTDataFile;

// The tag written ahead of every label list in a label file.
inline constexpr TGUID kLabelListKind{0x444F0868, 0x5DDF, 0x477C, {0xBE, 0x3D, 0x0F, 0x0D, 0x6E, 0xC4, 0x81, 0x6A}};

// The labels of one category, owned by the list, in the order they were created.
class TQZLabelList {
public:
    // document is the document that created the list (null for a list of no
    // document); maxLabelLength is that document's field, read at every Add because
    // loading a file can change it. Both must outlive the list.
    TQZLabelList(TMTDataFile* document, const std::int32_t& maxLabelLength);
    // Every label's OnChange points back at its list, so a list stays where it was made.
    TQZLabelList(const TQZLabelList&) = delete;
    TQZLabelList& operator=(const TQZLabelList&) = delete;

    TMTDataFile* Document() const { return document_; }

    std::size_t Count() const { return items_.size(); }
    TQZLabel& Items(std::size_t index) { return *items_[index]; }
    const TQZLabel& Items(std::size_t index) const { return *items_[index]; }

    // Appends the label and gives it the document's MaxLabelLength.
    TQZLabel& Add(std::unique_ptr<TQZLabel> label);
    // Frees all labels; raises nothing.
    void Clear();
    // Frees all labels and takes every label of the other list in its order, leaving
    // it empty; the labels report their changes to this list from then on. Each keeps
    // the MaxLength it has. Raises nothing.
    void TakeLabelsOf(TQZLabelList& other);
    // Raises OnChange, then OnDocumentChange; each only when bound.
    void Changed();
    // Labels whose Status is 1.
    std::size_t DoneCount() const;

    // The tag, the count, then each label; false when any of them cannot be written.
    bool WriteToStream(TMemoryStream& stream);
    // Reads a tagged list over the labels already held, appending those beyond
    // them. A wrong tag or a negative count reads nothing more; the labels read up to
    // the first one cut short stay (that one with the fields it got). Labels held
    // beyond the count stay. True when every label of the count was read whole.
    bool ReadFromStream(TMemoryStream& stream);

    TGUID ListKind = kLabelListKind;
    // sender is the list (when the reader made the label) or the document (when a
    // filler or an announcement did); it only tells who raised the event.
    std::function<void(const void* sender, TQZLabel& label)> OnLabelAdded;
    std::function<void(TQZLabelList& list)> OnChange;
    std::function<void(TQZLabelList& list)> OnDocumentChange;

    // Creates a label whose OnChange reaches this list's Changed, without adding it.
    std::unique_ptr<TQZLabel> NewLabel();
    void RaiseLabelAdded(const void* sender, TQZLabel& label);

private:
    TMTDataFile* document_;
    const std::int32_t* maxLabelLength_;
    std::vector<std::unique_ptr<TQZLabel>> items_;
};

} // namespace nomenta
