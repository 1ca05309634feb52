#include "localisation/SStringHash.h"

#include <bit>

namespace nomenta {

TSStringHash::TSStringHash() : buckets_(kBucketCount) {}

std::uint32_t TSStringHash::HashOf(std::string_view key) const {
    std::uint32_t hash = 0;
    for (const char c : key)
        hash = std::rotl(hash, 2) ^ static_cast<std::uint8_t>(c);
    return hash;
}

void TSStringHash::Add(std::string key, int value) {
    auto& chain = buckets_[BucketOf(key)];
    chain.push_back(TItem{std::move(key), value});
}

void TSStringHash::Clear() {
    for (auto& chain : buckets_)
        chain.clear();
}

int TSStringHash::ValueOf(std::string_view key) const {
    const auto& chain = buckets_[BucketOf(key)];
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (it->Key == key)
            return it->Value;
    return -1;
}

} // namespace nomenta
