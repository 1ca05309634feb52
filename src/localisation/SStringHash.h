#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

// A fixed table of 256 chains mapping strings to line indexes. Each chain is searched
// newest first, so when a list is indexed in ascending line order a string that occurs
// on several lines finds its highest line.
class TSStringHash {
public:
    static constexpr std::size_t kBucketCount = 256;

    TSStringHash();
    virtual ~TSStringHash() = default;
    TSStringHash(const TSStringHash&) = default;
    TSStringHash& operator=(const TSStringHash&) = default;

    void Add(std::string key, int value);
    void Clear();
    // The value of the newest item with exactly this key, or -1.
    int ValueOf(std::string_view key) const;

protected:
    // Start at 0; for each byte rotate left by 2 and exclusive-or the byte in.
    virtual std::uint32_t HashOf(std::string_view key) const;

private:
    struct TItem {
        std::string Key;
        int Value;
    };
    std::size_t BucketOf(std::string_view key) const { return HashOf(key) % kBucketCount; }

    // Items are appended and searched from the back, which is the same as prepending
    // to a chain and searching from its head.
    std::vector<std::vector<TItem>> buckets_;
};

} // namespace nomenta
