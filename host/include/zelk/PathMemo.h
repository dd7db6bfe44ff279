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
#include <unordered_map>
#include <vector>

namespace zelk {

class GenericItem;

class PathMemo {
public:
    // The kept item of that item path (null when the path was found not to
    // resolve); null when nothing is kept for it.
    GenericItem* const* find(std::string_view itemPath) const {
        const auto found = items_.find(Key{itemPath, std::hash<std::string_view>{}(itemPath)});
        return found != items_.end() ? &found->second : nullptr;
    }
    void keep(std::string_view itemPath, GenericItem* item) {
        items_.emplace(Key{copied(itemPath), std::hash<std::string_view>{}(itemPath)}, item);
    }
    std::size_t size() const { return items_.size(); }

    // A buffer for the names the collections look up as whole strings, so a
    // resolution in the run allocates nothing of its own.
    std::string& nameBuffer() { return name_; }

private:
    // The table holds each key's hash beside its text, so neither a look-up
    // nor a growth hashes a kept text again; the texts lie in blocks of
    // their own, copied once.
    struct Key {
        std::string_view text;
        std::size_t hash;
        bool operator==(const Key& other) const { return hash == other.hash && text == other.text; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept { return key.hash; }
    };
    static constexpr std::size_t kBlock = 64 * 1024;

    std::string_view copied(std::string_view text) {
        if (text.size() > left_) {
            blocks_.push_back(std::make_unique<char[]>(std::max(kBlock, text.size())));
            next_ = blocks_.back().get();
            left_ = std::max(kBlock, text.size());
        }
        std::memcpy(next_, text.data(), text.size());
        const std::string_view kept(next_, text.size());
        next_ += text.size();
        left_ -= text.size();
        return kept;
    }

    std::unordered_map<Key, GenericItem*, KeyHash> items_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::string name_;
};

}  // namespace zelk
