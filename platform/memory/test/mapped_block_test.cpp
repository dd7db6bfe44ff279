#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mapped_block.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Blocks of every size around a huge page and of each alignment come
// zeroed, aligned and writable to their last byte, and go back.
TEST(MappedBlock, BlocksComeZeroedAlignedAndWritable) {
    struct Case {
        std::size_t bytes;
        std::size_t alignment;
        std::size_t expectedAlignment;
    };
    const Case cases[] = {{1, 64, 64},
                          {100000, 65536, 65536},
                          {plat::kHugePageBytes - 1, 64, 64},
                          {plat::kHugePageBytes, 64, plat::kHugePageBytes},
                          {5 * plat::kHugePageBytes + 123, 16384, plat::kHugePageBytes}};
    for (const Case& c : cases) {
        auto* block = static_cast<unsigned char*>(plat::mapBlock(c.bytes, c.alignment));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % c.expectedAlignment, 0U) << c.bytes;
        EXPECT_TRUE(std::all_of(block, block + c.bytes, [](unsigned char b) { return b == 0; })) << c.bytes;
        block[0] = 1;
        block[c.bytes - 1] = 2;
        EXPECT_EQ(block[c.bytes - 1], 2) << c.bytes;
        plat::unmapBlock(block, c.bytes);
    }
    EXPECT_THROW(plat::mapBlock(0), std::bad_alloc);
    EXPECT_THROW(plat::mapBlock(64, 3), std::bad_alloc);
    EXPECT_THROW(plat::mapBlock(static_cast<std::size_t>(-1) - 10), std::bad_alloc);
}

// A vector over the allocator keeps its elements as it grows from the heap
// into mapped blocks and back down when it shrinks to fit.
TEST(MappedBlock, AVectorKeepsItsElementsAcrossTheHeapAndMappedBlocks) {
    std::vector<std::uint64_t, plat::MappedAllocator<std::uint64_t>> values;
    const std::size_t count = 3 * plat::kHugePageBytes / sizeof(std::uint64_t);
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(i * 7);
    }
    values.resize(1000);
    values.shrink_to_fit();
    bool intact = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        intact = intact && values[i] == i * 7;
    }
    EXPECT_TRUE(intact);
}

// Populating keeps what the pages hold, whatever its ends, and leaves the
// whole pages inside resident; a null or empty range does nothing.
TEST(MappedBlock, PopulatingKeepsTheBytesAndFaultsTheWholePagesIn) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = 2 * plat::kHugePageBytes;
    auto* block = static_cast<unsigned char*>(plat::mapBlock(bytes));
    // Bytes written before, at the ends of the range and inside it.
    const std::size_t from = page / 2;
    const std::size_t to = bytes - page / 3;
    const std::size_t written[] = {0, from - 1, from, 3 * page + 5, to - 1, to, bytes - 1};
    for (std::size_t at : written)
        block[at] = static_cast<unsigned char>(at % 251 + 1);
    plat::populateBlock(block + from, to - from);
    plat::populateBlock(nullptr, bytes);
    plat::populateBlock(block, 0);
    for (std::size_t at : written)
        EXPECT_EQ(block[at], at % 251 + 1) << at;
    EXPECT_EQ(static_cast<std::size_t>(std::count(block, block + bytes, 0)), bytes - std::size(written));
#if defined(MADV_POPULATE_WRITE)
    // Resident from the first whole page after `from` to the last before `to`
    // (read after the check above, which touched every page anyway, so the
    // populate is checked on a block of its own).
    auto* fresh = static_cast<unsigned char*>(plat::mapBlock(bytes));
    plat::populateBlock(fresh + page, bytes - 2 * page);
    std::vector<unsigned char> resident(bytes / page);
    ASSERT_EQ(mincore(fresh, bytes, resident.data()), 0);
    EXPECT_TRUE(std::all_of(resident.begin() + 1, resident.end() - 1, [](unsigned char r) { return (r & 1) != 0; }));
    plat::unmapBlock(fresh, bytes);
#endif
    plat::unmapBlock(block, bytes);
}

}  // namespace
