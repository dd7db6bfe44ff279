#include "zelk/AttributeStore.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

#include "platform/event.h"
#include "platform/handle.h"
#include "platform/mapped_block.h"
#include "platform/short_lock.h"
#include "platform/thread.h"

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

// Slabs are cut from arenas of a huge page, mapped blocks aligned to their
// size: a large console's trees take tens of megabytes of slabs within a few
// dozen milliseconds, and one fault per arena costs a fraction of the 512
// faults of its small pages. The arena's first slab holds its header; the
// other slabs are handed out in order, then from the ones given back.
constexpr std::size_t kArenaBytes = plat::kHugePageBytes;
constexpr std::uint32_t kSlabsPerArena = kArenaBytes / kSlabBytes;

struct alignas(64) Arena {
  // In the list of arenas with a slab to give, when listed.
  Arena* previous;
  Arena* next;
  // Slabs given back, linked through their first word.
  void* freed;
  // The next slab never handed out (the header's own is 0).
  std::uint32_t unused;
  std::uint32_t used;
  bool listed;
};

static_assert(sizeof(Arena) <= kSlabBytes);

// At most 4 MiB made ready: what a large console's trees take within a few
// milliseconds. A process whose trees fit in a few arenas (a tool, a test)
// starts no helper.
constexpr std::uint32_t kReadyArenas = 2;
constexpr std::uint32_t kHelpFromArena = 3;
constexpr std::uint32_t kHelperIdleMs = 200;

