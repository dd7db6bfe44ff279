/*
 * Reads from an XML document which parts of a channel or effect type can be chosen for copying,
 * and writes the "Copy" marks on mixer items accordingly. The exclusions are read once, when the
 * configuration is built; the definition of a type is read on first request and then kept, which
 * is why the document stays loaded. While reading definitions, Reader also collects library types
 * in a set shared by the whole configuration. The marking functions at the end walk an item's
 * functions and parameters and pass over what the exclusions name for its type.
 */
#include "copypasteclient/CopyConfiguration.h"

#include <utility>

#include "platform/text.h"
#include "xml/Document.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Plugin.h"

namespace copypasteclient {
namespace {

// A required child's text: the XML service throws when the model's view
// lacks it.
std::string required(const xml::Node& node, const char* name) {
  return node.findNode(std::string(name))->getValueAsStringNarrow();
}

// A missing element and an empty one give the same empty string, so callers can test only for
// emptiness.
std::string optional(const xml::Node& node, const char* name) {
  const std::string path(name);
  return node.hasNode(path) ? node.findNode(path)->getValueAsStringNarrow() : std::string();
}

template <class F>
void forEachChild(const xml::Node& parent, const char* name, F&& f) {
  // Each child node lives only for the duration of its call to f, so f must copy out what it needs
  // and keep no reference to the node.
  std::unique_ptr<xml::Nodes> nodes = parent.findNodes(std::string(name));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i)
    f(*nodes->getAt(i));
}

// The children of the optional element, none without it.
template <class F>
void forEachChildOf(const xml::Node& node, const char* element, const char* name, F&& f) {
  const std::string path(element);
  if (node.hasNode(path)) forEachChild(*node.findNode(path), name, f);
}

// A function listed without parameters still gets an entry, with an empty set, and markItem reads
// that as "leave out the whole function". With parameters, only those are left out. Two entries of
// the same name are merged into one set.
ExcludedFunctions excludedFunctions(const xml::Node& item) {
  ExcludedFunctions functions;
  forEachChildOf(item, "Functions", "Function", [&](const xml::Node& function) {
    auto& parameters = functions[required(function, "Name")];
    forEachChildOf(function, "Parameters", "Parameter",
                   [&](const xml::Node& parameter) { parameters.insert(required(parameter, "Name")); });
  });
  return functions;
}

ParameterDefinition parameter(const xml::Node& node) {
  ParameterDefinition definition;
  definition.name = required(node, "Name");
  // A watched attribute is also the one to be kept out of grouping. Without it, the other element
  // can name an attribute to be unlinked, and watched stays empty, so CopyParameter subscribes to
  // nothing.
  if (node.hasNode(std::string("ParameterAttributeName"))) {
    definition.watched = required(node, "ParameterAttributeName");
    definition.unlinked = definition.watched;
  } else {
    definition.unlinked = optional(node, "ExcludeFromGroupingAttributeName");
  }
  return definition;
}

class Reader {
 public:
  explicit Reader(LibraryTypeSets& types) : types_(types) {}

  // Remembers each library type given to a group or function, besides returning it. An absent type
  // is not recorded, so the set holds no empty entry from here.
  std::string partType(const xml::Node& node) {
    std::string type = optional(node, "ClipboardLibraryType");
    if (!type.empty()) types_.partTypes.insert(type);
    return type;
  }

  GroupDefinition group(const xml::Node& node) {
    GroupDefinition definition;
    using Binding = GroupDefinition::Binding;
    // The first tag present wins, in this order: a group with both "Touch" and "Button" is bound
    // to the touch. With none of the three, the binding keeps its default and control stays empty.
    for (auto [tag, binding] : {std::pair{"Touch", Binding::touch}, std::pair{"Button", Binding::button},
                                std::pair{"FunctionAttribute", Binding::attribute}}) {
      if (node.hasNode(std::string(tag))) {
        definition.binding = binding;
        definition.control = required(node, tag);
        break;
      }
    }
    definition.libraryType = partType(node);
    forEachChildOf(node, "Parameters", "Parameter",
                   [&](const xml::Node& child) { definition.parameters.push_back(parameter(child)); });
    // Hidden parameters are kept in their own list because they are marked along with the group
    // but do not count when CopyGroup works out its state.
    forEachChildOf(node, "Parameters", "HiddenParameter",
                   [&](const xml::Node& child) { definition.hidden.push_back(parameter(child)); });
    return definition;
  }

  FunctionDefinition function(const xml::Node& node) {
    FunctionDefinition definition;
    definition.name = required(node, "Name");
    definition.libraryType = partType(node);
    // "Groups" is fetched without a check, so it is required of each function, unlike the optional
    // lists read with forEachChildOf.
    forEachChild(*node.findNode(std::string("Groups")), "Group",
                 [&](const xml::Node& child) { definition.groups.push_back(group(child)); });
    return definition;
  }

