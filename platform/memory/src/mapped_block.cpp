#include "platform/mapped_block.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZELK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELK_LEAK_CHECKED 1
#endif
#endif

#if defined(ZELK_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace plat {
namespace {

std::size_t pageBytes() {
    static const std::size_t bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

// Whole pages: a block is mapped and unmapped in the same rounding.
std::size_t mappedBytes(std::size_t bytes) {
    const std::size_t page = pageBytes();
    return (bytes + page - 1) & ~(page - 1);
}

}  // namespace

void* mapBlock(std::size_t bytes, std::size_t alignment) {
    // Room for the rounding and the alignment too, or none.
    const bool sizeless = bytes == 0 || bytes > static_cast<std::size_t>(-1) - 2 * kHugePageBytes;
    if (sizeless || alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment > kHugePageBytes) {
        throw std::bad_alloc();
    }
    const std::size_t size = mappedBytes(bytes);
    // Huge pages need a block aligned to their size: a block of one or more
    // is cut from a mapping larger by a huge page; a smaller one only needs
    // the page alignment the system gives anyway.
    const std::size_t align = size >= kHugePageBytes ? kHugePageBytes : (alignment > pageBytes() ? alignment : 0);
    void* memory = mmap(nullptr, size + align, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    std::uintptr_t block = start;
    if (align != 0) {
        block = (start + align - 1) & ~std::uintptr_t{align - 1};
        if (block > start) {
            munmap(memory, block - start);
        }
        const std::uintptr_t end = start + size + align;
        if (end > block + size) {
            munmap(reinterpret_cast<void*>(block + size), end - block - size);
        }
    }
    if (size >= kHugePageBytes) {
        // Only advice: the block works the same without it.
        madvise(reinterpret_cast<void*>(block), size, MADV_HUGEPAGE);
    }
#if defined(ZELK_LEAK_CHECKED)
    // The leak checker looks for pointers in the heap, not in mappings of
    // our own: what only a block points to (the strings and lists of items
    // in the item store's arenas) would look lost at the exit.
    __lsan_register_root_region(reinterpret_cast<void*>(block), size);
#endif
    return reinterpret_cast<void*>(block);
}

void unmapBlock(void* block, std::size_t bytes) noexcept {
    if (block != nullptr && bytes != 0) {
#if defined(ZELK_LEAK_CHECKED)
        __lsan_unregister_root_region(block, mappedBytes(bytes));
#endif
        munmap(block, mappedBytes(bytes));
    }
}

void populateBlock(void* block, std::size_t bytes) noexcept {
#if defined(MADV_POPULATE_WRITE)
    // The whole pages inside only: the pages at the ends may belong to
    // another mapping, and a writer faults them in as it always would.
    const std::size_t page = pageBytes();
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + page - 1) & ~std::uintptr_t{page - 1};
    const std::uintptr_t end = (start + bytes) & ~std::uintptr_t{page - 1};
    if (block != nullptr && end > first) {
        // Only advice: a system without it leaves the faults to the writer.
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace plat
