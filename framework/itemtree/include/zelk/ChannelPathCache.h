#pragma once

// The attributes of configured channel paths, resolved once. A path into the
// mixer's channels ("Mixer\Channels\%channel%\Attributes\Visible") that a
// touch-screen condition names for the channel a strip shows resolves to the
// same attribute every time the strip comes back to that channel, so its
// users keep what they resolved here, by channel name and path template:
// keyed by their path hash (zelk/HashBytes.h), with both texts kept and
// compared, so two texts of one hash never meet. Entries stay until the
// cache goes; its owner keeps it no longer than the trees the attributes
// belong to. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "zelk/Attribute.h"
#include "zelk/PathPlaceholders.h"

namespace zelk {

class ChannelPathCache {
 public:
  // The number an entry is filed under, from its channel and path template.
  // The default is their lookup3 path hash; a test may give one that makes
  // entries share a number, which the texts kept in each entry tell apart.
  using KeyFunction = std::uint64_t (*)(std::string_view channel, std::string_view path);
  static std::uint64_t pathKey(std::string_view channel, std::string_view path);

  explicit ChannelPathCache(KeyFunction key = &pathKey) : key_(key) {}

  // Whether the path goes into the mixer's channels (holds "Mixer\C"): the
  // paths this cache is for.
  static bool isChannelPath(std::string_view path) { return path.find("Mixer\\C") != std::string_view::npos; }

  // The attribute kept for the channel and path template; null when none is.
  Attribute* find(std::string_view channel, std::string_view path) const;
  // Keeps the attribute for the channel and path template, in place of one
  // kept before.
  void store(std::string_view channel, std::string_view path, Attribute& attribute);
  std::size_t size() const { return entries_.size(); }
  // Forgets every entry (the trees they belong to are going).
  void clear() { entries_.clear(); }

  // The attribute kept for the channel and path template; else the path with
  // its first "%channel%" replaced by the channel (no other placeholder),
  // resolved by resolveFull (Attribute* (const std::string& path), null when
  // nothing is found) and kept when it found one.
  template <class Resolve>
  Attribute* resolve(const std::string& channel, const std::string& path, Resolve&& resolveFull) {
    if (Attribute* kept = find(channel, path)) return kept;
    std::string full = path;
    replacePlaceholder(full, channel, kPlaceholderChannel);
    Attribute* found = resolveFull(full);
    if (found != nullptr) store(channel, path, *found);
    return found;
  }

 private:
  struct Entry {
    std::string channel;
    std::string path;
    Attribute* attribute;
  };
  KeyFunction key_;
  std::unordered_multimap<std::uint64_t, Entry> entries_;
};

}  // namespace zelk