  std::vector<FunctionDefinition> functions(const xml::Node& functionsNode) {
    std::vector<FunctionDefinition> definitions;
    forEachChild(functionsNode, "Function", [&](const xml::Node& child) { definitions.push_back(function(child)); });
    return definitions;
  }

  ChannelDefinition channel(const xml::Node& node) {
    ChannelDefinition definition;
    definition.type = required(node, "Type");
    definition.libraryType = required(node, "ClipboardLibraryType");
    definition.button = optional(node, "Button");
    if (node.hasNode(std::string("Names"))) {
      // An existing but empty "Names" differs from a missing one: the empty set admits no channel
      // of the type, while no set admits them all.
      definition.names.emplace();
      forEachChild(*node.findNode(std::string("Names")), "Name",
                   [&](const xml::Node& name) { definition.names->insert(name.getValueAsStringNarrow()); });
    }
    definition.functions = functions(*node.findNode(std::string("Functions")));
    if (node.hasNode(std::string("ContributingChannels/ContributingChannel"))) {
      // A single contributing channel is read. Its functions and parameters are flattened into
      // pairs: a function A with parameters x and y becomes (A, x) and (A, y), and a function
      // without parameters adds nothing.
      std::unique_ptr<xml::Node> first = node.findNode(std::string("ContributingChannels/ContributingChannel"));
      ContributionDefinition contribution;
      contribution.type = required(*first, "Type");
      forEachChildOf(*first, "ContributingFunctions", "ContributingFunction", [&](const xml::Node& function) {
        const std::string name = required(function, "Name");
        forEachChildOf(function, "Parameters", "Parameter", [&](const xml::Node& parameter) {
          contribution.parameters.emplace_back(name, required(parameter, "Name"));
        });
      });
      definition.contribution = std::move(contribution);
    }
    if (node.hasNode(std::string("RelatedEffect")))
      definition.relatedEffectPattern = required(*node.findNode(std::string("RelatedEffect")), "Name");
    return definition;
  }

  EffectDefinition effect(const xml::Node& node) {
    EffectDefinition definition;
    definition.type = required(node, "Type");
    definition.libraryType = required(node, "ClipboardLibraryType");
    // An effect's own library type joins the part types, next to those of its functions and
    // groups. For a channel only the types of its parts are added.
    types_.partTypes.insert(definition.libraryType);
    definition.button = optional(node, "Button");
    definition.touch = optional(node, "Touch");
    if (node.hasNode(std::string("Functions"))) {
      // Keeps an effect with an empty "Functions" apart from one without the element; Effects
      // builds the two differently.
      definition.hasFunctions = true;
      definition.functions = functions(*node.findNode(std::string("Functions")));
    }
    return definition;
  }

 private:
  LibraryTypeSets& types_;
};

}  // namespace

void CopyExclusions::read(const xml::Node& excludes) {
  // The tables are emptied first, so a second read replaces the old exclusions instead of adding
  // to them. Of two entries for the same type the later one counts.
  channels.clear();
  effects.clear();
  forEachChildOf(excludes, "Channels", "Channel",
                 [&](const xml::Node& node) { channels[required(node, "Type")] = excludedFunctions(node); });
  forEachChildOf(excludes, "Effects", "Effect",
                 [&](const xml::Node& node) { effects[required(node, "Type")] = excludedFunctions(node); });
}

std::wstring copyConfigurationPath(const std::wstring& mainDirectory) {
  return mainDirectory + L"\\system\\copypaste\\copypaste.xml";
}

CopyConfiguration::CopyConfiguration(zelk::Plugins& host) {
  xml::Xml* service = xml::findXml(host);
  if (service == nullptr) throw NotFoundExceptionImpl("the plug-in Xml is not loaded");
  // The document is held as a member because channel and effect go back to it for types not asked
  // for yet.
  document_ = service->createDocument();
  document_->load(copyConfigurationPath(host.getValue(L"MainDirectory")));
  exclusions_.read(*document_->findNode(std::wstring(L"CopyPaste/Excludes")));
}

CopyConfiguration::~CopyConfiguration() = default;

// Gives null for a type the document does not define. That answer is stored too, as an empty
// optional, so an unknown type is searched for only once. If reading throws, nothing is stored and
// the next call tries again.
const ChannelDefinition* CopyConfiguration::channel(const std::string& type) {
  auto found = channels_.find(type);
  if (found == channels_.end()) {
    std::optional<ChannelDefinition> definition;
    std::unique_ptr<xml::Node> node = document_->findNode(std::wstring(L"CopyPaste/Channels"));
    std::unique_ptr<xml::Nodes> nodes = node->findNodes(std::string("Channel"));
    for (std::int32_t i = 0; i < nodes->getCount() && !definition; ++i) {
      std::unique_ptr<xml::Node> child = nodes->getAt(i);
      // Only the first entry of a type is taken; the loop ends as soon as a definition is set.
      if (required(*child, "Type") == type) definition = Reader(types_).channel(*child);
    }
    found = channels_.emplace(type, std::move(definition)).first;
  }
  return found->second ? &*found->second : nullptr;
}

