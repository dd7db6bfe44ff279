#pragma once

// The isolation configuration (system\isolation\isolation.xml) as records:
// for each recall tree the channel and effect types it describes, their
// groups, functions, parameter groups and parameters, and its scopes. Read
// once at start through the XML service (its product filter hides what is
// meant for other models); the records belong to the root item and stay
// unchanged until stop.
//
// A required element that is missing makes the XML service throw
// xml::NotFoundException with the searched path; nothing is caught here.
// Names are ASCII (the content's lint refuses anything else): they are held
// as narrow strings of the low byte of each character.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace xml {
class Document;
class Node;
}  // namespace xml

namespace isolation {

// A text as every parameter of the tree made from a definition holds it: an
// attribute made once whose value the parameters' attributes share
// (zelk::detail::valueForSharing), instead of a copy in each of some
// hundred thousand.
using SharedText = std::shared_ptr<const zelk::Attribute>;

struct ParameterDefinition {
  std::string name;
  // The parameter's name unless the file gives one; an empty element gives "".
  std::string automationItemName;
  std::string parameterAttributeName;
  std::string validAttributeName;
  std::string linkMixerAttributeName;
  // The same texts as the parameters of the tree hold them: a definition
  // serves every channel of its type, so they are widened once, here.
  SharedText wideAutomationItemName;
  SharedText wideParameterAttributeName;
  SharedText wideValidAttributeName;
  SharedText wideLinkMixerAttributeName;
};
using ParameterDefinitions = std::vector<ParameterDefinition>;

struct ParameterGroupDefinition {
  ParameterDefinitions parameters;
  std::string name;
  std::string functionAttributeName;
};
using ParameterGroupDefinitions = std::vector<ParameterGroupDefinition>;

struct FunctionDefinition {
  ParameterGroupDefinitions parameterGroups;
  std::string name;
  // The function's name unless the file gives one.
  std::string automationItemName;
  // Both as every parameter of the function holds them.
  SharedText wideName;
  SharedText wideAutomationItemName;
};
using FunctionDefinitions = std::vector<FunctionDefinition>;

struct GroupDefinition {
  FunctionDefinitions functions;
  std::string name;
  std::string buttonName;
};
// A channel type's groups and a scope's groups are read alike.
using GroupDefinitions = std::vector<GroupDefinition>;
using ScopeGroupDefinitions = GroupDefinitions;

struct ChannelDefinition {
  GroupDefinitions groups;
  std::string type;
  std::string link;
  std::string automationGroupName;
  std::string buttonName;
  // Kept wide: they name attributes of the mixer channel that hold effect names.
  std::vector<std::wstring> relatedEffectAttributes;
  std::vector<std::string> channelAttributeNames;
};

struct EffectDefinition {
  std::string type;
  std::string automationGroupName;
  std::string buttonName;
};

// Throws zelk::NotFoundException with the text.
[[noreturn]] void throwUnknownType(const std::string& text);

// Definitions by type (exact, case-sensitive); a later definition of a type
// replaces an earlier one. Kind names the type in the failure of get
// ("ChannelType", "EffectType"), Collection the records ("ChannelDefinitions").
template <class Definition, const char* Kind, const char* Collection>
class DefinitionsByType {
 public:
  bool contains(const std::string& type) const { return byType_.contains(type); }
  // zelk::NotFoundException "<Kind> not found in ZelkIsolation::<Collection> : <type>".
  const Definition& get(const std::string& type) const {
    const auto found = byType_.find(type);
    if (found == byType_.end())
      throwUnknownType(std::string(Kind) + " not found in ZelkIsolation::" + Collection + " : " + type);
    return found->second;
  }
  void put(Definition definition) {
    const std::string type = definition.type;
    byType_.insert_or_assign(type, std::move(definition));
  }
  std::size_t size() const { return byType_.size(); }

 private:
  std::map<std::string, Definition> byType_;
};

inline constexpr char kChannelType[] = "ChannelType", kChannelDefinitions[] = "ChannelDefinitions",
                      kEffectType[] = "EffectType", kEffectDefinitions[] = "EffectDefinitions";
using ChannelDefinitions = DefinitionsByType<ChannelDefinition, kChannelType, kChannelDefinitions>;
using EffectDefinitions = DefinitionsByType<EffectDefinition, kEffectType, kEffectDefinitions>;

struct ScopeDefinition {
  ScopeGroupDefinitions groups;
  std::string type;
  std::string name;
};
using ScopeDefinitions = std::vector<ScopeDefinition>;

struct TreeDefinition {
  std::string name;
  ChannelDefinitions channels;
  ScopeDefinitions scopes;
  EffectDefinitions effects;
};
using TreeDefinitions = std::vector<TreeDefinition>;

class IsolationConfiguration {
 public:
  // Reads "<MainDirectory>\system\isolation\isolation.xml" through the
  // plug-in "Xml" of the host (the model's own variant where there is one).
  explicit IsolationConfiguration(zelk::Plugins& host);
  // Reads the tree definitions of a loaded document ("Isolation/Trees").
  explicit IsolationConfiguration(const xml::Document& document);

  const TreeDefinitions& trees() const { return trees_; }

 private:
  TreeDefinitions trees_;
};

// The configuration file below the program folder.
std::wstring isolationConfigurationPath(const std::wstring& mainDirectory);

// The pieces of a text split at "|", without empty ones.
std::vector<std::wstring> splitAtBars(const std::wstring& text);

}  // namespace isolation
