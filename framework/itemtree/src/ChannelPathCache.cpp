/*
 * Remembers which attribute a channel and path led to, filed under a 64-bit hash of both. The
 * channel's hash seeds the path's hash, and since different pairs may share a key, lookups also
 * compare the stored strings.
 */
#include "zelk/ChannelPathCache.h"

#include "zelk/HashBytes.h"

namespace zelk {

std::uint64_t ChannelPathCache::pathKey(std::string_view channel, std::string_view path) {
  return pathHash(path, pathHash(channel, 0));
}

Attribute* ChannelPathCache::find(std::string_view channel, std::string_view path) const {
  const auto [first, last] = entries_.equal_range(key_(channel, path));
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second.channel == channel && entry->second.path == path) return entry->second.attribute;
  }
  return nullptr;
}

void ChannelPathCache::store(std::string_view channel, std::string_view path, Attribute& attribute) {
  const std::uint64_t hash = key_(channel, path);
  const auto [first, last] = entries_.equal_range(hash);
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second.channel == channel && entry->second.path == path) {
      // Replacing in place keeps one entry per pair; the cache holds just the attribute's address.
      entry->second.attribute = &attribute;
      return;
    }
  }
  entries_.emplace(hash, Entry{std::string(channel), std::string(path), &attribute});
}

}  // namespace zelk