// Works as channel does, on "CopyPaste/Effects". Since the definition is read here, its library
// types join the shared set only once the type has been requested.
const EffectDefinition* CopyConfiguration::effect(const std::string& type) {
  auto found = effects_.find(type);
  if (found == effects_.end()) {
    std::optional<EffectDefinition> definition;
    std::unique_ptr<xml::Node> node = document_->findNode(std::wstring(L"CopyPaste/Effects"));
    std::unique_ptr<xml::Nodes> nodes = node->findNodes(std::string("Effect"));
    for (std::int32_t i = 0; i < nodes->getCount() && !definition; ++i) {
      std::unique_ptr<xml::Node> child = nodes->getAt(i);
      if (required(*child, "Type") == type) definition = Reader(types_).effect(*child);
    }
    found = effects_.emplace(type, std::move(definition)).first;
  }
  return found->second ? &*found->second : nullptr;
}

// Replaces the first placeholder only and returns a pattern without one unchanged. "Comp
// %channel%" with the name "12" gives "Comp 12".
std::string replaceChannelPlaceholder(const std::string& pattern, const std::string& name) {
  static const std::string placeholder = "%channel%";
  const std::size_t percent = pattern.find('%');
  if (percent == std::string::npos) return pattern;
  const std::size_t at = pattern.find(placeholder, percent);
  if (at == std::string::npos) return pattern;
  std::string resolved = pattern;
  resolved.replace(at, placeholder.size(), name);
  return resolved;
}

// A missing mark, or one that is not a long, counts as 0, so such a part reads as not chosen.
std::int32_t copyMark(const zelk::Attributes& attributes) {
  const zelk::Attribute* copy = attributes.lookup("Copy");
  return copy != nullptr && copy->getType() == zelk::kTypeLong ? copy->getValueAsLong() : 0;
}

// Parts without a "Copy" attribute are passed over; the attribute is not created, so an item that
// cannot be marked stays that way.
void setCopyMark(zelk::Attributes& attributes, std::int32_t value) {
  if (zelk::Attribute* copy = attributes.lookup("Copy")) copy->setValue(value);
}

void markFunction(mixer::Function& function, std::int32_t value) {
  setCopyMark(function.getAttributes(), value);
  mixer::Parameters& parameters = function.parameters();
  for (std::size_t i = 0; i < parameters.getCount(); ++i)
    setCopyMark(parameters.getAt(i).getAttributes(), value);
}

void markItem(zelk::Attributes& item, mixer::Functions& functions, std::int32_t value,
              const ExcludedFunctions* excluded) {
  // The item's own mark is written whatever the exclusions say; they apply only to functions and
  // parameters.
  setCopyMark(item, value);
  for (std::size_t f = 0; f < functions.getCount(); ++f) {
    mixer::Function& function = functions.getAt(f);
    const std::set<std::string, std::less<>>* parameters = nullptr;
    if (excluded != nullptr) {
      const auto found = excluded->find(function.getName());
      if (found != excluded->end()) {
        // A wholly excluded function is not set to 0 but left as it is, so a mark it already had
        // survives this call.
        if (found->second.empty()) continue;
        parameters = &found->second;
      }
    }
    if (parameters == nullptr) {
      markFunction(function, value);
      continue;
    }
    // The function itself is marked although some of its parameters are not. If "Input" excludes
    // "Gain", then "Input" and "Trim" take the value and "Gain" keeps its old mark.
    setCopyMark(function.getAttributes(), value);
    mixer::Parameters& all = function.parameters();
    for (std::size_t p = 0; p < all.getCount(); ++p) {
      mixer::Parameter& parameter = all.getAt(p);
      if (!parameters->contains(parameter.getName())) setCopyMark(parameter.getAttributes(), value);
    }
  }
}

namespace {

// Null and the empty table have the same effect in markItem: every function is marked in full. The
// empty table is static because its address leaves the function.
const ExcludedFunctions* excludedOf(const std::map<std::string, ExcludedFunctions, std::less<>>& table,
                                    const zelk::Attributes& item) {
  const zelk::Attribute* type = item.lookup("Type");
  if (type == nullptr || type->getType() != zelk::kTypeString) return nullptr;
  static const ExcludedFunctions none;
  const auto found = table.find(plat::narrowLow8(type->getValueAsString()));
  return found != table.end() ? &found->second : &none;
}

}  // namespace

// Without exclusions every part is marked. Clearing relies on this, so that no excluded part keeps
// an old mark.
void markChannel(mixer::Channel& channel, std::int32_t value, const CopyExclusions* exclusions) {
  markItem(channel.getAttributes(), channel.functions(), value,
           exclusions != nullptr ? excludedOf(exclusions->channels, channel.getAttributes()) : nullptr);
}

void markEffect(mixer::Effect& effect, std::int32_t value, const CopyExclusions* exclusions) {
  markItem(effect.getAttributes(), effect.functions(), value,
           exclusions != nullptr ? excludedOf(exclusions->effects, effect.getAttributes()) : nullptr);
}

}  // namespace copypasteclient