struct Store {
  plat::ShortLock lock;
  Slab* withRoom[kClasses] = {};
  std::size_t bytes = 0;
  Arena* withSlabs = nullptr;
  // One arena all of whose slabs came back, kept for the next tree: a
  // model's tree made and dropped over and over would otherwise map and
  // fault its arena anew each time.
  Arena* spare = nullptr;
  // Arenas mapped and faulted in ahead by a helper thread, linked through
  // next: the thread that builds a tree would otherwise take the system's
  // zeroing of every fresh arena, two megabytes at a time, while it holds
  // the lock. Each arena taken asks the helper (started by the first such
  // request) to fill them up to kReadyArenas again; a helper asked nothing
  // for kHelperIdleMs gives back the arenas still ready and ends, so a
  // process whose trees stay as they are holds neither.
  Arena* ready = nullptr;
  std::uint32_t readyCount = 0;
  std::uint32_t arenasTaken = 0;
  // The helper's state, under its own lock: the requests made (each also
  // sets the event the helper waits on), its idle time and how often that
  // was set (which sets the event too), whether a helper runs, and the
  // handle of the last one started, joined when the next starts and when
  // the process exits (closing: no helper starts after that). A thread
  // still ending while the process exits races the leak checker of the
  // sanitized build, whose tracer then crashes.
  std::mutex helperLock;
  std::shared_ptr<plat::Event> helperAsked;
  std::uint32_t requests = 0;
  std::uint32_t idleMs = kHelperIdleMs;
  std::uint32_t idleSettings = 0;
  bool helperRunning = false;
  bool closing = false;
  std::unique_ptr<plat::Thread> helper;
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

// A slab of its own for a large object, rounded up to whole slabs.
Slab* newSlab(std::size_t bytes) {
  void* memory = std::aligned_alloc(kSlabBytes, bytes);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return new (memory) Slab{};
}

// Slabs and arenas are listed the same way: a doubly linked list whose
// members know whether they are in it.
template <class Node>
void link(Node*& head, Node* node) {
  node->previous = nullptr;
  node->next = head;
  if (head != nullptr) {
    head->previous = node;
  }
  head = node;
  node->listed = true;
}

template <class Node>
void unlink(Node*& head, Node* node) {
  if (node->previous != nullptr) {
    node->previous->next = node->next;
  } else {
    head = node->next;
  }
  if (node->next != nullptr) {
    node->next->previous = node->previous;
  }
  node->previous = node->next = nullptr;
  node->listed = false;
}

Arena* arenaOf(void* slab) {
  return reinterpret_cast<Arena*>(reinterpret_cast<std::uintptr_t>(slab) & ~std::uintptr_t{kArenaBytes - 1});
}

Arena* mapArena() {
  return new (plat::mapBlock(kArenaBytes, kArenaBytes)) Arena{nullptr, nullptr, nullptr, 1, 0, false};
}

// A slab of the size class from an arena, the store's lock held; tells
// whether the helper is to be asked for arenas.
Slab* takeSlab(Store& s, bool& askHelper) {
  Arena* arena = s.withSlabs;
  if (arena == nullptr) {
    if (s.spare != nullptr) {
      arena = s.spare;
      s.spare = nullptr;
    } else if (s.ready != nullptr) {
      arena = s.ready;
      s.ready = arena->next;
      --s.readyCount;
    } else {
      arena = mapArena();
    }
    link(s.withSlabs, arena);
    askHelper = ++s.arenasTaken >= kHelpFromArena;
  }
  void* memory = nullptr;
  if (arena->freed != nullptr) {
    memory = arena->freed;
    arena->freed = *static_cast<void**>(memory);
  } else {
    memory = reinterpret_cast<char*>(arena) + std::size_t{arena->unused} * kSlabBytes;
    ++arena->unused;
  }
  // The header's slab counts as the store's while the arena is in use.
  if (arena->used++ == 0) {
    s.bytes += kSlabBytes;
  }
  if (arena->freed == nullptr && arena->unused == kSlabsPerArena) {
    unlink(s.withSlabs, arena);
  }
  return new (memory) Slab{};
}

// Gives an empty slab back to its arena, the store's lock held; an arena
// with none left in use becomes the spare, or goes back to the system when
// there is one.
void giveBackSlab(Store& s, Slab* slab) {
  Arena* arena = arenaOf(slab);
  *reinterpret_cast<void**>(slab) = arena->freed;
  arena->freed = slab;
  --arena->used;
  if (!arena->listed) {
    link(s.withSlabs, arena);
  }
  if (arena->used == 0) {
    s.bytes -= kSlabBytes;
    unlink(s.withSlabs, arena);
    if (s.spare == nullptr) {
      s.spare = arena;
    } else {
      // The memory may come back mapped for anything else.
      ZELK_STORE_UNPOISON(arena, kArenaBytes);
      plat::unmapBlock(arena, kArenaBytes);
    }
  }
}

// Arenas ready up to kReadyArenas, each mapped and faulted in without the
// lock. An arena the system cannot give ends the round: the store maps its
// own as before.
void fillReady(Store& s) {
  for (;;) {
    {
      const std::lock_guard<plat::ShortLock> lock(s.lock);
      if (s.readyCount >= kReadyArenas) return;
    }
    Arena* arena = nullptr;
    try {
      arena = mapArena();
    } catch (const std::bad_alloc&) {
      return;
    }
    plat::populateBlock(arena, kArenaBytes);
    const std::lock_guard<plat::ShortLock> lock(s.lock);
    arena->next = s.ready;
    s.ready = arena;
    ++s.readyCount;
  }
}

// The helper's body: a round for each request, until none came for its
// idle time or the process exits; then it gives back the arenas still
// ready. An idle time set while it waits starts its wait again with the
// new one.
std::uint32_t makeArenasReady(Store& s) {
  std::unique_lock<std::mutex> state(s.helperLock);
  bool fill = true;
  for (;;) {
    const std::uint32_t answered = s.requests;
    const std::uint32_t settings = s.idleSettings;
    const std::uint32_t idleMs = s.idleMs;
    state.unlock();
    if (fill) fillReady(s);
    const bool timedOut = plat::waitForSingleObject(*s.helperAsked, idleMs) != plat::WAIT_OBJECT_0;
    state.lock();
    if (s.closing) break;
    // A request made after the wait ended is answered by another round. The
    // event can also stand set for a request this round already counted
    // (made while the helper waited for its lock): that wakes it without
    // anything new, and it waits again rather than end before its idle
    // time.
    fill = s.requests != answered;
    if (!fill && s.idleSettings == settings && timedOut) break;
  }
  s.helperRunning = false;
  // Taken before a next helper can start, so that its arenas stay.
  Arena* unused = nullptr;
  {
    const std::lock_guard<plat::ShortLock> lock(s.lock);
    unused = s.ready;
    s.ready = nullptr;
    s.readyCount = 0;
  }
  state.unlock();
  while (unused != nullptr) {
    Arena* next = unused->next;
    plat::unmapBlock(unused, kArenaBytes);
    unused = next;
  }
  return 0;
}

// Without the store's lock, by the thread whose taking of an arena asks
// for more: the helper is told, or started when none runs.
// At the process's exit: the helper ends and is waited for.
void endHelper() noexcept {
  Store& s = store();
  std::unique_ptr<plat::Thread> helper;
  {
    const std::lock_guard<std::mutex> state(s.helperLock);
    s.closing = true;
    if (s.helperRunning) s.helperAsked->set();
    helper = std::move(s.helper);
  }
  helper.reset();
}

void askHelper(Store& s) noexcept {
  const std::lock_guard<std::mutex> state(s.helperLock);
  ++s.requests;
  if (s.helperRunning) {
    s.helperAsked->set();
    return;
  }
  if (s.closing) return;
  try {
    if (s.helperAsked == nullptr) {
      s.helperAsked = plat::Event::create(plat::Event::Reset::automatic, false);
      std::atexit(endHelper);
    }
    // The handle before, if any, is of a helper that has ended its work
    // (waited for: at most the unmapping of its last arenas).
    s.helper.reset();
    s.helper = plat::Thread::start(L"ItemStore pages", [&s] { return makeArenasReady(s); });
    s.helperRunning = true;
  } catch (const std::exception&) {
    // No helper: the store maps its arenas itself until the next request.
  }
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
  bool helperWanted = false;
  void* block = nullptr;
  {
    const std::lock_guard<plat::ShortLock> lock(s.lock);
    Slab*& head = s.withRoom[classOf(size)];
    Slab* slab = head;
    if (slab == nullptr) {
      slab = takeSlab(s, helperWanted);
      s.bytes += kSlabBytes;
      slab->size = static_cast<std::uint32_t>(size);
      slab->unused = objectsOf(slab);
      slab->end = reinterpret_cast<char*>(slab) + kSlabBytes;
      ZELK_STORE_POISON(slab->unused, slab->end - slab->unused);
      link(head, slab);
    }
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
  }
  if (helperWanted) {
    askHelper(s);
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
  const std::lock_guard<plat::ShortLock> lock(s.lock);
  Slab*& head = s.withRoom[classOf(slab->size)];
  *static_cast<void**>(block) = slab->freed;
  slab->freed = block;
  ZELK_STORE_POISON(block, slab->size);
  --slab->used;
  if (!slab->listed) {
    link(head, slab);
  }
  // An empty slab goes back to its arena at once, and an arena with none
  // in use to the system, so a process whose trees are gone holds no more
  // of them than the spare arena.
  // Its objects stay poisoned: a pointer kept to one of them is reported
  // where it is read until the slab is made again for new objects.
  if (slab->used == 0) {
    unlink(head, slab);
    s.bytes -= kSlabBytes;
    giveBackSlab(s, slab);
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
  const std::lock_guard<plat::ShortLock> lock(s.lock);
  return s.bytes;
}

std::size_t attributeStoreReadyBytes() {
  attributestore::Store& s = attributestore::store();
  const std::lock_guard<plat::ShortLock> lock(s.lock);
  return std::size_t{s.readyCount} * attributestore::kArenaBytes;
}

void setAttributeStoreHelperIdleTime(std::uint32_t milliseconds) {
  attributestore::Store& s = attributestore::store();
  const std::lock_guard<std::mutex> state(s.helperLock);
  s.idleMs = milliseconds == 0 ? attributestore::kHelperIdleMs : milliseconds;
  ++s.idleSettings;
  if (s.helperRunning) s.helperAsked->set();
}

}  // namespace zelk::detail
