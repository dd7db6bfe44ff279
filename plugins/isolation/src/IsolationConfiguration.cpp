/*
 * Turns the isolation XML into plain records, one per tree. The constructors find
 * "Isolation/Trees", and each reading step hands its child elements to the step below, from tree
 * through channel, group, function and parameter group to parameter. The records hold their own
 * text, so the document can go once reading ends. A missing required element throws out through
 * all the steps, and no configuration object comes into being. Texts that many tree items will
 * carry are widened here once, into shared attributes.
 */
#include "IsolationConfiguration.h"

#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"
#include "zelk/AttributeImpl.h"
#include "zelk/ExceptionImpl.h"

namespace isolation {
namespace {

// The tree's constructors dereference the result without a null check, so each SharedText field of
// a definition has to be filled through here before a tree is built from it.
SharedText sharedText(const std::string& name) { return zelk::detail::valueForSharing(plat::widenBytes(name)); }

}  // namespace

// The reading steps, each for one element of the file; a required child is
// found with findNode, which throws when the model's view lacks it.
class IsolationConfigurationReader {
 public:
  static std::string required(const xml::Node& node, const wchar_t* name) {
    return node.findNode(std::wstring(name))->getValueAsStringNarrow();
  }
  // The text of an optional child; its absence gives the fallback, an empty
  // element the empty string.
  static std::string optional(const xml::Node& node, const wchar_t* name, const std::string& fallback = {}) {
    const std::wstring path(name);
    return node.hasNode(path) ? node.findNode(path)->getValueAsStringNarrow() : fallback;
  }
  // An optional "Button" must carry its "Name".
  static std::string button(const xml::Node& node) {
    return node.hasNode(std::wstring(L"Button")) ? required(*node.findNode(std::wstring(L"Button")), L"Name")
                                                 : std::string();
  }

  template <class F>
  static void forEachChild(const xml::Node& parent, const wchar_t* name, F&& f) {
    // The node list is owned here and ends with the loop, so f must copy what it needs and not
    // keep the reference it gets.
    std::unique_ptr<xml::Nodes> nodes = parent.findNodes(std::wstring(name));
    for (std::int32_t i = 0; i < nodes->getCount(); ++i)
      f(*nodes->getAt(i));
  }

  static ParameterDefinition parameter(const xml::Node& node) {
    ParameterDefinition definition;
    definition.name = required(node, L"Name");
    // The name must be read before this line, as it is the fallback: a parameter "Gain" without
    // the element gets "Gain", one with an empty element gets "".
    definition.automationItemName = optional(node, L"AutomationItemName", definition.name);
    definition.parameterAttributeName = optional(node, L"ParameterAttribute");
    definition.validAttributeName = optional(node, L"ValidAttributeName");
    definition.linkMixerAttributeName = optional(node, L"LinkMixerAttribute");
    // Made last, from the finished narrow texts; a narrow text changed after this point would no
    // longer match what the tree shows.
    definition.wideAutomationItemName = sharedText(definition.automationItemName);
    definition.wideParameterAttributeName = sharedText(definition.parameterAttributeName);
    definition.wideValidAttributeName = sharedText(definition.validAttributeName);
    definition.wideLinkMixerAttributeName = sharedText(definition.linkMixerAttributeName);
    return definition;
  }

  static ParameterGroupDefinition parameterGroup(const xml::Node& node) {
    ParameterGroupDefinition definition;
    forEachChild(*node.findNode(std::wstring(L"Parameters")), L"Parameter",
                 [&](const xml::Node& child) { definition.parameters.push_back(parameter(child)); });
    definition.name = required(node, L"Name");
    // Empty when absent, which ParameterGroupImpl::merge takes as "keep the name an earlier
    // function gave".
    definition.functionAttributeName = optional(node, L"FunctionAttribute");
    return definition;
  }

  static FunctionDefinition function(const xml::Node& node) {
    FunctionDefinition definition;
    // The container is required even for a function that has no parameter groups; only its
    // children may be missing.
    forEachChild(*node.findNode(std::wstring(L"ParameterGroups")), L"ParameterGroup",
                 [&](const xml::Node& child) { definition.parameterGroups.push_back(parameterGroup(child)); });
    definition.name = required(node, L"Name");
    definition.automationItemName = optional(node, L"AutomationItemName", definition.name);
    definition.wideName = sharedText(definition.name);
    definition.wideAutomationItemName = sharedText(definition.automationItemName);
    return definition;
  }

  static GroupDefinition group(const xml::Node& node) {
    GroupDefinition definition;
    forEachChild(*node.findNode(std::wstring(L"Functions")), L"Function",
                 [&](const xml::Node& child) { definition.functions.push_back(function(child)); });
    definition.name = required(node, L"Name");
    definition.buttonName = button(node);
    return definition;
  }

