// The global operator new and delete of the test programs that link this file: plain
// malloc and free, with the count and the refusals of TMemoryLimit while one is set.
#include "support/MemoryLimit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace nomenta::testsupport {

namespace {

std::atomic<bool> gLimited{false};
std::atomic<std::size_t> gTotal{0};
std::atomic<std::size_t> gSingle{0};
std::atomic<std::size_t> gAllocated{0};
std::atomic<bool> gRefused{false};

// Whether an allocation of size is allowed; counts it when it is.
bool Allowed(std::size_t size) {
    if (!gLimited.load(std::memory_order_relaxed))
        return true;
    if (size > gSingle.load(std::memory_order_relaxed)) {
        gRefused = true;
        return false;
    }
    const std::size_t before = gAllocated.fetch_add(size);
    if (before + size > gTotal.load(std::memory_order_relaxed)) {
        gAllocated.fetch_sub(size);
        gRefused = true;
        return false;
    }
    return true;
}

void* Allocate(std::size_t size) noexcept {
    if (!Allowed(size))
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

} // namespace

TMemoryLimit::TMemoryLimit(TBytes limit) {
    gTotal = limit.Total;
    gSingle = limit.Single;
    gAllocated = 0;
    gRefused = false;
    gLimited = true;
}

TMemoryLimit::~TMemoryLimit() {
    gLimited = false;
}

std::size_t TMemoryLimit::Allocated() const {
    return gAllocated;
}

bool TMemoryLimit::Refused() const {
    return gRefused;
}

} // namespace nomenta::testsupport

using nomenta::testsupport::Allocate;
using nomenta::testsupport::AllocateOrThrow;

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
