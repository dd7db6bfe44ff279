// The heap allocations each thread makes, for the benchmarks that report
// them: every form of operator new is replaced by one that counts on the
// calling thread, with the deletes that free its blocks. The replacements
// are defined here, so exactly one source file of a benchmark program
// includes this header.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>

namespace zelkbench {

// Heap allocations the calling thread has made so far.
inline thread_local std::uint64_t tAllocations = 0;

inline void* countedNew(std::size_t size) {
  ++tAllocations;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace zelkbench

// Every form that its deletes below free, so no block crosses allocators.
void* operator new(std::size_t size) { return zelkbench::countedNew(size); }
void* operator new[](std::size_t size) { return zelkbench::countedNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++zelkbench::tAllocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++zelkbench::tAllocations;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept { std::free(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { std::free(pointer); }
void operator delete(void* pointer) noexcept { std::free(pointer); }
void operator delete[](void* pointer) noexcept { std::free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { std::free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { std::free(pointer); }
