#include "platform/mapped_block.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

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
    return reinterpret_cast<void*>(block);
}

void unmapBlock(void* block, std::size_t bytes) noexcept {
    if (block != nullptr && bytes != 0) {
        munmap(block, mappedBytes(bytes));
    }
}

}  // namespace plat
