#include "localisation/SHashedStringList.h"

namespace nomenta {

namespace {

// Only a to z are folded: the texts are 8-bit in whatever code page the file uses, and
// folding bytes above 127 would merge unrelated characters of a double-byte code page.
std::string UpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

} // namespace

void TSHashedStringList::SetCaseSensitive(bool value) {
    if (caseSensitive_ != value) {
        caseSensitive_ = value;
        Changed();
    }
}

void TSHashedStringList::Add(std::string line) {
    lines_.push_back(std::move(line));
    // An appended line is the newest of its name, so a built index takes it in as
    // it is; only changes to earlier lines need a rebuild.
    const int index = static_cast<int>(lines_.size() - 1);
    if (lineHashValid_)
        lineHash_->Add(KeyOf(lines_.back()), index);
    if (nameHashValid_) {
        const auto separator = lines_.back().find(kNameValueSeparator);
        if (separator != std::string::npos)
            nameHash_->Add(KeyOf(std::string_view(lines_.back()).substr(0, separator)), index);
    }
}

void TSHashedStringList::Put(std::size_t index, std::string line) {
    lines_.at(index) = std::move(line);
    Changed();
}

void TSHashedStringList::Delete(std::size_t index) {
    if (index >= lines_.size())
        return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    Changed();
}

void TSHashedStringList::Clear() {
    lines_.clear();
    Changed();
    lineHash_.reset();
    nameHash_.reset();
}

void TSHashedStringList::Changed() {
    lineHashValid_ = false;
    nameHashValid_ = false;
}

std::string TSHashedStringList::KeyOf(std::string_view text) const {
    return caseSensitive_ ? std::string(text) : UpperAscii(text);
}

std::string_view TSHashedStringList::NameOf(std::string_view line) {
    const auto separator = line.find(kNameValueSeparator);
    return separator == std::string_view::npos ? std::string_view() : line.substr(0, separator);
}

std::string_view TSHashedStringList::ValueOf(std::string_view line) {
    const auto separator = line.find(kNameValueSeparator);
    return separator == std::string_view::npos ? std::string_view() : line.substr(separator + 1);
}

int TSHashedStringList::IndexOf(std::string_view text) const {
    if (!lineHashValid_) {
        lineHash_ = std::make_unique<TSStringHash>();
        lineHash_->Reserve(lines_.size());
        for (std::size_t i = 0; i < lines_.size(); ++i)
            lineHash_->Add(KeyOf(lines_[i]), static_cast<int>(i));
        lineHashValid_ = true;
    }
    return lineHash_->ValueOf(KeyOf(text));
}

int TSHashedStringList::IndexOfName(std::string_view name) const {
    if (!nameHashValid_) {
        nameHash_ = std::make_unique<TSStringHash>();
        nameHash_->Reserve(lines_.size());
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const auto separator = lines_[i].find(kNameValueSeparator);
            if (separator != std::string::npos)
                nameHash_->Add(KeyOf(std::string_view(lines_[i]).substr(0, separator)), static_cast<int>(i));
        }
        nameHashValid_ = true;
    }
    return nameHash_->ValueOf(KeyOf(name));
}

} // namespace nomenta
