#pragma once

#include "localisation/SStringHash.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

// A list of 8-bit text lines of the form name=value (or raw lines without "="), with
// two lazily built lookup indexes: one over whole lines and one over the names of
// the lines that hold a "=". An index costs nothing until its first lookup and then
// grows with the lines. Appending a line keeps a built index up to date; any other
// change marks both stale, and the next lookup rebuilds the one it needs in full.
// Lookups find the last matching line.
class TSHashedStringList {
public:
    static constexpr char kNameValueSeparator = '=';

    explicit TSHashedStringList(bool caseSensitive = false) : caseSensitive_(caseSensitive) {}

    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value);

    std::size_t Count() const { return lines_.size(); }
    bool Empty() const { return lines_.empty(); }
    const std::string& operator[](std::size_t index) const { return lines_[index]; }
    const std::vector<std::string>& Lines() const { return lines_; }

    void Add(std::string line);
    void Put(std::size_t index, std::string line);
    void Delete(std::size_t index);
    void Clear();

    // The last line equal to text (ignoring a-z case unless case-sensitive), or -1.
    int IndexOf(std::string_view text) const;
    // The last line holding a "=" whose name part equals name, or -1.
    int IndexOfName(std::string_view name) const;

    // The text before the first "=" of a line; empty for a raw line.
    static std::string_view NameOf(std::string_view line);
    // The text after the first "=" of a line; empty for a raw line.
    static std::string_view ValueOf(std::string_view line);
    std::string_view Name(std::size_t index) const { return NameOf(lines_[index]); }
    std::string_view Value(std::size_t index) const { return ValueOf(lines_[index]); }

private:
    std::string KeyOf(std::string_view text) const;
    void Changed();

    std::vector<std::string> lines_;
    bool caseSensitive_;
    // Made at the first lookup of their kind: the lines of a section are looked up
    // by name only, and the section names only whole.
    mutable std::unique_ptr<TSStringHash> lineHash_;
    mutable std::unique_ptr<TSStringHash> nameHash_;
    mutable bool lineHashValid_ = false;
    mutable bool nameHashValid_ = false;
};

} // namespace nomenta
