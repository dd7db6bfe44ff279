#pragma once

// The one listener list: attributes, dynamic collections, the events and the
// device libraries keep their synchronous sinks in one. Sinks are told in the
// order they subscribed; a sink subscribed twice is told twice.
//
// A notification walks the list as it stood when the walk began: sinks added
// meanwhile wait for the next one, and a sink removed meanwhile is not called
// any more, so a subscriber may destroy its sink as soon as it has
// unsubscribed it, even from inside a sink. Entries removed during a walk are
// only marked, and are erased when the last walk ends, normally or by an
// exception from a sink. A sink may start another walk of the same list (set
// the attribute again, fire the event again); that walk sees the sinks added
// by the outer one.
//
// The list is one pointer: entries, the count of live ones and the count of
// walks under way live in one block made by the first add and freed when the
// last entry goes. Where nothing is checked (no thread checks built in, or
// NoThreadOwner), a list of one sink holds it in that pointer itself, marked
// by its lowest bit, and makes the block only with the second add: most
// attributes have one listener at most, and a large console has hundreds of
// thousands of them. It belongs to one thread (its owner's) and takes no lock:
// the thread of the first add owns the block, and the debug build checks that
// every add, remove and walk happens there (zelk/ThreadOwnership.h). A list
// whose holder orders its threads itself (a lock of its own, a hand-over)
// names that rule instead (Owner = zelk::NoThreadOwner).
// The list must outlive every walk of it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "zelk/ThreadOwnership.h"

namespace zelk::detail {

template <class Sink, class Owner = ThreadOwner>
class ListenerList {
public:
    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() { release(block()); }

    // Appends the sink; a null sink is ignored. The common cases (the first
    // sink, a block with room) stay inline; making or growing a block does not.
    void add(Sink* sink) {
        if (sink == nullptr) {
            return;
        }
        if constexpr (kInline) {
            if (head_ == 0) {
                head_ = reinterpret_cast<std::uintptr_t>(sink) | kSingle;
                return;
            }
        }
        Block* b = block();
        if (b != nullptr && b->size != b->capacity) {
            b->owner.check("subscribe");
            b->entries()[b->size++] = sink;
            ++b->live;
            return;
        }
        addToNewBlock(sink);
    }

    // Takes out the earliest live entry of the sink; false when there is none.
    bool remove(Sink* sink) {
        if (sink == nullptr || head_ == 0) {
            return false;
        }
        if (single()) {
            if (singleSink() != sink) {
                return false;
            }
            head_ = 0;
            return true;
        }
        return removeFromBlock(sink);
    }

    // Takes out every entry, by the rules above.
    void clear() {
        if (head_ == 0) {
            return;
        }
        if (single()) {
            head_ = 0;
            return;
        }
        Block* b = block();
        b->owner.check("unsubscribe");
        if (b->walks > 0) {
            std::memset(b->entries(), 0, b->size * sizeof(Sink*));
            b->live = 0;
        } else {
            release(b);
            head_ = 0;
        }
    }

    bool contains(const Sink* sink) const {
        if (sink == nullptr || head_ == 0) {
            return false;
        }
        if (single()) {
            return singleSink() == sink;
        }
        const Block* b = block();
        const Sink* const* entries = b->entries();
        for (std::uint32_t i = 0; i < b->size; ++i) {
            if (entries[i] == sink) {
                return true;
            }
        }
        return false;
    }

    bool empty() const { return head_ == 0 || (!single() && block()->live == 0); }
    std::size_t size() const { return head_ == 0 ? 0 : single() ? 1 : block()->live; }

    // Calls call(sink) for each live entry, in subscription order, by the rules
    // above.
    template <class F>
    void forEach(F&& call) {
        if (empty()) {
            return;
        }
        if (single()) {
            // One call, after which the walk reads nothing of the list: what
            // the sink adds or removes meanwhile holds for the next walk.
            call(singleSink());
            return;
        }
        block()->owner.check("notify");
        const std::uint32_t count = block()->size;
        Walk walk(*this);
        for (std::uint32_t i = 0; i < count; ++i) {
            // Read through the list each time: an add may have moved the block.
            if (Sink* sink = block()->entries()[i]) {
                call(sink);
            }
        }
    }

private:
    struct Block {
        std::uint32_t size;  // entries in use, marked ones included
        std::uint32_t capacity;
        std::uint32_t live;                 // entries not marked removed
        std::uint32_t walks;                // walks under way
        [[no_unique_address]] Owner owner;  // the thread of the first add (debug builds)

