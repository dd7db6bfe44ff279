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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/NameIndex.h"

namespace zelk {

class GenericItem;

class PathMemo {
public:
    // The kept item of that item path (null when the path was found not to
    // resolve); null when nothing is kept for it. Valid until the next keep.
    GenericItem* const* find(std::string_view itemPath) const {
        if (entries_.empty()) {
            return nullptr;
        }
        const std::ptrdiff_t at = index_.find(itemPath, textAt());
        return at == detail::NameIndex::none ? nullptr : &entries_[static_cast<std::size_t>(at)].item;
    }
    // Keeps the item for a path not kept yet; an empty path is not kept.
    void keep(std::string_view itemPath, GenericItem* item) {
        if (itemPath.empty()) {
            return;
        }
        entries_.push_back(Entry{copied(itemPath), itemPath.size(), item});
        index_.add(entries_.size() - 1, textAt());
    }
    std::size_t size() const { return entries_.size(); }

    // A buffer for the names the collections look up as whole strings, so a
    // resolution in the run allocates nothing of its own.
    std::string& nameBuffer() { return name_; }

private:
    // The kept paths in order, indexed by their texts as a large
    // collection's names are; the texts lie in blocks of their own, copied
    // once.
    struct Entry {
        const char* text;
        std::size_t size;
        GenericItem* item;
    };
    static constexpr std::size_t kBlock = 64 * 1024;

    // The text of the e-th kept path, as the index reads it.
    struct TextAt {
        const std::vector<Entry>& entries;
        std::string_view operator()(std::size_t e) const { return {entries[e].text, entries[e].size}; }
    };
    TextAt textAt() const { return TextAt{entries_}; }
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

    std::vector<Entry> entries_;
    detail::NameIndex index_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::string name_;
};

}  // namespace zelk
