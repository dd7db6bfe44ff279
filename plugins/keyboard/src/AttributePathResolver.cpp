/*
 * Fills the placeholders of a path on a copy of it and asks the host for the attribute of that
 * name.
 */
#include "AttributePathResolver.h"

#include "zelk/Plugins.h"

namespace keyboard {

namespace resolver {

void replaceFirst(std::string& path, const std::string& placeholder, const std::string& text) {
  const std::size_t at = path.find(placeholder);
  if (at != std::string::npos) {
    path.replace(at, placeholder.size(), text);
  }
}

}  // namespace resolver

zelk::Attribute* AttributePathResolver::resolve(std::string path, const std::string& channel,
                                                const std::string& strip) const {
  if (host_ == nullptr) {
    return nullptr;
  }
  if (path.find('%') != std::string::npos) {
    resolver::replaceFirst(path, "%channel%", channel);
    // A path containing "Mixer\C" gets its channel only, and its other placeholders stay as
    // written; the test runs after that replacement, so it sees the channel's text too.
    if (path.find("Mixer\\C") == std::string::npos) {
      resolver::replaceFirst(path, "%strip%", strip);
      for (const char* placeholder : {"%bay%", "%bayname%", "%effect%"}) {
        resolver::replaceFirst(path, placeholder, std::string());
      }
    }
  }
  return host_->getAttribute(path);
}

}  // namespace keyboard
