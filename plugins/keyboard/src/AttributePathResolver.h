#pragma once

// Resolves the attribute paths the keyboard screens write into a bay (for
// example "Mixer\Channels\%channel%\Labels\Attributes\Long Label") through
// the host: "%channel%" becomes the selected strip's channel, "%strip%" the
// strip's index, "%bay%", "%bayname%" and "%effect%" nothing (each the first
// occurrence only). The plug-in makes one over its host at its start and
// passes it to every bay keyboard.

#include <string>

namespace zelk {
class Attribute;
class Plugins;
}  // namespace zelk

namespace keyboard {

class AttributePathResolver {
 public:
  // The host the paths are resolved through; null resolves nothing.
  explicit AttributePathResolver(zelk::Plugins* host) : host_(host) {}
  // The attribute the path names, or null (also without a host).
  zelk::Attribute* resolve(std::string path, const std::string& channel, const std::string& strip) const;

 private:
  zelk::Plugins* host_ = nullptr;
};

}  // namespace keyboard
