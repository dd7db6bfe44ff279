#pragma once

// The default values of the levels: before a level of a show is loaded or a
// cue snapshot recalled, clipboard entries are pasted onto the mixer's
// channels, as system\staticautomation\DefaultValues.xml says per level
// (each set: an entry, and the channel "Type" it goes onto, or every channel).
// Read once; the snapshot control applies "Config", "Show" and "Snapshot".
// Main thread only.

#include <map>
#include <string>
#include <vector>

namespace clipboard {
class Clipboard;
}
namespace mixer {
class Mixer;
}
namespace xml {
class Xml;
}
namespace zelk {
class Plugins;
}

namespace staticautomation {

struct DefaultValueSet {
  std::string channelType;  // empty: every channel
  std::string clipboardEntryName;
};

class DefaultValueSets {
 public:
  // The mixer and the clipboard of the host (either may be missing: then
  // nothing is applied), and DefaultValues.xml of the program folder's
  // system\staticautomation read through the XML service, whose load and node
  // failures (a level without "Name", a set without "ClipboardEntryName")
  // leave as it raises them.
  DefaultValueSets(zelk::Plugins& host, xml::Xml& xml);

  // Pastes each set's entry of the level, in file order, onto each channel
  // it is for, in the mixer's order. An entry the clipboard does not hold
  // throws zelk::NotFoundException "'<name>' not found"; the sets before it
  // stay applied. A level without sets changes nothing.
  void applyLevel(const std::string& level);

  // The sets of each level that has any.
  const std::map<std::string, std::vector<DefaultValueSet>>& levels() const { return levels_; }

 private:
  mixer::Mixer* mixer_;
  clipboard::Clipboard* clipboard_;
  std::map<std::string, std::vector<DefaultValueSet>> levels_;
  bool missingTold_ = false;
};

}  // namespace staticautomation
