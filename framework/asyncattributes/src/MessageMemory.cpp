// Memory of messages. A message is made on one thread and freed on another,
// which makes the general allocator move memory between threads under its
// arena locks. Small messages therefore come from blocks kept by the thread
// that makes them: it takes a block from its own list without any atomic
// step, and blocks freed on another thread go back onto their maker's
// returned list a few dozen at a time with one atomic exchange, which the
// maker takes over whole when its own list runs dry. A thread that ends leaves its lists to the
// next thread that makes messages. Beyond a bound on the blocks a list has
// made, blocks coming back go back to the general allocator, so a burst
// does not keep its memory for ever.
//
// Under the address sanitizer messages use the general allocator, so that
// misuse of a freed message is still found.

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

#include "Message.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZELK_MESSAGE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELK_MESSAGE_BLOCKS 0
#endif
#endif
#ifndef ZELK_MESSAGE_BLOCKS
#define ZELK_MESSAGE_BLOCKS 1
#endif

namespace zelk::async {

#if ZELK_MESSAGE_BLOCKS

namespace {

constexpr std::size_t kHeader = 16;  // keeps the message 16-byte aligned
constexpr std::size_t kBlockSizes[] = {64, 128};
constexpr std::size_t kClasses = 2;
constexpr std::size_t kMaxKept = 4096;  // blocks per class a list keeps after a burst

struct FreeBlock {
  FreeBlock* next;
};

struct Blocks;

struct Header {
  Blocks* owner;  // null: from the general allocator (a thread past its end)
  std::size_t sizeClass;
};
static_assert(sizeof(Header) <= kHeader);

struct Blocks {
  // The owner thread's own lists, and how many blocks each class of this
  // list has taken from the general allocator and not given back.
  FreeBlock* own[kClasses] = {};
  std::size_t made[kClasses] = {};
  // Blocks freed on other threads, pushed one by one.
  alignas(64) std::atomic<FreeBlock*> returned[kClasses] = {};
  Blocks* nextLeft = nullptr;  // in the list of lists left by ended threads
};

// Lists left by ended threads. Never destroyed: blocks may come back to a
// left list at any time.
struct LeftLists {
  std::mutex mutex;
  Blocks* first = nullptr;
};

LeftLists& leftLists() {
  static auto* instance = new LeftLists;
  return *instance;
}

// Hands a chain of blocks back to their owner in one atomic step.
void giveBack(Blocks& owner, std::size_t sizeClass, FreeBlock* first, FreeBlock* last) {
  std::atomic<FreeBlock*>& returned = owner.returned[sizeClass];
  last->next = returned.load(std::memory_order_relaxed);
  while (!returned.compare_exchange_weak(last->next, first, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

// Blocks of another thread freed here one after the other, given back
// together (at most kChain at a time, or when a block of another list or
// class comes, or when this thread ends).
constexpr std::size_t kChain = 32;

struct ReturnChain {
  Blocks* owner = nullptr;
  std::size_t sizeClass = 0;
  FreeBlock* first = nullptr;
  FreeBlock* last = nullptr;
  std::size_t count = 0;

  void flush() {
    if (first != nullptr) {
      giveBack(*owner, sizeClass, first, last);
    }
    *this = ReturnChain{};
  }
  void add(Blocks& blockOwner, std::size_t blockClass, FreeBlock* block) {
    if (owner != &blockOwner || sizeClass != blockClass) {
      flush();
      owner = &blockOwner;
      sizeClass = blockClass;
    }
    block->next = first;
    first = block;
    if (last == nullptr) {
      last = block;
    }
    if (++count == kChain) {
      flush();
    }
  }
};

struct ThreadBlocks {
  Blocks* blocks = nullptr;
  ReturnChain chain;
  bool ended = false;
  ThreadBlocks() = default;
  ThreadBlocks(const ThreadBlocks&) = delete;
  ThreadBlocks& operator=(const ThreadBlocks&) = delete;
  ~ThreadBlocks() {
    ended = true;
    chain.flush();
    if (blocks != nullptr) {
      LeftLists& left = leftLists();
      std::lock_guard lock(left.mutex);
      blocks->nextLeft = left.first;
      left.first = blocks;
      blocks = nullptr;
    }
  }
};

thread_local ThreadBlocks tBlocks;

// The calling thread's lists, null once the thread is past its end.
Blocks* ownBlocks() {
  if (tBlocks.blocks == nullptr && !tBlocks.ended) {
    LeftLists& left = leftLists();
    std::lock_guard lock(left.mutex);
    if (left.first != nullptr) {
      tBlocks.blocks = left.first;
      left.first = left.first->nextLeft;
      tBlocks.blocks->nextLeft = nullptr;
    } else {
      tBlocks.blocks = new Blocks;
    }
  }
  return tBlocks.blocks;
}

// A block freed or given back to its owner thread.
void keep(Blocks& blocks, std::size_t sizeClass, FreeBlock* block) {
  if (blocks.made[sizeClass] > kMaxKept) {
    std::free(block);
    --blocks.made[sizeClass];
    return;
  }
  block->next = blocks.own[sizeClass];
  blocks.own[sizeClass] = block;
}

void* fromSystem(std::size_t bytes) {
  void* memory = std::malloc(bytes);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return memory;
}

}  // namespace

void* Message::operator new(std::size_t size) {
  std::size_t sizeClass = 0;
  while (sizeClass < kClasses && size + kHeader > kBlockSizes[sizeClass]) {
    ++sizeClass;
  }
  if (sizeClass == kClasses) {
    return ::operator new(size);
  }
  Blocks* blocks = ownBlocks();
  void* block = nullptr;
  if (blocks == nullptr) {
    block = fromSystem(kBlockSizes[sizeClass]);
  } else {
    if (blocks->own[sizeClass] == nullptr) {
      // Take over what other threads gave back: whole while the list is
      // within its bound, block by block (freeing the excess) after a burst.
      FreeBlock* returned = blocks->returned[sizeClass].exchange(nullptr, std::memory_order_acquire);
      if (blocks->made[sizeClass] <= kMaxKept) {
        blocks->own[sizeClass] = returned;
      } else {
        while (returned != nullptr) {
          FreeBlock* next = returned->next;
          keep(*blocks, sizeClass, returned);
          returned = next;
        }
      }
    }
    if (FreeBlock* free = blocks->own[sizeClass]) {
      blocks->own[sizeClass] = free->next;
      block = free;
    } else {
      block = fromSystem(kBlockSizes[sizeClass]);
      ++blocks->made[sizeClass];
    }
  }
  auto* header = static_cast<Header*>(block);
  header->owner = blocks;
  header->sizeClass = sizeClass;
  return static_cast<char*>(block) + kHeader;
}

void Message::operator delete(void* memory, std::size_t size) {
  if (memory == nullptr) {
    return;
  }
  if (size + kHeader > kBlockSizes[kClasses - 1]) {
    ::operator delete(memory);
    return;
  }
  void* block = static_cast<char*>(memory) - kHeader;
  const Header header = *static_cast<Header*>(block);
  auto* free = static_cast<FreeBlock*>(block);
  if (header.owner == nullptr) {
    std::free(block);
  } else if (header.owner == tBlocks.blocks) {
    keep(*header.owner, header.sizeClass, free);
  } else if (!tBlocks.ended) {
    tBlocks.chain.add(*header.owner, header.sizeClass, free);
  } else {
    giveBack(*header.owner, header.sizeClass, free, free);
  }
}

#else

void* Message::operator new(std::size_t size) { return ::operator new(size); }
void Message::operator delete(void* memory, std::size_t) { ::operator delete(memory); }

#endif

}  // namespace zelk::async
