#pragma once

// The items a run of attribute-path resolutions met on its way, by the text
// of their item path (plug-in\collection\item..., as it stood in the paths).
// A plug-in that resolves many paths while no tree adds or removes an item
// (one reading its configuration in start) holds one for that run and hands
// it to every resolution (zelk::Plugins::getAttributeMemoized): paths
// into the same items then walk each item path once. Only the host fills it;
// drop it before any tree changes. Main thread only, like the host object.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

class GenericItem;

class PathMemo {
public:
    // The kept item of that item path (null when the path was found not to
    // resolve); null when nothing is kept for it. Valid until the next keep.
    GenericItem* const* find(std::string_view itemPath) const {
        if (slots_.empty()) {
            return nullptr;
        }
        const std::size_t hash = std::hash<std::string_view>{}(itemPath);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot slot = slots_[i];
            if (slot.entry == 0) {
                return nullptr;
            }
            const Entry& entry = entries_[slot.entry - 1];
            if (slot.tag == tag && std::string_view(entry.text, entry.size) == itemPath) {
                return &entry.item;
            }
        }
    }
    // Keeps the item for a path not kept yet; an empty path is not kept.
    void keep(std::string_view itemPath, GenericItem* item) {
        if (itemPath.empty()) {
            return;
        }
        if (10 * (entries_.size() + 1) > 7 * slots_.size()) {
            grow();
        }
        const std::size_t hash = std::hash<std::string_view>{}(itemPath);
        entries_.push_back(Entry{copied(itemPath), itemPath.size(), hash, item});
        place(hash, static_cast<std::uint32_t>(entries_.size()));
    }
    std::size_t size() const { return entries_.size(); }

    // A buffer for the names the collections look up as whole strings, so a
    // resolution in the run allocates nothing of its own.
    std::string& nameBuffer() { return name_; }

private:
    // The kept paths in order, and an open table of their numbers with a
    // part of each hash, at most seven tenths full: a look-up reads one
    // slot of eight bytes, and the text only when that part matches. The
    // texts lie in blocks of their own, copied once.
    struct Entry {
        const char* text;
        std::size_t size;
        std::size_t hash;
        GenericItem* item;
    };
    struct Slot {
        std::uint32_t entry = 0;  // the entry's number from 1; 0: a free slot
        std::uint32_t tag = 0;    // the upper half of its hash
    };
    static constexpr std::size_t kBlock = 64 * 1024;

    void place(std::size_t hash, std::uint32_t entry) {
        std::size_t i = hash & (slots_.size() - 1);
        while (slots_[i].entry != 0) {
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = Slot{entry, static_cast<std::uint32_t>(hash >> 32)};
    }
    void grow() {
        slots_.assign(slots_.empty() ? 1024 : 2 * slots_.size(), Slot{});
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            place(entries_[e].hash, static_cast<std::uint32_t>(e + 1));
        }
    }
    const char* copied(std::string_view text) {
        if (text.size() > left_) {
            blocks_.push_back(std::make_unique<char[]>(std::max(kBlock, text.size())));
            next_ = blocks_.back().get();
            left_ = std::max(kBlock, text.size());
        }
        std::memcpy(next_, text.data(), text.size());
        const char* kept = next_;
        next_ += text.size();
        left_ -= text.size();
        return kept;
    }

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::string name_;
};

}  // namespace zelk
