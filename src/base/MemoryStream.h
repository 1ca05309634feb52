#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nomenta {

// A growable in-memory byte buffer with one read/write position, the carrier of
// label files, language files and ini text.
class TMemoryStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}

    // Copies up to count bytes from the position; returns how many were copied.
    std::size_t Read(void* buffer, std::size_t count);
    // Writes all bytes at the position, growing the stream as needed; returns count.
    std::size_t Write(const void* buffer, std::size_t count);

    std::size_t Size() const { return data_.size(); }
    std::size_t Position() const { return position_; }
    // The position may lie beyond the end; a later write fills the gap with zeros.
    void SetPosition(std::size_t position) { position_ = position; }
    std::size_t Remaining() const { return position_ < data_.size() ? data_.size() - position_ : 0; }
    // Cuts or extends (with zeros) the content; the position is kept within it.
    void SetSize(std::size_t size);
    void Clear();

    const std::vector<std::uint8_t>& Bytes() const { return data_; }
    std::span<const std::uint8_t> Span() const { return data_; }
    void Assign(std::vector<std::uint8_t> bytes);

private:
    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
};

} // namespace nomenta
