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
        for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.text == nullptr) {
                return nullptr;
            }
            if (slot.hash == hash && std::string_view(slot.text, slot.size) == itemPath) {
                return &slot.item;
            }
        }
    }
    // Keeps the item for a path not kept yet; an empty path is not kept.
    void keep(std::string_view itemPath, GenericItem* item) {
        if (itemPath.empty()) {
            return;
        }
        if (2 * (count_ + 1) > slots_.size()) {
            grow();
        }
        place(Slot{std::hash<std::string_view>{}(itemPath), copied(itemPath), itemPath.size(), item});
        ++count_;
    }
    std::size_t size() const { return count_; }

    // A buffer for the names the collections look up as whole strings, so a
    // resolution in the run allocates nothing of its own.
    std::string& nameBuffer() { return name_; }

private:
    // One open table of the hashes, texts and items, at most half full: a
    // look-up reads one slot, and the text only when the hash matches. The
    // texts lie in blocks of their own, copied once.
    struct Slot {
        std::size_t hash = 0;
        const char* text = nullptr;  // null: a free slot
        std::size_t size = 0;
        GenericItem* item = nullptr;
    };
    static constexpr std::size_t kBlock = 64 * 1024;

    void place(const Slot& kept) {
        std::size_t i = kept.hash & (slots_.size() - 1);
        while (slots_[i].text != nullptr) {
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = kept;
    }
    void grow() {
        std::vector<Slot> old(slots_.empty() ? 1024 : 2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.text != nullptr) {
                place(slot);
            }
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
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::string name_;
};

}  // namespace zelk
