/*
 * Keeps string keys in a chained hash table whose items sit in the order added, so a lookup
 * returns the value of the newest item with its key. Add links each item into its bucket's chain
 * and doubles the table whenever items outnumber buckets. Rehash relinks every item after each
 * resize.
 */
#include "localisation/SStringHash.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace nomenta {

std::uint32_t TSStringHash::HashOf(std::string_view key) const {
    std::uint32_t hash = 2166136261u;
    for (const char c : key)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

void TSStringHash::Rehash(std::size_t bucketCount) {
    // A request of 5 becomes 8 buckets and a shift of 29, so the top three bits of the mixed hash
    // choose the bucket.
    bucketCount = std::bit_ceil(std::max(bucketCount, kMinBucketCount));
    heads_.assign(bucketCount, -1);
    shift_ = 32u - static_cast<unsigned>(std::countr_zero(bucketCount));
    // Relinking in the order added puts the newest item first in each chain again.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::size_t bucket = BucketOf(items_[i].Key);
        items_[i].Next = heads_[bucket];
        heads_[bucket] = static_cast<std::int32_t>(i);
    }
}

void TSStringHash::Reserve(std::size_t count) {
    items_.reserve(count);
    if (count > heads_.size())
        Rehash(count);
}

void TSStringHash::Add(std::string key, int value) {
    // Item indexes are 32-bit, as are the line indexes they map to.
    if (items_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("too many items for a string hash");
    items_.push_back(TItem{std::move(key), value, -1});
    if (items_.size() > heads_.size()) {
        // The first Add finds no buckets and gets four. Rehash links the new item as well, so it
        // is not linked again here.
        Rehash(heads_.size() * 2);
        return;
    }
    TItem& item = items_.back();
    const std::size_t bucket = BucketOf(item.Key);
    item.Next = heads_[bucket];
    heads_[bucket] = static_cast<std::int32_t>(items_.size() - 1);
}

void TSStringHash::Clear() {
    std::vector<TItem>().swap(items_);
    std::vector<std::int32_t>().swap(heads_);
    shift_ = 32;
}

int TSStringHash::ValueOf(std::string_view key) const {
    if (heads_.empty())
        return -1;
    for (std::int32_t i = heads_[BucketOf(key)]; i >= 0; i = items_[static_cast<std::size_t>(i)].Next)
        if (items_[static_cast<std::size_t>(i)].Key == key)
            return items_[static_cast<std::size_t>(i)].Value;
    return -1;
}

} // namespace nomenta
