#pragma once

// The copy configuration (system/copypaste/copypaste.xml) as the client
// reads it: what a copy never marks (CopyExclusions), the library types it
// knows (LibraryTypeSets), the copy/paste mode, and the definitions of the
// channel and effect types the surface copies. Marking and unmarking. Main
// thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "clipboard/Clipboard.h"
#include "mixer/Mixer.h"
#include "xml/Node.h"

namespace zelk {
class Plugins;
}
namespace xml {
class Document;
}

namespace copypasteclient {

// The name failures of the client's handlers are traced under.
inline constexpr wchar_t kModule[] = L"CopyPasteClient";

// Function name -> the parameter names never marked (none listed: the whole
// function is left alone).
using ExcludedFunctions = std::map<std::string, std::set<std::string, std::less<>>, std::less<>>;

struct CopyExclusions {
  // Channel (effect) type -> its excluded functions.
  std::map<std::string, ExcludedFunctions, std::less<>> channels;
  std::map<std::string, ExcludedFunctions, std::less<>> effects;

  // From the node "CopyPaste/Excludes".
  void read(const xml::Node& excludes);
};

struct LibraryTypeSets {
  // "Misc", then every library type of a function, group or effect the
  // readers met.
  std::set<std::string, std::less<>> partTypes{"Misc"};
  std::set<std::string, std::less<>> effectTypes{"FX", "GEQ", "DEQ"};
  // Whole-channel library type -> the library type of its related effect.
  std::map<std::string, std::string, std::less<>> relatedEffectTypes{{"LRC Master", "GEQ"}, {"OutputChannel", "GEQ"}};
};

struct ParameterDefinition {
  std::string name;
  // "ParameterAttributeName": the parameter's own switch, watched.
  std::string watched;
  // That or "ExcludeFromGroupingAttributeName": kept out of the links.
  std::string unlinked;
};

struct GroupDefinition {
  enum class Binding { plain, touch, button, attribute };
  Binding binding = Binding::plain;
  // The touch field, button or function attribute bound.
  std::string control;
  std::string libraryType;
  std::vector<ParameterDefinition> parameters;
  std::vector<ParameterDefinition> hidden;
};

struct FunctionDefinition {
  std::string name;
  std::string libraryType;
  std::vector<GroupDefinition> groups;
};

struct ContributionDefinition {
  std::string type;
  // (function, parameter) pairs; "%channel%" stands for the copied channel.
  clipboard::SourceParameters parameters;
};

struct ChannelDefinition {
  std::string type;
  std::string libraryType;
  std::string button;
  // Without names every channel of the type gets an element.
  std::optional<std::set<std::string, std::less<>>> names;
  std::vector<FunctionDefinition> functions;
  std::optional<ContributionDefinition> contribution;
  std::string relatedEffectPattern;
};

struct EffectDefinition {
  std::string type;
  std::string libraryType;
  std::string button;
  std::string touch;
  bool hasFunctions = false;
  std::vector<FunctionDefinition> functions;
};

// The configuration of one start: the loaded file, its exclusions, the
// library type sets, the copy/paste mode ("State"'s last value: non-empty
// while copy or paste mode is on) and the type definitions, read when a
// model first asks for a type.
class CopyConfiguration {
 public:
  // Loads the file through the host's XML service; zelk or xml exceptions
  // for a missing service, file or "CopyPaste/Excludes".
  explicit CopyConfiguration(zelk::Plugins& host);
  ~CopyConfiguration();

  const CopyExclusions& exclusions() const { return exclusions_; }
  LibraryTypeSets& libraryTypes() { return types_; }
  const LibraryTypeSets& libraryTypes() const { return types_; }
  const std::wstring& mode() const { return mode_; }
  void setMode(const std::wstring& mode) { mode_ = mode; }

  // The first "Channel" ("Effect") node of that type; null when none has it.
  // Each library type read joins the part types.
  const ChannelDefinition* channel(const std::string& type);
  const EffectDefinition* effect(const std::string& type);

 private:
  std::unique_ptr<xml::Document> document_;
  CopyExclusions exclusions_;
  LibraryTypeSets types_;
  std::wstring mode_;
  std::map<std::string, std::optional<ChannelDefinition>, std::less<>> channels_;
  std::map<std::string, std::optional<EffectDefinition>, std::less<>> effects_;
};

// The path of the file below the main directory.
std::wstring copyConfigurationPath(const std::wstring& mainDirectory);

// The pattern with its first "%channel%", looked for from its first "%",
// made the name.
std::string replaceChannelPlaceholder(const std::string& pattern, const std::string& name);

// Sets "Copy" of the item and of its functions and parameters (those that
// have one) to value; with exclusions, the item type's excluded functions
// and parameters keep theirs.
void markItem(zelk::Attributes& item, mixer::Functions& functions, std::int32_t value,
              const ExcludedFunctions* excluded);
void markChannel(mixer::Channel& channel, std::int32_t value, const CopyExclusions* exclusions);
void markEffect(mixer::Effect& effect, std::int32_t value, const CopyExclusions* exclusions);
// "Copy" of the function and of all its parameters.
void markFunction(mixer::Function& function, std::int32_t value);
// The value of a long "Copy"; 0 without one.
std::int32_t copyMark(const zelk::Attributes& attributes);
void setCopyMark(zelk::Attributes& attributes, std::int32_t value);

}  // namespace copypasteclient
