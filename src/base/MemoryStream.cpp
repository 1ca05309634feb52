/*
 * Implements TMemoryStream as a byte vector with one position shared by reads and writes, which
 * both advance it.
 */
#include "base/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace nomenta {

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    // A position at or past the end leaves Remaining at zero, so nothing is copied and the
    // position stays where it was.
    const std::size_t n = std::min(count, Remaining());
    if (n > 0)
        std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
    if (count == 0)
        return 0;
    // Resizing to position plus count zero-fills any gap between the old end and a position set
    // beyond it, before the bytes are copied in.
    if (position_ + count > data_.size())
        data_.resize(position_ + count);
    std::memcpy(data_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

void TMemoryStream::SetSize(std::size_t size) {
    data_.resize(size);
    position_ = std::min(position_, size);
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TMemoryStream::Assign(std::vector<std::uint8_t> bytes) {
    data_ = std::move(bytes);
    position_ = 0;
}

} // namespace nomenta
