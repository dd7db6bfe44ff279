#pragma once

// The console patches: the patch points that stand for the mixer itself. Two
// files describe them: "ConsolePatch.xml" gives, per patch point type, its
// direction, naming rule, label, controls, connect trigger, possible
// connections and selections; "ConsolePatches.xml" gives, per channel,
// effect and system-module type, which mixer parameters are points of which
// type. start reads both and builds one point per listed parameter of the
// mixer's channels, effects and system modules.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "patch/PatchPoint.h"

namespace mixer {
class Channels;
class Channel;
class Parameters;
}  // namespace mixer
namespace xml {
class Xml;
class Node;
}  // namespace xml
namespace zelk {
class Plugins;
class GenericItem;
class Attribute;
}  // namespace zelk

namespace patch {

class PatchPointImpl;

struct PatchDefinition {
  std::string label;
  std::string direction;
  std::string patchName;
  std::set<std::string> controls;
  std::string triggerName;
  std::int32_t triggerValue = 0;
  std::set<std::string> exclusiveConnections;
};

struct PossibleSelection {
  std::int32_t value = 0;
  std::string function;
  std::string parameter;
};

struct FunctionPatches {
  std::map<std::string, std::string> patches;
  std::vector<std::string> group;
};

class ConsolePatchSet {
 public:
  using FunctionMap = std::map<std::string, FunctionPatches>;

  // Reads the files of "<MainDirectory>\system\patch\" when "Xml" is loaded
  // and builds the points of the mixer when "Mixer" is loaded.
  void start(zelk::Plugins& host, PatchPointTypes& types);
  // The two readers, for a folder ending in a backslash.
  void readFiles(xml::Xml& service, const std::wstring& folder, PatchPointTypes& types);

  // The mixer channel named like the item; zelk::NotFoundException when none.
  zelk::GenericItem& mixerChannel(const zelk::GenericItem& item);
  // The label of that type's definition (an unknown type gets an empty one).
  const std::string& typeLabel(const std::string& typeName) { return definitions_[typeName].label; }
  const std::map<std::string, PatchDefinition>& definitions() const { return definitions_; }
  const std::map<std::string, FunctionMap>& channelTypes() const { return channelTypes_; }

 private:
  void readConsolePatch(const xml::Node& root, PatchPointTypes& types);
  void readConsolePatches(const xml::Node& root);
  void buildChannel(zelk::GenericItem& channel, PatchPointTypes& types);
  void buildEffect(zelk::GenericItem& effect, PatchPointTypes& types);
  void buildSystemModule(zelk::GenericItem& module, PatchPointTypes& types);
  void addControls(PatchPointImpl& point, const PatchDefinition& definition, mixer::Parameters& parameters);

  mixer::Channels* channels_ = nullptr;
  std::map<std::string, PatchDefinition> definitions_;
  std::map<std::string, std::vector<PossibleSelection>> selections_;
  std::map<std::string, std::string> selectionControls_;
  std::map<std::string, FunctionMap> channelTypes_;
  std::map<std::string, FunctionMap> effectTypes_;
  std::map<std::string, std::map<std::string, std::string>> systemModuleTypes_;
};

}  // namespace patch
