/*
 * Holds one translated entry whose setters store a new value and record a change mark, and a list
 * that owns such entries. Setting a value equal to the current one changes nothing and marks
 * nothing.
 */
#include "localisation/TranslatedEntry.h"

namespace nomenta {

void TLTranslated::Mark(TLChangeMark mark) {
    // While loading_ is set, values change without being marked.
    if (!loading_)
        marks_.Include(mark);
}

void TLTranslated::SetKey(const std::string& value) {
    if (value == key_)
        return;
    // The key being replaced is kept, so the old key stays known after the change.
    previousKey_ = key_;
    key_ = value;
    Mark(TLChangeMark::KeyChanged);
}

void TLTranslated::SetDescription(const std::string& value) {
    if (value == description_)
        return;
    description_ = value;
    Mark(TLChangeMark::DescriptionChanged);
}

void TLTranslated::SetStatus(std::uint8_t value) {
    if (value == status_)
        return;
    status_ = value;
    Mark(TLChangeMark::StatusChanged);
}

void TLTranslated::SetDefaultStatus(std::uint8_t value) {
    if (value == defaultStatus_)
        return;
    defaultStatus_ = value;
    Mark(TLChangeMark::StatusChanged);
}

void TLTranslated::SetTranslatedText(const std::u16string& value) {
    if (value == translatedText_)
        return;
    translatedText_ = value;
    Mark(TLChangeMark::TranslatedTextChanged);
}

void TLTranslated::SetDefaultText(const std::u16string& value) {
    if (value == defaultText_)
        return;
    defaultText_ = value;
    Mark(TLChangeMark::DefaultTextChanged);
}

void TLTranslated::SetDefaultVersion(const std::string& value) {
    if (value == defaultVersion_)
        return;
    defaultVersion_ = value;
    // The default version shares the KeyChanged mark with the key.
    Mark(TLChangeMark::KeyChanged);
}

void TLTranslated::SetCommit(bool value) {
    if (value == commit_)
        return;
    commit_ = value;
    // Without a handler, commit stays set. With one, it is cleared after the call, so the next
    // SetCommit(true) calls the handler again.
    if (commit_ && OnChange) {
        OnChange(*this);
        commit_ = false;
    }
}

TLTranslated& TLTranslatedList::Add(std::unique_ptr<TLTranslated> entry) {
    items_.push_back(std::move(entry));
    return *items_.back();
}

void TLTranslatedList::Delete(int index) {
    items_.erase(items_.begin() + index);
}

void TLTranslatedList::Clear() {
    items_.clear();
}

} // namespace nomenta
