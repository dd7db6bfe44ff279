#pragma once

// Blocks of megabytes straight from the system, zeroed, and offered to the
// kernel for huge pages: a large console's trees and indexes take tens of
// megabytes within a few dozen milliseconds of the start, where a fault for
// every 4 KiB page first touched costs more than filling it. Without huge
// pages (the system's setting "never") a block is faulted page by page, as
// from the heap. Any thread.

#include <cstddef>
#include <memory>
#include <new>

#include "platform/api.h"

namespace plat {

// The size of a huge page, and the least block worth mapping on its own.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Whether an array of that many bytes is a mapped block rather than the
// heap's: the one rule of the allocator below and of the callers that map
// zeroed arrays themselves.
inline constexpr bool isMappedSize(std::size_t bytes) {
    return bytes >= kHugePageBytes;
}

// A zeroed block of at least `bytes`, aligned to `alignment` (a power of two,
// at most a huge page). Throws std::bad_alloc when the system has no room.
ZELK_EXPORT void* mapBlock(std::size_t bytes, std::size_t alignment = kHugePageBytes);

// Gives back a block of mapBlock with the size it was asked for.
ZELK_EXPORT void unmapBlock(void* block, std::size_t bytes) noexcept;

// Faults the pages of the bytes in writable, without changing what they
// hold, so that whoever writes them next finds them there: a thread with
// nothing else to do takes the system's zeroing of fresh pages off the one
// about to fill them. The pages must be mapped (a block of mapBlock, the
// heap); any thread, at the same time as other threads read or write them.
// Without the system's support (before Linux 5.14) it does nothing.
ZELK_EXPORT void populateBlock(void* block, std::size_t bytes) noexcept;

// An allocator for a container that may grow to megabytes: arrays of a huge
// page and more are mapped blocks, smaller ones come from the heap.
template <class T>
class MappedAllocator {
public:
    using value_type = T;

    MappedAllocator() = default;
    template <class U>
    MappedAllocator(const MappedAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        const std::size_t bytes = count * sizeof(T);
        if (!isMappedSize(bytes)) {
            return std::allocator<T>().allocate(count);
        }
        return static_cast<T*>(mapBlock(bytes));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (!isMappedSize(bytes)) {
            std::allocator<T>().deallocate(block, count);
        } else {
            unmapBlock(block, bytes);
        }
    }

    template <class U>
    friend bool operator==(const MappedAllocator&, const MappedAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace plat
