#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

// Chains of items mapping strings to line indexes. Each chain is searched newest
// first, so when a list is indexed in ascending line order a string that occurs on
// several lines finds its highest line.
//
// The table costs nothing until the first item arrives and then grows with the
// items (a power-of-two bucket count, at least one bucket per item): an ini file of
// many small sections has one table per section, so a fixed table per section would
// cost far more than the text it indexes.
class TSStringHash {
public:
    TSStringHash() = default;
    virtual ~TSStringHash() = default;
    TSStringHash(const TSStringHash&) = default;
    TSStringHash& operator=(const TSStringHash&) = default;

    // Sizes the table for count items at once, sparing the regrowth while they are added.
    void Reserve(std::size_t count);
    void Add(std::string key, int value);
    // Drops every item and gives the table's memory back.
    void Clear();
    // The value of the newest item with exactly this key, or -1.
    int ValueOf(std::string_view key) const;

    std::size_t Count() const { return items_.size(); }
    std::size_t BucketCount() const { return heads_.size(); }

protected:
    // 32-bit FNV-1a. A rotate-and-xor hash folds names that differ only in their
    // digits ("Section000001".."Section139999") onto a few thousand values, which
    // makes long chains however large the table.
    virtual std::uint32_t HashOf(std::string_view key) const;

private:
    struct TItem {
        std::string Key;
        int Value;
        std::int32_t Next; // the next older item of the same bucket, or -1
    };
    static constexpr std::size_t kMinBucketCount = 4;

    // A multiplication spreads every bit of the hash into the high bits that choose
    // the bucket, so a hash that a subclass gives with weak low bits still serves.
    std::size_t BucketOf(std::string_view key) const {
        return shift_ >= 32 ? 0 : static_cast<std::size_t>((HashOf(key) * 0x9E3779B1u) >> shift_);
    }
    void Rehash(std::size_t bucketCount);

    std::vector<TItem> items_;        // in the order added
    std::vector<std::int32_t> heads_; // the newest item of each bucket, or -1
    unsigned shift_ = 32;             // 32 minus log2 of the bucket count
};

} // namespace nomenta
