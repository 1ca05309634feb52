#pragma once

#include <cstddef>

namespace nomenta::testsupport {

// A memory limit for the life of the object, as a machine whose memory runs out
// sets one. Every allocation through operator new, on any thread, counts: the one that
// would take the total allocated since the limit was set past Total, or that asks for
// more than Single at once, throws std::bad_alloc as an allocation does when memory is
// gone. Bytes freed are not given back to the total, so Total bounds everything an
// operation allocates, its peak among it.
//
// It works the same under AddressSanitizer, whose reserved address space makes a
// limit on the process's address space useless. Only programs linking MemoryLimit.cpp
// (which replaces the global operator new and delete) have it.
class TMemoryLimit {
public:
    struct TBytes {
        std::size_t Total = static_cast<std::size_t>(-1);
        std::size_t Single = static_cast<std::size_t>(-1);
    };
    explicit TMemoryLimit(TBytes limit);
    ~TMemoryLimit();
    TMemoryLimit(const TMemoryLimit&) = delete;
    TMemoryLimit& operator=(const TMemoryLimit&) = delete;

    // Bytes allocated since the limit was set, refused ones not counted.
    std::size_t Allocated() const;
    // Whether an allocation was refused.
    bool Refused() const;
};

} // namespace nomenta::testsupport