  // Serves channels and scopes, so a scope's groups need the same nesting of functions, parameter
  // groups and parameters, although ScopeGroupImpl later takes only names from them.
  static GroupDefinitions groups(const xml::Node& node) {
    GroupDefinitions definitions;
    forEachChild(*node.findNode(std::wstring(L"Groups")), L"Group",
                 [&](const xml::Node& child) { definitions.push_back(group(child)); });
    return definitions;
  }

  static ChannelDefinition channel(const xml::Node& node) {
    ChannelDefinition definition;
    definition.groups = groups(node);
    definition.type = required(node, L"Type");
    definition.link = optional(node, L"Link");
    definition.automationGroupName = required(node, L"AutomationGroup");
    definition.buttonName = button(node);
    if (node.hasNode(std::wstring(L"RelatedEffectAttributes"))) {
      definition.relatedEffectAttributes =
          splitAtBars(node.findNode(std::wstring(L"RelatedEffectAttributes"))->getValueAsString());
    }
    // The container is optional, but an "Attribute" inside it without a "Name" still fails the
    // whole read.
    if (node.hasNode(std::wstring(L"Attributes"))) {
      forEachChild(*node.findNode(std::wstring(L"Attributes")), L"Attribute", [&](const xml::Node& child) {
        definition.channelAttributeNames.push_back(required(child, L"Name"));
      });
    }
    return definition;
  }

  static EffectDefinition effect(const xml::Node& node) {
    return {required(node, L"Type"), required(node, L"AutomationGroup"), button(node)};
  }

  static ScopeDefinition scope(const xml::Node& node) {
    ScopeDefinition definition;
    definition.groups = groups(node);
    definition.type = required(node, L"Type");
    definition.name = required(node, L"Name");
    return definition;
  }

  static TreeDefinition tree(const xml::Node& node) {
    TreeDefinition definition;
    // Channels and effects are keyed by type while scopes form a list: two "Channel" elements of
    // type "Input" leave one definition, the later, but two scopes of one name both stay, in file
    // order.
    forEachChild(*node.findNode(std::wstring(L"Channels")), L"Channel",
                 [&](const xml::Node& child) { definition.channels.put(channel(child)); });
    forEachChild(*node.findNode(std::wstring(L"Scopes")), L"Scope",
                 [&](const xml::Node& child) { definition.scopes.push_back(scope(child)); });
    forEachChild(*node.findNode(std::wstring(L"Effects")), L"Effect",
                 [&](const xml::Node& child) { definition.effects.put(effect(child)); });
    definition.name = required(node, L"Name");
    return definition;
  }
};

// Defined here so that the header's DefinitionsByType template can throw without including the
// exception implementation.
void throwUnknownType(const std::string& text) { throw NotFoundExceptionImpl(text); }

IsolationConfiguration::IsolationConfiguration(const xml::Document& document) {
  IsolationConfigurationReader::forEachChild(
      *document.findNode(std::wstring(L"Isolation/Trees")), L"Tree",
      [&](const xml::Node& node) { trees_.push_back(IsolationConfigurationReader::tree(node)); });
}

// The lambda's document is a temporary that lives until the delegated constructor returns, long
// enough for the records to be read from it. A failure to find the plug-in or load the file leaves
// before any tree is read.
IsolationConfiguration::IsolationConfiguration(zelk::Plugins& host)
    : IsolationConfiguration(*[&] {
        xml::Xml* xml = xml::findXml(host);
        if (xml == nullptr)
          throw NotFoundExceptionImpl("the plug-in Xml is not loaded");
        std::unique_ptr<xml::Document> document = xml->createDocument();
        document->load(isolationConfigurationPath(host.getValue(L"MainDirectory")));
        return document;
      }()) {}

std::wstring isolationConfigurationPath(const std::wstring& mainDirectory) {
  // The separator comes with the appended text, so the directory is expected without one at its
  // end: "C:\Main" gives "C:\Main\system\isolation\isolation.xml".
  return mainDirectory + L"\\system\\isolation\\isolation.xml";
}

std::vector<std::wstring> splitAtBars(const std::wstring& text) {
  std::vector<std::wstring> pieces;
  std::size_t start = 0;
  // For "A||B" start runs 0, 2, 3: "A" is taken, the empty piece at 2 skipped, "B" taken up to the
  // end at 4, and start 5 ends the loop. Setting end to the size when no bar is left is what makes
  // the last step pass the limit. An empty text takes one turn and gives no pieces.
  while (start <= text.size()) {
    std::size_t end = text.find(L'|', start);
    if (end == std::wstring::npos)
      end = text.size();
    if (end > start)
      pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace isolation
