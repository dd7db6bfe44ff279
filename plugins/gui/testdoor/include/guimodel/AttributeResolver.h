#pragma once

// The attribute a control definition's path names for a bay and a channel:
// its placeholders filled ("%bay%", "%channel%", ...: zelk/PathPlaceholders.h,
// the first occurrence of each), resolved through the host. A path into the
// mixer's channels (it holds "Mixer\C") is resolved once per channel text and
// then kept (AttributeCache), as the mixer's attributes live as long as its
// trees. The Gui plug-in makes one at its start and destroys it at its stop,
// so nothing it keeps outlives the trees of the host it was made for. Main
// thread only.

#include <cstddef>
#include <string>

#include "zelk/Attribute.h"
#include "zelk/ChannelPathCache.h"
#include "zelk/Plugins.h"

namespace guimodel {

// The attributes found for paths into the mixer's channels, by channel text
// and unsubstituted path: filed under their lookup3 path hash, with both
// texts kept and compared, so paths of one hash never share an attribute.
// Entries only come, never go or change, until the host goes.
class AttributeCache {
 public:
  // key: the numbering of the entries (tests give one that collides).
  explicit AttributeCache(zelk::ChannelPathCache::KeyFunction key = &zelk::ChannelPathCache::pathKey);

  // The attribute kept for the path and context (channel) text; null when none is.
  zelk::Attribute* find(const std::string& path, const std::string& context) const;
  // Keeps the attribute for the path and context unless one is kept already.
  void store(const std::string& path, const std::string& context, zelk::Attribute& attribute);
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

 private:
  zelk::ChannelPathCache entries_;
};

class AttributeResolver {
 public:
  // Resolves through the host, which outlives the resolver.
  explicit AttributeResolver(zelk::Plugins& host,
                             zelk::ChannelPathCache::KeyFunction key = &zelk::ChannelPathCache::pathKey);
  AttributeResolver(const AttributeResolver&) = delete;
  AttributeResolver& operator=(const AttributeResolver&) = delete;

  zelk::Plugins& host() const { return host_; }

  // The path's attribute for a bay: "%bay%", "%bayname%", "%selecteditem%"
  // and "%effect%" filled, in that order; null when it leads nowhere.
  zelk::Attribute* resolve(const std::string& path, const std::string& bay, const std::string& bayName,
                           const std::string& selectedItem, const std::string& effect);

  // The path's attribute for a channel shown by a strip of a bay. A path
  // into the mixer's channels comes from the cache, else has only "%channel%"
  // filled and is kept when found and it has no "%" or a "%channel%" (one
  // with other placeholders may name another attribute next time). Any other
  // path has "%channel%", "%strip%", "%bay%", "%bayname%" and "%effect%"
  // filled, in that order, and is not kept. Null when it leads nowhere.
  zelk::Attribute* resolveForChannel(const std::string& path, const std::string& channel, const std::string& strip,
                                     const std::string& bay, const std::string& bayName, const std::string& effect);

  const AttributeCache& cache() const { return cache_; }

 private:
  zelk::Attribute* resolveFull(const std::string& path);

  zelk::Plugins& host_;
  AttributeCache cache_;
};

}  // namespace guimodel
