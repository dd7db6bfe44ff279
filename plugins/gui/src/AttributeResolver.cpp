#include "guimodel/AttributeResolver.h"

#include "zelk/PathPlaceholders.h"

namespace guimodel {

namespace {

bool hasPlaceholders(const std::string& path) { return path.find('%') != std::string::npos; }

}  // namespace

AttributeCache::AttributeCache(zelk::ChannelPathCache::KeyFunction key) : entries_(key) {}

zelk::Attribute* AttributeCache::find(const std::string& path, const std::string& context) const {
  return entries_.find(context, path);
}

void AttributeCache::store(const std::string& path, const std::string& context, zelk::Attribute& attribute) {
  if (entries_.find(context, path) == nullptr) entries_.store(context, path, attribute);
}

AttributeResolver::AttributeResolver(zelk::Plugins& host, zelk::ChannelPathCache::KeyFunction key)
    : host_(host), cache_(key) {}

zelk::Attribute* AttributeResolver::resolveFull(const std::string& path) { return host_.getAttribute(path); }

zelk::Attribute* AttributeResolver::resolve(const std::string& path, const std::string& bay, const std::string& bayName,
                                            const std::string& selectedItem, const std::string& effect) {
  if (!hasPlaceholders(path)) return resolveFull(path);
  std::string full = path;
  zelk::replacePlaceholder(full, bay, zelk::kPlaceholderBay);
  zelk::replacePlaceholder(full, bayName, zelk::kPlaceholderBayName);
  zelk::replacePlaceholder(full, selectedItem, zelk::kPlaceholderSelectedItem);
  zelk::replacePlaceholder(full, effect, zelk::kPlaceholderEffect);
  return resolveFull(full);
}

zelk::Attribute* AttributeResolver::resolveForChannel(const std::string& path, const std::string& channel,
                                                      const std::string& strip, const std::string& bay,
                                                      const std::string& bayName, const std::string& effect) {
  const bool placeholders = hasPlaceholders(path);
  if (zelk::ChannelPathCache::isChannelPath(path)) {
    if (zelk::Attribute* kept = cache_.find(path, channel)) return kept;
    zelk::Attribute* found = nullptr;
    if (placeholders) {
      // Only the channel is filled in a path into the mixer's channels.
      std::string full = path;
      zelk::replacePlaceholder(full, channel, zelk::kPlaceholderChannel);
      found = resolveFull(full);
    } else {
      found = resolveFull(path);
    }
    // A path with other placeholders than the channel may name another
    // attribute next time, so only these are kept.
    if (found != nullptr && (!placeholders || path.find("%channel%") != std::string::npos)) {
      cache_.store(path, channel, *found);
    }
    return found;
  }
  if (!placeholders) return resolveFull(path);
  std::string full = path;
  zelk::replacePlaceholder(full, channel, zelk::kPlaceholderChannel);
  zelk::replacePlaceholder(full, strip, zelk::kPlaceholderStrip);
  zelk::replacePlaceholder(full, bay, zelk::kPlaceholderBay);
  zelk::replacePlaceholder(full, bayName, zelk::kPlaceholderBayName);
  zelk::replacePlaceholder(full, effect, zelk::kPlaceholderEffect);
  return resolveFull(full);
}

}  // namespace guimodel
