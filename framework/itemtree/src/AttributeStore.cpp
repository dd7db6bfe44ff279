#include "zelk/AttributeStore.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "ShortLock.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZELK_STORE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define ZELK_STORE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define ZELK_STORE_POISON(address, size) ((void)(address), (void)(size))
#define ZELK_STORE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace zelk::detail::attributestore {

// A slab is aligned to its size, so an object's address, rounded down, finds
// the header; objects start right after it.
constexpr std::size_t kSlabBytes = 16384;
// Up to 256 bytes and a word (a collection's element array of 32 with the
// word after it for its name index) the sizes go by 8 bytes; above, by 32 up
// to a kilobyte, the largest nodes a core makes by the ten thousand (an item
// with its collections as members).
constexpr std::size_t kGrain = 8;
constexpr std::size_t kFine = 264;
constexpr std::size_t kCoarseGrain = 32;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kFineClasses = kFine / kGrain;
constexpr std::size_t kClasses = kFineClasses + (kLargest - kFine) / kCoarseGrain + 1;

// The size a request takes: at least a word, rounded up to its grain.
constexpr std::size_t blockSize(std::size_t size) {
  if (size < sizeof(void*)) return sizeof(void*);
  if (size <= kFine) return (size + kGrain - 1) & ~(kGrain - 1);
  return (size + kCoarseGrain - 1) & ~(kCoarseGrain - 1);
}

constexpr std::size_t classOf(std::size_t blockSize) {
  return blockSize <= kFine ? blockSize / kGrain - 1 : kFineClasses + (blockSize - kFine - 1) / kCoarseGrain;
}

static_assert(classOf(blockSize(1)) == 0);
static_assert(classOf(blockSize(kFine)) == kFineClasses - 1);
static_assert(classOf(blockSize(kFine + 1)) == kFineClasses);
static_assert(classOf(blockSize(kLargest)) == kClasses - 1);

struct alignas(64) Slab {
  // In the list of slabs of its size with room, when listed.
  Slab* previous;
  Slab* next;
  // Freed objects, linked through their first word.
  void* freed;
  char* unused;
  char* end;
  std::uint32_t used;
  // The object size; 0 for a block of one large object.
  std::uint32_t size;
  bool listed;
};

static_assert(sizeof(Slab) <= 64);

struct Store {
  ShortLock lock;
  Slab* withRoom[kClasses] = {};
  std::size_t bytes = 0;
};

// The one store of the process.
Store& store() {
  alignas(Store) static unsigned char storage[sizeof(Store)];
  static Store* const instance = new (storage) Store;
  return *instance;
}

Slab* slabOf(void* block) {
  return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t{kSlabBytes - 1});
}

char* objectsOf(Slab* slab) { return reinterpret_cast<char*>(slab) + sizeof(Slab); }

Slab* newSlab(std::size_t bytes) {
  void* memory = std::aligned_alloc(kSlabBytes, bytes);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return new (memory) Slab{};
}

void link(Slab*& head, Slab* slab) {
  slab->previous = nullptr;
  slab->next = head;
  if (head != nullptr) {
    head->previous = slab;
  }
  head = slab;
  slab->listed = true;
}

void unlink(Slab*& head, Slab* slab) {
  if (slab->previous != nullptr) {
    slab->previous->next = slab->next;
  } else {
    head = slab->next;
  }
  if (slab->next != nullptr) {
    slab->next->previous = slab->previous;
  }
  slab->previous = slab->next = nullptr;
  slab->listed = false;
}

bool hasRoom(const Slab* slab) { return slab->freed != nullptr || slab->unused + slab->size <= slab->end; }

// One object of its own, in a block rounded up to whole slabs.
void* allocateLarge(std::size_t size) {
  const std::size_t bytes = (sizeof(Slab) + size + kSlabBytes - 1) & ~(kSlabBytes - 1);
  Slab* slab = newSlab(bytes);
  slab->size = 0;
  return objectsOf(slab);
}

// A block of a size class, size rounded by blockSize.
void* allocateSmall(std::size_t size) {
  Store& s = store();
  const std::lock_guard<ShortLock> lock(s.lock);
  Slab*& head = s.withRoom[classOf(size)];
  Slab* slab = head;
  if (slab == nullptr) {
    slab = newSlab(kSlabBytes);
    s.bytes += kSlabBytes;
    slab->size = static_cast<std::uint32_t>(size);
    slab->unused = objectsOf(slab);
    slab->end = reinterpret_cast<char*>(slab) + kSlabBytes;
    ZELK_STORE_POISON(slab->unused, slab->end - slab->unused);
    link(head, slab);
  }
  void* block = nullptr;
  if (slab->freed != nullptr) {
    block = slab->freed;
    ZELK_STORE_UNPOISON(block, size);
    slab->freed = *static_cast<void**>(block);
  } else {
    block = slab->unused;
    slab->unused += size;
    ZELK_STORE_UNPOISON(block, size);
  }
  ++slab->used;
  if (!hasRoom(slab)) {
    unlink(head, slab);
  }
  return block;
}

void freeBlock(void* block) noexcept {
  if (block == nullptr) {
    return;
  }
  Slab* slab = slabOf(block);
  if (slab->size == 0) {
    std::free(slab);
    return;
  }
  Store& s = store();
  const std::lock_guard<ShortLock> lock(s.lock);
  Slab*& head = s.withRoom[classOf(slab->size)];
  *static_cast<void**>(block) = slab->freed;
  slab->freed = block;
  ZELK_STORE_POISON(block, slab->size);
  --slab->used;
  if (!slab->listed) {
    link(head, slab);
  }
  // An empty slab goes back to the heap at once, so a process whose trees
  // are gone holds nothing of them.
  if (slab->used == 0) {
    unlink(head, slab);
    s.bytes -= kSlabBytes;
    ZELK_STORE_UNPOISON(objectsOf(slab), kSlabBytes - sizeof(Slab));
    std::free(slab);
  }
}

// In a size class, or a block of its own above the largest.
void* allocateBlock(std::size_t size) {
  size = blockSize(size);
  return size > kLargest ? allocateLarge(size) : allocateSmall(size);
}

}  // namespace zelk::detail::attributestore

// The exported entry points call the store's own functions, not each other,
// so none goes through the dynamic linker's table twice.
namespace zelk::detail {

void* allocateAttribute(std::size_t size) { return attributestore::allocateBlock(size); }

void freeAttribute(void* block) noexcept { attributestore::freeBlock(block); }

void* allocateItem(std::size_t size) {
  return size <= attributestore::kLargest ? attributestore::allocateBlock(size) : ::operator new(size);
}

void freeItem(void* block, std::size_t size) noexcept {
  if (size <= attributestore::kLargest) {
    attributestore::freeBlock(block);
  } else {
#if defined(__cpp_sized_deallocation)
    ::operator delete(block, size);
#else
    ::operator delete(block);  // a compiler without the sized form (Clang by default)
#endif
  }
}

std::size_t attributeStoreBytes() {
  attributestore::Store& s = attributestore::store();
  const std::lock_guard<ShortLock> lock(s.lock);
  return s.bytes;
}

}  // namespace zelk::detail
