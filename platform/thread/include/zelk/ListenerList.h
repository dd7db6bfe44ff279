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
// last entry goes. It belongs to one thread (its owner's) and takes no lock:
// the thread of the first add owns the block, and the debug build checks that
// every add, remove and walk happens there (zelk/ThreadOwnership.h). A list
// whose holder orders its threads itself (a lock of its own, a hand-over)
// names that rule instead (Owner = zelk::NoThreadOwner).
// The list must outlive every walk of it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "zelk/ThreadOwnership.h"

namespace zelk::detail {

template <class Sink, class Owner = ThreadOwner>
class ListenerList {
public:
    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() { release(block_); }

    // Appends the sink; a null sink is ignored.
    void add(Sink* sink) {
        if (sink == nullptr) {
            return;
        }
        if (block_ != nullptr) {
            block_->owner.check("subscribe");
        }
        if (block_ == nullptr || block_->size == block_->capacity) {
            grow();
        }
        block_->entries()[block_->size++] = sink;
        ++block_->live;
    }

    // Takes out the earliest live entry of the sink; false when there is none.
    bool remove(Sink* sink) {
        if (sink == nullptr || block_ == nullptr) {
            return false;
        }
        block_->owner.check("unsubscribe");
        Sink** entries = block_->entries();
        for (std::uint32_t i = 0; i < block_->size; ++i) {
            if (entries[i] != sink) {
                continue;
            }
            --block_->live;
            if (block_->walks > 0) {
                entries[i] = nullptr;
            } else {
                std::memmove(entries + i, entries + i + 1, (block_->size - i - 1) * sizeof(Sink*));
                --block_->size;
                releaseIfUnused();
            }
            return true;
        }
        return false;
    }

    // Takes out every entry, by the rules above.
    void clear() {
        if (block_ == nullptr) {
            return;
        }
        block_->owner.check("unsubscribe");
        if (block_->walks > 0) {
            std::memset(block_->entries(), 0, block_->size * sizeof(Sink*));
            block_->live = 0;
        } else {
            release(block_);
            block_ = nullptr;
        }
    }

    bool contains(const Sink* sink) const {
        if (sink == nullptr || block_ == nullptr) {
            return false;
        }
        const Sink* const* entries = block_->entries();
        for (std::uint32_t i = 0; i < block_->size; ++i) {
            if (entries[i] == sink) {
                return true;
            }
        }
        return false;
    }

    bool empty() const { return block_ == nullptr || block_->live == 0; }
    std::size_t size() const { return block_ == nullptr ? 0 : block_->live; }

    // Calls call(sink) for each live entry, in subscription order, by the rules
    // above.
    template <class F>
    void forEach(F&& call) {
        if (empty()) {
            return;
        }
        block_->owner.check("notify");
        const std::uint32_t count = block_->size;
        Walk walk(*this);
        for (std::uint32_t i = 0; i < count; ++i) {
            // Read through the list each time: an add may have moved the block.
            if (Sink* sink = block_->entries()[i]) {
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

    class Walk {
    public:
        explicit Walk(ListenerList& list) : list_(list) { ++list_.block_->walks; }
        ~Walk() {
            if (--list_.block_->walks == 0 && list_.block_->live != list_.block_->size) {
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

    // Most lists hold one or two sinks; beyond that the block doubles.
    void grow() {
        if (block_ == nullptr) {
            block_ = allocate(2);
            return;
        }
        Block* bigger = allocate(block_->capacity * 2);
        bigger->size = block_->size;
        bigger->live = block_->live;
        bigger->walks = block_->walks;
        bigger->owner = block_->owner;
        std::memcpy(bigger->entries(), block_->entries(), block_->size * sizeof(Sink*));
        release(block_);
        block_ = bigger;
    }

    void compact() {
        Sink** entries = block_->entries();
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < block_->size; ++i) {
            if (entries[i] != nullptr) {
                entries[kept++] = entries[i];
            }
        }
        block_->size = kept;
        releaseIfUnused();
    }

    void releaseIfUnused() {
        if (block_->size == 0 && block_->walks == 0) {
            release(block_);
            block_ = nullptr;
        }
    }

    Block* block_ = nullptr;
};

}  // namespace zelk::detail
