#include "document/QZLabelList.h"

#include "document/StreamPrimitives.h"

#include <algorithm>

namespace nomenta {

TQZLabelList::TQZLabelList(TMTDataFile* document, const std::int32_t& maxLabelLength)
    : document_(document), maxLabelLength_(&maxLabelLength) {}

TQZLabel& TQZLabelList::Add(std::unique_ptr<TQZLabel> label) {
    label->MaxLength = *maxLabelLength_;
    items_.push_back(std::move(label));
    return *items_.back();
}

void TQZLabelList::Clear() {
    items_.clear();
}

void TQZLabelList::TakeLabelsOf(TQZLabelList& other) {
    if (&other == this)
        return;
    items_ = std::move(other.items_);
    other.items_.clear();
    for (const auto& label : items_)
        label->OnChange = [this](TBaseObject&) { Changed(); };
}

void TQZLabelList::Changed() {
    if (OnChange)
        OnChange(*this);
    if (OnDocumentChange)
        OnDocumentChange(*this);
}

std::size_t TQZLabelList::DoneCount() const {
    return static_cast<std::size_t>(
        std::count_if(items_.begin(), items_.end(), [](const auto& label) { return label->Status() == 1; }));
}

std::unique_ptr<TQZLabel> TQZLabelList::NewLabel() {
    auto label = std::make_unique<TQZLabel>();
    label->OnChange = [this](TBaseObject&) { Changed(); };
    return label;
}

void TQZLabelList::RaiseLabelAdded(const void* sender, TQZLabel& label) {
    if (OnLabelAdded)
        OnLabelAdded(sender, label);
}

bool TQZLabelList::WriteToStream(TMemoryStream& stream) {
    ListKind = kLabelListKind;
    if (items_.size() > 0x7FFFFFFF)
        return false;
    if (!WriteGUID(stream, ListKind) || !WriteInt32(stream, static_cast<std::int32_t>(items_.size())))
        return false;
    for (const auto& label : items_)
        if (!label->WriteToStream(stream))
            return false;
    return true;
}

bool TQZLabelList::ReadFromStream(TMemoryStream& stream) {
    TGUID tag;
    if (!ReadGUID(stream, tag) || tag != kLabelListKind)
        return false;
    std::int32_t count = 0;
    if (!ReadInt32(stream, count) || count < 0)
        return false;
    // The count is never trusted: every label read must find its bytes, so a
    // damaged count stops at the first label that is not there. A label counts as
    // there when at least its number is; a count beyond the end adds no empty label.
    for (std::int32_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (index < items_.size()) {
            if (!items_[index]->ReadFromStream(stream))
                return false;
            continue;
        }
        if (stream.Remaining() < sizeof(std::int32_t)) {
            stream.SetPosition(stream.Size());
            return false;
        }
        TQZLabel& label = Add(NewLabel());
        const bool complete = label.ReadFromStream(stream);
        // A label cut short stays in the list, so it is announced like the others:
        // a view must show every label the document will save and transfer.
        RaiseLabelAdded(this, label);
        if (!complete)
            return false;
    }
    return true;
}

} // namespace nomenta