        Sink** entries() { return reinterpret_cast<Sink**>(this + 1); }
        const Sink* const* entries() const { return reinterpret_cast<const Sink* const*>(this + 1); }
    };
    static_assert(sizeof(Block) % alignof(Sink*) == 0, "entries follow the header");

    // One sink in the pointer only where no owner is recorded: a checked
    // list keeps the thread of its first add in the block.
    static constexpr bool kInline = std::is_empty_v<Owner>;
    static constexpr std::uintptr_t kSingle = 1;
    static_assert(!kInline || alignof(Sink) > 1, "a sink's address leaves the lowest bit free");

    bool single() const { return kInline && (head_ & kSingle) != 0; }
    Sink* singleSink() const { return reinterpret_cast<Sink*>(head_ & ~kSingle); }
    // The block; null when the list is empty or holds its one sink itself.
    Block* block() const { return single() ? nullptr : reinterpret_cast<Block*>(head_); }

    // A walk of the block. Each step reads the list's block anew: an add may
    // have moved it.
    class Walk {
    public:
        explicit Walk(ListenerList& list) : list_(list) { ++list_.block()->walks; }
        ~Walk() {
            Block* b = list_.block();
            if (--b->walks == 0 && b->live != b->size) {
                list_.compact();
            }
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        ListenerList& list_;
    };

    static Block* allocate(std::uint32_t capacity) {
        void* memory = ::operator new(sizeof(Block) + capacity * sizeof(Sink*));
        return new (memory) Block{0, capacity, 0, 0, {}};
    }
    static void release(Block* block) {
        if (block != nullptr) {
            block->~Block();
            ::operator delete(block);
        }
    }

    // add() when the sink needs a block made or grown: the one sink held so
    // far moves into a new block, or a full block doubles.
    [[gnu::noinline]] void addToNewBlock(Sink* sink) {
        if constexpr (kInline) {
            if (single()) {
                // The block starts with the sink held so far.
                Sink* first = singleSink();
                Block* made = allocate(2);
                made->entries()[0] = first;
                made->size = made->live = 1;
                head_ = reinterpret_cast<std::uintptr_t>(made);
            }
        }
        Block* b = block();
        if (b != nullptr) {
            b->owner.check("subscribe");
        }
        if (b == nullptr || b->size == b->capacity) {
            grow();
            b = block();
        }
        b->entries()[b->size++] = sink;
        ++b->live;
    }

    // remove() of a list with a block.
    [[gnu::noinline]] bool removeFromBlock(Sink* sink) {
        Block* b = block();
        b->owner.check("unsubscribe");
        Sink** entries = b->entries();
        for (std::uint32_t i = 0; i < b->size; ++i) {
            if (entries[i] != sink) {
                continue;
            }
            --b->live;
            if (b->walks > 0) {
                entries[i] = nullptr;
            } else {
                std::memmove(entries + i, entries + i + 1, (b->size - i - 1) * sizeof(Sink*));
                --b->size;
                releaseIfUnused();
            }
            return true;
        }
        return false;
    }

    // Most lists hold one or two sinks; beyond that the block doubles.
    void grow() {
        Block* b = block();
        if (b == nullptr) {
            head_ = reinterpret_cast<std::uintptr_t>(allocate(2));
            return;
        }
        Block* bigger = allocate(b->capacity * 2);
        bigger->size = b->size;
        bigger->live = b->live;
        bigger->walks = b->walks;
        bigger->owner = b->owner;
        std::memcpy(bigger->entries(), b->entries(), b->size * sizeof(Sink*));
        release(b);
        head_ = reinterpret_cast<std::uintptr_t>(bigger);
    }

    void compact() {
        Block* b = block();
        Sink** entries = b->entries();
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < b->size; ++i) {
            if (entries[i] != nullptr) {
                entries[kept++] = entries[i];
            }
        }
        b->size = kept;
        releaseIfUnused();
    }

    void releaseIfUnused() {
        Block* b = block();
        if (b->size == 0 && b->walks == 0) {
            release(b);
            head_ = 0;
        }
    }

    // Null, a block, or (marked by kSingle) the one sink.
    std::uintptr_t head_ = 0;
};

}  // namespace zelk::detail
