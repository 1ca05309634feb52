#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nomenta {

// The pending edits of an entry, in the order in which commits clear them.
enum class TLChangeMark : std::uint8_t {
    KeyChanged,
    DescriptionChanged,
    TranslatedTextChanged,
    DefaultTextChanged,
    StatusChanged,
};

class TLChangeMarks {
public:
    bool Has(TLChangeMark mark) const { return (bits_ & Bit(mark)) != 0; }
    void Include(TLChangeMark mark) { bits_ |= Bit(mark); }
    void Exclude(TLChangeMark mark) { bits_ &= static_cast<std::uint8_t>(~Bit(mark)); }
    bool Empty() const { return bits_ == 0; }
    bool operator==(const TLChangeMarks&) const = default;

private:
    static std::uint8_t Bit(TLChangeMark mark) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(mark)); }
    std::uint8_t bits_ = 0;
};

// One text of the default-strings file with its translation, as the translator's
// window edits it. Every setter does nothing when the value does not change, and
// marks the edit unless the entry is loading.
class TLTranslated {
public:
    using TChangeHandler = std::function<void(TLTranslated&)>;

    const TLChangeMarks& ChangeMarks() const { return marks_; }
    // Used by the change handler to clear what it has dealt with.
    TLChangeMarks& ChangeMarks() { return marks_; }

    int Index = 0; // the text number
    TChangeHandler OnChange;

    const std::string& Key() const { return key_; }
    // Keeps the old key in PreviousKey.
    void SetKey(const std::string& value);
    const std::string& PreviousKey() const { return previousKey_; }
    const std::string& Description() const { return description_; }
    void SetDescription(const std::string& value);
    std::uint8_t Status() const { return status_; }
    void SetStatus(std::uint8_t value);
    std::uint8_t DefaultStatus() const { return defaultStatus_; }
    void SetDefaultStatus(std::uint8_t value);
    const std::u16string& TranslatedText() const { return translatedText_; }
    void SetTranslatedText(const std::u16string& value);
    const std::u16string& DefaultText() const { return defaultText_; }
    void SetDefaultText(const std::u16string& value);
    // A new default version counts as a key change: the constant unit and the
    // default-strings file both need writing again.
    const std::string& DefaultVersion() const { return defaultVersion_; }
    void SetDefaultVersion(const std::string& value);

    bool Loading() const { return loading_; }
    void SetLoading(bool value) { loading_ = value; }

    bool Commit() const { return commit_; }
    // Setting true hands the entry to OnChange (when bound) and falls back to false.
    void SetCommit(bool value);

private:
    void Mark(TLChangeMark mark);

    TLChangeMarks marks_;
    bool commit_ = false;
    bool loading_ = false;
    std::string key_;
    std::string previousKey_;
    std::string description_;
    std::uint8_t status_ = 0;
    std::uint8_t defaultStatus_ = 0;
    std::u16string translatedText_;
    std::u16string defaultText_;
    std::string defaultVersion_;
};

// The entries in text-number order; owns them.
class TLTranslatedList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TLTranslated& operator[](int index) { return *items_[static_cast<std::size_t>(index)]; }
    const TLTranslated& operator[](int index) const { return *items_[static_cast<std::size_t>(index)]; }
    TLTranslated& Add(std::unique_ptr<TLTranslated> entry);
    void Delete(int index);
    void Clear();

    // The highest text number handed out.
    int LastIndex = -1;

private:
    std::vector<std::unique_ptr<TLTranslated>> items_;
};

} // namespace nomenta
