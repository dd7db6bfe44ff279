/*
 * Reads rule elements from XML and builds from them the links that tie attributes together, one
 * set per kind of scope. Each rule is first read once into plain definitions and group specs;
 * then, for each item whose type matches the scope, a link gets its targets, values and conditions
 * and is evaluated. RuleBuilder wraps that per-item step and turns a SkipRule into a traced
 * omission, so one unresolvable rule does not stop the others. Valid and pack rules of channels
 * bypass RuleBuilder and handle their failures themselves. A required XML element missing outside
 * a condition group is not handled here and ends the whole read.
 */
#include "LogicSets.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "zelk/Exception.h"
#include "zelk/Item.h"
#include "zelk/PathPlaceholders.h"
#include "zelk/Plugins.h"
#include "zelk/SearchImpl.h"

namespace logic {

// Lets zelk::InvalidSearchString through, unlike searchItems: searchAll turns it into a SkipRule
// and readResult into an unresolvable definition.
std::vector<zelk::Attribute*> HostEnvironment::searchAttributes(const std::string& path) {
  SearchImpl search(path);
  host_.search(search);
  return search.getResults();
}

// A path the host rejects counts as finding nothing, so callers see an empty list and no
// exception.
std::vector<zelk::GenericItem*> HostEnvironment::searchItems(const std::string& path) {
  ItemSearchImpl<zelk::GenericItem> search(path);
  try {
    host_.search(search);
  } catch (const zelk::InvalidSearchString&) {
    return {};
  }
  return search.getItems();
}

namespace {

// A rule left out for one item; traced once per rule.
struct SkipRule {
  // Completes the traced sentence "the rule '<name>' is left out where ...", so it is worded as a
  // clause.
  std::wstring reason;
};

std::string narrowText(const std::wstring& text) { return plat::narrowLow8(text); }
std::wstring wideText(const std::string& text) { return plat::widenBytes(text); }

// A missing element throws xml::NotFoundException. Only readGroupSpecs catches it in this code;
// from anywhere else it leaves the reader and abandons the rest of the rule file.
std::string childText(const xml::Node& node, const char* path) {
  return node.findNode(std::string(path))->getTextNarrow();
}

std::string substituted(std::string text, const std::string& name, int placeholder) {
  zelk::replacePlaceholder(text, name, placeholder);
  return text;
}

std::wstring substitutedWide(const std::wstring& text, const std::string& name, int placeholder) {
  // Text without a "%" cannot hold a placeholder and is returned as it is, which saves the round
  // trip through UTF-8.
  if (text.find(L'%') == std::wstring::npos) return text;
  return plat::fromUtf8(substituted(plat::toUtf8(text), name, placeholder));
}

template <class Work>
void forEachNode(const xml::Nodes& nodes, Work&& work) {
  for (std::int32_t i = 0; i < nodes.getCount(); ++i)
    work(*nodes.getAt(i));
}

template <class Work>
void forEachNode(const xml::Node& parent, const char* path, Work&& work) {
  forEachNode(*parent.findNodes(std::string(path)), std::forward<Work>(work));
}

// The attributes a search through the host finds; a path naming a plug-in
// that is not loaded leaves the rule out.
std::vector<zelk::Attribute*> searchAll(LogicEnvironment& environment, const std::string& path) {
  try {
    return environment.searchAttributes(path);
  } catch (const zelk::InvalidSearchString&) {
    throw SkipRule{L"'" + wideText(path) + L"' names a plug-in that is not loaded"};
  }
}

// Takes the first hit when a path matches several attributes, and gives up the rule for the
// current item when it matches none.
zelk::Attribute& searchFirst(LogicEnvironment& environment, const std::string& path) {
  const std::vector<zelk::Attribute*> found = searchAll(environment, path);
  if (found.empty()) throw SkipRule{L"'" + wideText(path) + L"' finds no attribute"};
  return *found.front();
}

// The first attribute a path finds within an item; the path's first element
// is the item's name or "*".
zelk::Attribute& searchWithin(zelk::GenericItem& item, const std::string& path) {
  // A rejected path is swallowed below and leaves the result list empty, so both a bad path and a
  // path without a hit end in the same SkipRule.
  SearchImpl search(path);
  try {
    item.search(search);
  } catch (const zelk::InvalidSearchString&) {
  }
  const std::vector<zelk::Attribute*> found = search.getResults();
  if (found.empty()) throw SkipRule{L"'" + wideText(path) + L"' finds nothing in '" + wideText(item.getName()) + L"'"};
  return *found.front();
}

// Serves both as the prefix to test for and, by its length of 15, as the offset at which the
// channel's name starts in a path.
constexpr std::string_view kMixerChannels = "Mixer\\Channels\\";

// The first attribute a path finds, as searchFirst gives it. A search from
// the host enters only the first channel of a name, so a path into a channel
// that is the first of its name ("Mixer\Channels\<name>\...") is searched from
// the channel itself, without walking the host and the mixer's channels to
// it; a name the search would take as a pattern goes through the host.
zelk::Attribute& searchFirstInChannel(LogicEnvironment& environment, zelk::GenericItem& channel, bool firstOfName,
                                      const std::string& path) {
  const std::string& name = channel.getName();
  // For a channel named "Ch 1" this is 15 + 4 = 19, and the character at 19 has to be a backslash.
  // That test keeps a path into "Ch 10" from being taken as one into "Ch 1". The size is compared
  // first, so the index stays within the path.
  const std::size_t nameEnd = kMixerChannels.size() + name.size();
  if (firstOfName && !name.empty() && name.front() != '*' && name.find('\\') == std::string::npos &&
      path.size() > nameEnd && path[nameEnd] == '\\' && std::string_view(path).starts_with(kMixerChannels) &&
      path.compare(kMixerChannels.size(), name.size(), name) == 0) {
    // Cuts the path down to "<name>\...", because a search that starts at an item expects the
    // item's own name as the first element.
    SearchImpl search(path.substr(kMixerChannels.size()));
    try {
      channel.search(search);
    } catch (const zelk::InvalidSearchString&) {
    }
    const std::vector<zelk::Attribute*> found = search.getResults();
    if (!found.empty()) return *found.front();
  }
  // Found nothing, or not a path into the channel: the host's search, and
  // its reason when it finds nothing either.
  return searchFirst(environment, path);
}

// A missing or unreadable "Type" gives an empty string, so such an item matches only a scope whose
// own type text is empty.
std::string typeOf(const zelk::GenericItem& item) {
  try {
    return narrowText(item.getAttributes().find("Type").getValueAsString());
  } catch (const zelk::NotFoundException&) {
    return std::string();
  } catch (const zelk::BadType&) {
    return std::string();
  }
}

// The success or failure part of a rule.
struct ResultDefinition {
  // Unset means that the rule has no such element, while an empty text is a value in its own
  // right. valueFor relies on the difference when it chooses between text and attribute.
  std::optional<std::wstring> text;
  std::string contextType;  // empty: no context
  std::wstring contextText;
  std::uint32_t delay = 0;
  std::string attributePath;             // SuccessAttribute / FailureAttribute
  // Also null when the path was searched and found nothing.
  zelk::Attribute* attribute = nullptr;  // resolved when read (a path without "%")
};

// The common part of every rule.
struct Definition {
  std::string name;
  ResultDefinition success;
  ResultDefinition failure;
  std::optional<std::wstring> unresolvable;  // a read-time path naming a plug-in not loaded
};

// Called for success and failure with the same unresolvable slot; if both paths name an unloaded
// plug-in, the reason of the second call remains.
ResultDefinition readResult(const xml::Node& rule, const char* element, const char* attributeElement,
                            LogicEnvironment& environment, std::optional<std::wstring>& unresolvable) {
  ResultDefinition result;
  if (rule.hasNode(std::string(element))) {
    const std::unique_ptr<xml::Node> node = rule.findNode(std::string(element));
    // Two forms are accepted. With a Value child, that child holds the text and a Context or a
    // Delay may stand beside it; otherwise the element's own text is the value and there is
    // neither context nor delay. When Context and Delay are both present, only Context is read.
    if (node->hasNode(std::string("Value"))) {
      result.text = node->findNode(std::string("Value"))->getText();
      if (node->hasNode(std::string("Context"))) {
        result.contextType = childText(*node, "Context/Type");
        result.contextText = node->findNode(std::string("Context/Value"))->getText();
      } else if (node->hasNode(std::string("Delay"))) {
        result.delay = static_cast<std::uint32_t>(node->findNode(std::string("Delay"))->getValueAsLong());
      }
    } else {
      result.text = node->getText();
    }
  }
  if (rule.hasNode(std::string(attributeElement))) {
    result.attributePath = childText(rule, attributeElement);
    // A path without "%" is the same for all items and is resolved once per rule. One with "%" has
    // to wait for valueFor, which knows the item's name.
    if (result.attributePath.find('%') == std::string::npos) {
      try {
        const std::vector<zelk::Attribute*> found = environment.searchAttributes(result.attributePath);
        // Finding nothing is no error at this point: the attribute stays null and the rule goes
        // on.
        if (!found.empty()) result.attribute = found.front();
      } catch (const zelk::InvalidSearchString&) {
        // The exception is turned into a stored reason because the rule's remaining parts still
        // have to be read; RuleBuilder later refuses the rule for all items.
        unresolvable = L"'" + wideText(result.attributePath) + L"' names a plug-in that is not loaded";
      }
    }
  }
  return result;
}

Definition readDefinition(const xml::Node& rule, LogicEnvironment& environment) {
  Definition d;
  d.name = childText(rule, "Name");
  d.success = readResult(rule, "Success", "SuccessAttribute", environment, d.unresolvable);
  d.failure = readResult(rule, "Failure", "FailureAttribute", environment, d.unresolvable);
  return d;
}

// How a scope turns a result into a value for one item.
struct ValueRules {
  // Callers fill this struct by position, so a new field or another order changes the braces in
  // every scope.
  bool resolveItems = false;  // item paths in text values (static, bay and channel scopes)
  bool withContext = false;   // contexts of text values (strip scopes)
  bool withDelay = true;      // delays (all but the channel scope)
  std::string itemName;       // for a SuccessAttribute path with "%"
  // Negative means that no name is substituted. Static and bay rules pass -1, so their result
  // paths containing "%" stay without a source.
  int placeholder = -1;
};

// Text wins over an attribute path when a rule gives both. With neither, the default ValueSpec is
// returned. Looking up a "%" path may throw SkipRule, so calls made for an item belong inside
// RuleBuilder::build.
ValueSpec valueFor(const ResultDefinition& result, const ValueRules& rules, LogicEnvironment& environment) {
  ValueSpec described;
  if (result.text) {
    described.text = *result.text;
    described.resolveItems = rules.resolveItems;
    if (rules.withContext && !result.contextType.empty()) {
      described.kind = ValueSpec::Kind::kTextWithContext;
      described.contextType = result.contextType;
      described.contextText = result.contextText;
    } else {
      described.kind = ValueSpec::Kind::kText;
    }
    return described;
  }
  // The kind becomes kSource as soon as a path was given, even if no attribute is found for it
  // below, so users of the source pointer have to allow for null.
  if (result.attributePath.empty()) return described;
  described.kind = ValueSpec::Kind::kSource;
  if (result.attribute != nullptr) {
    described.source = result.attribute;
  } else if (result.attributePath.find('%') != std::string::npos && rules.placeholder >= 0) {
    // Resolved anew for each item: with the item's name filled in, the same path leads to a
    // different attribute.
    described.source = &searchFirst(environment, substituted(result.attributePath, rules.itemName, rules.placeholder));
  }
  return described;
}

void giveValues(LogicLink& link, const Definition& d, const ValueRules& rules, LogicEnvironment& environment) {
  link.setSuccess(valueFor(d.success, rules, environment));
  link.setFailure(valueFor(d.failure, rules, environment));
  // Where delays are off, the setters are not called and the link keeps the delays it was
  // constructed with.
  if (rules.withDelay) {
    link.setSuccessDelay(d.success.delay);
    link.setFailureDelay(d.failure.delay);
  }
}

// One condition element as read, before any item is known.
struct ConditionSpec {
  std::string element;
  Operator op = Operator::kEqual;
  std::wstring value;
  bool hasContext = false;
  std::string contextType;
  std::wstring contextText;
  bool useAsTrigger = false;
  // Which keys exist depends on the element name, as readFields decides. field throws
  // std::out_of_range for a key that was not read, so test with has where an element comes in two
  // forms.
  std::map<std::string, std::string> fields;  // the element's path texts by child path

  const std::string& field(const char* name) const { return fields.at(name); }
  bool has(const char* name) const { return fields.count(name) > 0; }
};

using GroupSpecs = std::vector<std::vector<ConditionSpec>>;

// The path children a condition element needs, by its name: a missing one
// throws xml::NotFoundException.
void readFields(const xml::Node& condition, ConditionSpec& described) {
  // The child path is also the key, so a lookup has to spell it exactly as it is written here.
  auto read = [&](const char* path) { described.fields[path] = childText(condition, path); };
  if (described.element == "ChannelCondition") {
    for (const char* path : {"MixerParameter/Function", "MixerParameter/Parameter", "MixerParameter/Attribute"})
      read(path);
  } else if (described.element == "StripCondition") {
    // The key that gets stored records which form the rule used. readStrips later tests for
    // "StripParameter/AttributePath" to decide between a search within the strip and one through
    // the host.
    read(condition.hasNode(std::string("StripParameter")) ? "StripParameter/AttributePath" : "AttributePath");
  } else {
    read("Attribute");
  }
}

// Reads the group elements of one name once per rule: one group each, the
// conditions of the given element names in document order. A missing
// element ends its group; the conditions read so far stay.
GroupSpecs readGroupSpecs(const xml::Node& rule, const std::string& groupElement,
                          std::initializer_list<const char*> elements) {
  GroupSpecs groups;
  forEachNode(*rule.findNodes(groupElement), [&](const xml::Node& groupNode) {
    // The group is added before its conditions are read, so an element that yields no condition
    // still counts as a group. A rule with such an element therefore does not fall back to
    // triggering on its source.
    std::vector<ConditionSpec>& group = groups.emplace_back();
    try {
      const std::unique_ptr<xml::Nodes> children = groupNode.getChildNodes();
      forEachNode(*children, [&](const xml::Node& condition) {
        ConditionSpec described;
        described.element = condition.getNameNarrow();
        bool known = false;
        for (const char* element : elements)
          known = known || described.element == element;
        // A child with another name is passed over without ending the group.
        if (!known) return;
        described.op = operatorFromText(childText(condition, "Operation"));
        described.value = condition.findNode(std::string("Value"))->getText();
        // Contexts are honoured for these two condition elements only; on the others a Context
        // child is ignored.
        described.hasContext = (described.element == "Condition" || described.element == "VirtualBayCondition") &&
                               condition.hasNode(std::string("Context"));
        if (described.hasContext) {
          described.contextType = childText(condition, "Context/Type");
          described.contextText = condition.findNode(std::string("Context/Value"))->getText();
        }
        described.useAsTrigger = condition.hasNode(std::string("UseAsTrigger"));
        readFields(condition, described);
        // Stored only after all parts were read, so a half-read condition does not reach a group.
        // If the third of four conditions lacks its Value, the group keeps the first two and the
        // fourth is not read either.
        group.push_back(std::move(described));
      });
    } catch (const xml::NotFoundException&) {
      // The rest of this group is left out.
    }
  });
  return groups;
}

// Finds the attributes of one condition for one item.
using ConditionLookup = std::function<std::vector<zelk::Attribute*>(const ConditionSpec& condition)>;

// Gives the link the groups for one item; with channelName, "%channel%" in
// the value texts stands for it.
void buildGroups(LogicLink& link, const GroupSpecs& groups, const ConditionLookup& lookup,
                 const std::string& channelName = {}) {
  // Makes one link group per spec group, in the same order, even when the lookups add no condition
  // to it. Exceptions from lookup pass through and leave the link half built, so the caller has to
  // drop it or stop the start.
  for (const std::vector<ConditionSpec>& specs : groups) {
    const std::size_t group = link.newGroup();
    for (const ConditionSpec& described : specs) {
      const std::wstring value = channelName.empty()
                                     ? described.value
                                     : substitutedWide(described.value, channelName, zelk::kPlaceholderChannel);
      // One spec can become several conditions: a path matching three attributes adds three to the
      // same group, all with the same operator and value.
      for (zelk::Attribute* attribute : lookup(described)) {
        // Made anew for each attribute, because addCondition takes ownership of the filter.
        std::unique_ptr<ContextFilter> filter;
        if (described.hasContext)
          filter = std::make_unique<ContextFilter>(described.contextType, described.contextText);
        link.addCondition(group, *attribute, std::move(filter), described.op, value, described.useAsTrigger);
      }
    }
  }
}

// Builds one link for one item, or none: a SkipRule leaves the rule out for
// the item and traces it once per rule.
class RuleBuilder {
 public:
  // Keeps a reference, so the definition has to outlive the builder. One builder serves all items
  // of a rule, which is what limits the trace to one line.
  explicit RuleBuilder(const Definition& d) : definition_(d) {}

  // Returns null when the rule is left out for the item. Besides SkipRule it absorbs
  // zelk::NotFoundException, which the direct find calls on channels throw; other exceptions pass
  // through.
  template <class Build>
  std::unique_ptr<LogicLink> build(Build&& build) {
    // Settled before any item is tried, because a result path without "%" fails in the same way
    // for all of them.
    if (definition_.unresolvable) {
      skipped(*definition_.unresolvable);
      return nullptr;
    }
    try {
      std::unique_ptr<LogicLink> link = build();
      // Runs only on a finished link, so targets, values and conditions are all set before the
      // first evaluation.
      if (link) link->evaluate();
      return link;
    } catch (const SkipRule& skip) {
      skipped(skip.reason);
    } catch (const zelk::NotFoundException& missing) {
      skipped(L"not found: " + missing.getMessage());
    }
    return nullptr;
  }

 private:
  void skipped(const std::wstring& reason) {
    // Later items may fail for other reasons; only the first reason is traced.
    if (traced_) return;
    traced_ = true;
    traceLogic(L"the rule '" + wideText(definition_.name) + L"' is left out where " + reason);
  }

  const Definition& definition_;
  bool traced_ = false;
};

// A path that matches nothing just adds no target, so the count has to be checked once all target
// elements were handled.
void requireTarget(const LogicLink& link) {
  if (link.targetCount() == 0) throw SkipRule{L"its targets resolve to nothing"};
}

// Used for rules without conditions: the source attribute itself becomes the trigger, in a group
// of its own. A null source, from a path that found nothing, adds no group.
void triggerOnSource(LogicLink& link, zelk::Attribute* source) {
  if (source == nullptr) return;
  link.addTrigger(link.newGroup(), *source);
}

// May return an empty list, which adds no condition; only a path naming an unloaded plug-in gives
// the rule up.
std::vector<zelk::Attribute*> globalLookup(LogicEnvironment& environment, const ConditionSpec& condition) {
  return searchAll(environment, condition.field("Attribute"));
}

// Callers that collect differing item classes in one list name the base type explicitly, as
// readStrips does with zelk::GenericItem.
template <class Item>
void appendIf(std::vector<Item*>& items, Item& item, const std::string& type) {
  if (typeOf(item) == type) items.push_back(&item);
}

}  // namespace

// --- Static rules --------------------------------------------------------------------------------------------------

Links LogicReader::readStatic(const xml::Nodes& rules) {
  // Static rules belong to no item: paths are searched through the host as written, and each rule
  // gives at most one link.
  Links links;
  forEachNode(rules, [&](const xml::Node& rule) {
    const Definition d = readDefinition(rule, environment_);
    RuleBuilder builder(d);
    std::unique_ptr<LogicLink> link = builder.build([&] {
      auto link = std::make_unique<LogicLink>(environment_);
      forEachNode(rule, "Target", [&](const xml::Node& target) {
        for (zelk::Attribute* attribute : searchAll(environment_, target.getTextNarrow()))
          link->addPlainTarget(*attribute);
      });
      // True when no Target element found an attribute, so that the link's first target, if it
      // gets one, is an indirect one.
      const bool firstIndirect = link->targetCount() == 0;
      forEachNode(rule, "TargetAttribute", [&](const xml::Node& target) {
        for (zelk::Attribute* attribute : searchAll(environment_, target.getTextNarrow()))
          link->addTarget(std::make_unique<IndirectTarget>(*attribute, environment_));
      });
      requireTarget(*link);
      // The rule is refused only if indirect targets are all it has. With one plain target
      // present, a text value is accepted and the indirect targets may stand beside it.
      if (firstIndirect && (d.success.text || d.failure.text))
        throw SkipRule{L"an indirect target would take a value text (only SuccessAttribute and FailureAttribute)"};
      giveValues(*link, d, ValueRules{true, false, true, {}, -1}, environment_);
      const GroupSpecs groups = readGroupSpecs(rule, "Conditions", {"Condition"});
      buildGroups(*link, groups, [&](const ConditionSpec& c) { return globalLookup(environment_, c); });
      // Only a success attribute can be the trigger here. A rule with a success text and no groups
      // gets no trigger and is evaluated just once, by the builder.
      if (groups.empty()) triggerOnSource(*link, d.success.attribute);
      return link;
    });
    if (link) links.push_back(std::move(link));
  });
  return links;
}

// --- Virtual bays --------------------------------------------------------------------------------------------------

Links LogicReader::readVirtualBays(const xml::Nodes& scopes) {
  Links links;
  // Without a desk the bay list stays empty: the rules are still read, so a missing required
  // element is still reported, but no link is made.
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host_);
  forEachNode(scopes, [&](const xml::Node& scope) {
    const std::string type = childText(scope, "Type");
    std::vector<zelk::GenericItem*> bays;
    if (desk != nullptr)
      for (std::size_t i = 0; i < desk->bays().getCount(); ++i) {
        virtualdesk::Bay& bay = desk->bays().getAt(i);
        try {
          // Bays carry their type in "Bay Type" and not in "Type", so typeOf does not fit here. A
          // bay without that attribute is left out of the scope.
          if (narrowText(bay.getAttributes().find("Bay Type").getValueAsString()) == type) bays.push_back(&bay);
        } catch (const zelk::NotFoundException&) {
        }
      }
    forEachNode(scope, "VirtualBayLogicMappings/VirtualBayLogicMapping", [&](const xml::Node& rule) {
      const Definition d = readDefinition(rule, environment_);
      // Paths and condition groups are read from the XML once per rule and then reused for each
      // bay.
      std::vector<std::string> targets;
      forEachNode(rule, "Target", [&](const xml::Node& target) { targets.push_back(target.getTextNarrow()); });
      const GroupSpecs groups = readGroupSpecs(rule, "VirtualBayConditions", {"Condition", "VirtualBayCondition"});
      RuleBuilder builder(d);
      for (zelk::GenericItem* bay : bays) {
        std::unique_ptr<LogicLink> link = builder.build([&] {
          auto link = std::make_unique<LogicLink>(environment_);
          for (const std::string& target : targets) {
            // Target paths in the file are relative to the bay, while a search from an item
            // expects the item's name first: target "X" in bay "B" is searched as "B\X".
            SearchImpl search(bay->getName() + "\\" + target);
            try {
              bay->search(search);
            } catch (const zelk::InvalidSearchString&) {
            }
            for (zelk::Attribute* attribute : search.getResults())
              link->addPlainTarget(*attribute);
          }
          // One resolved target is enough. Targets that this bay lacks are dropped silently, and
          // only a bay with none of them is left out.
          requireTarget(*link);
          giveValues(*link, d, ValueRules{true, false, true, {}, -1}, environment_);
          buildGroups(*link, groups, [&](const ConditionSpec& c) {
            // A VirtualBayCondition looks inside the current bay and gives up the rule for that
            // bay if the attribute is missing; a plain Condition is searched through the host and
            // is the same for all bays.
            if (c.element == "VirtualBayCondition")
              return std::vector<zelk::Attribute*>{&searchWithin(*bay, bay->getName() + "\\" + c.field("Attribute"))};
            return globalLookup(environment_, c);
          });
          if (groups.empty()) triggerOnSource(*link, d.success.attribute);
          return link;
        });
        if (link) links.push_back(std::move(link));
      }
    });
  });
  return links;
}

// --- Channels ------------------------------------------------------------------------------------------------------

namespace {

// Functions\F\Parameters\P\Attributes\A of the channel; an empty parameter
// names the function's own attribute, an empty function the channel's own.
zelk::Attribute& channelAttribute(mixer::Channel& channel, const std::string& function, const std::string& parameter,
                                  const std::string& attribute) {
  // Each find throws zelk::NotFoundException when its name is missing. With ("F", "P", "A") the
  // search goes function, parameter, attribute; with ("F", "", "A") it stops at the function.
  if (function.empty()) return channel.getAttributes().find(attribute);
  mixer::Function& f = channel.functions().find(function);
  if (parameter.empty()) return f.getAttributes().find(attribute);
  return f.parameters().find(parameter).getAttributes().find(attribute);
}

// A ChannelCondition's attribute of the channel; any other condition's
// through the host.
std::vector<zelk::Attribute*> channelLookup(LogicEnvironment& environment, mixer::Channel& channel,
                                            const ConditionSpec& c) {
  if (c.element != "ChannelCondition") return globalLookup(environment, c);
  return {&channelAttribute(channel, c.field("MixerParameter/Function"), c.field("MixerParameter/Parameter"),
                            c.field("MixerParameter/Attribute"))};
}

}  // namespace

// Three kinds of rules are read per scope into three lists of one set. They differ in how they
// fail: a logic rule is left out for the channel, a valid rule stops the start, and a pack rule
// goes on with empty fields.
std::unique_ptr<ChannelLogicLinks> LogicReader::readChannels(const xml::Nodes& scopes) {
  auto set = std::make_unique<ChannelLogicLinks>();
  mixer::Mixer* mixer = mixer::findMixer(host_);
  forEachNode(scopes, [&](const xml::Node& scope) {
    const std::string type = childText(scope, "Type");
    std::vector<mixer::Channel*> channels;
    // Without a mixer the channel list stays empty, which also keeps the later use of mixer in the
    // pack rules from being reached.
    if (mixer != nullptr)
      for (std::size_t i = 0; i < mixer->channels().getCount(); ++i)
        appendIf(channels, mixer->channels().getAt(i), type);

    forEachNode(scope, "ChannelLogicMappings/ChannelLogicMapping", [&](const xml::Node& rule) {
      const Definition d = readDefinition(rule, environment_);
      enum class TargetKind { kMixerParameter, kDynamic, kPath } kind = TargetKind::kPath;
      std::string function, parameter, attribute, path, replaceString, targetPath;
      // The first form present decides: MixerParameter, then DynamicAttributePath, and otherwise
      // AttributePath, which is then required.
      if (rule.hasNode(std::string("MixerParameter"))) {
        kind = TargetKind::kMixerParameter;
        function = childText(rule, "MixerParameter/Function");
        parameter = childText(rule, "MixerParameter/Parameter");
        // Optional. Without it the name stays empty and is passed on as such to channelAttribute.
        if (rule.hasNode(std::string("MixerParameter/Attribute")))
          attribute = childText(rule, "MixerParameter/Attribute");
      } else if (rule.hasNode(std::string("DynamicAttributePath"))) {
        kind = TargetKind::kDynamic;
        replaceString = childText(rule, "DynamicAttributePath/ReplaceStringAttribute");
        targetPath = childText(rule, "DynamicAttributePath/TargetPath");
      } else {
        path = childText(rule, "AttributePath");
      }
      // Both elements feed the same link, ChannelConditions first. ChannelConditions takes both
      // condition names, Conditions only the plain one.
      const GroupSpecs channelGroups = readGroupSpecs(rule, "ChannelConditions", {"ChannelCondition", "Condition"});
      const GroupSpecs groups = readGroupSpecs(rule, "Conditions", {"Condition"});
      RuleBuilder builder(d);
      for (mixer::Channel* channel : channels) {
        std::unique_ptr<LogicLink> link = builder.build([&] {
          auto link = std::make_unique<LogicLink>(environment_);
          switch (kind) {
            case TargetKind::kMixerParameter:
              link->addPlainTarget(channelAttribute(*channel, function, parameter, attribute));
              break;
            case TargetKind::kDynamic:
              // The attribute that supplies the replacement string is found within this channel
              // now; the target path is handed over with its placeholder unfilled, together with
              // the environment.
              link->addTarget(std::make_unique<DynamicTarget>(
                  searchWithin(*channel, channel->getName() + "\\" + replaceString), targetPath, environment_));
              break;
            case TargetKind::kPath:
              link->addPlainTarget(
                  searchFirst(environment_, substituted(path, channel->getName(), zelk::kPlaceholderChannel)));
              break;
          }
          // Delays are off for channel rules: a Delay in the file is read but not given to the
          // link.
          ValueRules rules{true, false, false, channel->getName(), zelk::kPlaceholderChannel};
          giveValues(*link, d, rules, environment_);
          const ConditionLookup lookup = [&](const ConditionSpec& c) {
            return channelLookup(environment_, *channel, c);
          };
          buildGroups(*link, channelGroups, lookup, channel->getName());
          buildGroups(*link, groups, lookup, channel->getName());
          // Counts the link's groups because they may come from either of the two lists; a group
          // without conditions counts too.
          if (link->groupCount() == 0) {
            // Asked for again because d.success.attribute is null for a path with "%": valueFor
            // fills in this channel's name, so each link triggers on its own channel's source.
            const ValueSpec source = valueFor(d.success, rules, environment_);
            if (source.kind == ValueSpec::Kind::kSource) triggerOnSource(*link, source.source);
          }
          return link;
        });
        if (link) set->logicLinks.push_back(std::move(link));
      }
    });

    forEachNode(scope, "ValidMappings/ValidMapping", [&](const xml::Node& rule) {
      const std::string name = childText(rule, "Name");
      const std::string function = childText(rule, "MixerParameter/Function");
      const std::string parameter = childText(rule, "MixerParameter/Parameter");
      const GroupSpecs groups = readGroupSpecs(rule, "ChannelConditions", {"ChannelCondition"});
      // RuleBuilder is not used here: a missing condition attribute has to stop the start instead
      // of leaving the rule out, and a missing target has to leave the link in place.
      for (mixer::Channel* channel : channels) {
        auto link = std::make_unique<LogicLink>(environment_);
        try {
          // Throws before the two values are set when the parameter has no "Valid", so such a link
          // ends up with neither target nor values and is stored all the same.
          link->addPlainTarget(channelAttribute(*channel, function, parameter, "Valid"));
          link->setSuccess(ValueSpec{ValueSpec::Kind::kText, L"1", {}, {}, nullptr, false});
          link->setFailure(ValueSpec{ValueSpec::Kind::kText, L"0", {}, {}, nullptr, false});
        } catch (const zelk::NotFoundException&) {
          // No "Valid" to write: the link keeps its conditions and writes nothing.
        }
        try {
          buildGroups(
              *link, groups, [&](const ConditionSpec& c) { return channelLookup(environment_, *channel, c); },
              channel->getName());
        } catch (const zelk::NotFoundException& missing) {
          // Names rule and channel, which are known only here; LogicRules::start adds the file.
          throw LogicStartError("the valid rule '" + name + "' names what channel '" + channel->getName() +
                                "' lacks: " + plat::toUtf8(missing.getMessage()));
        } catch (const SkipRule& skip) {
          throw LogicStartError("the valid rule '" + name + "': " + plat::toUtf8(skip.reason));
        }
        link->evaluate();
        set->validLinks.push_back(std::move(link));
      }
    });

    forEachNode(scope, "PackMappings/PackMapping", [&](const xml::Node& rule) {
      const std::string name = childText(rule, "Name");
      const std::int32_t bits = rule.findNode(std::string("BitsPerValue"))->getValueAsLong();
      const std::unique_ptr<xml::Nodes> sources = rule.findNode(std::string("SourceAttributes"))->getChildNodes();
      const std::string target = childText(rule, "TargetAttribute");
      // All fields have to fit into 32 bits: four sources of 8 bits give 32 and pass, five give 40
      // and are refused. The product is formed in 64 bits, so a huge BitsPerValue cannot wrap
      // round to a small number and slip through.
      if (bits < 1 || static_cast<std::int64_t>(bits) * sources->getCount() > 32) {
        traceLogic(L"the pack rule '" + wideText(name) + L"' is refused: its fields go beyond bit 31");
        return;
      }
      bool traced = false;
      auto trace = [&](const std::wstring& reason) {
        // std::exchange returns the old flag and sets it, so a rule traces one reason at most,
        // across fields, targets and channels.
        if (!std::exchange(traced, true)) traceLogic(L"the pack rule '" + wideText(name) + L"': " + reason);
      };
      // The fields' paths are read once; each channel substitutes its name.
      std::vector<std::string> sourcePaths;
      forEachNode(*sources, [&](const xml::Node& source) { sourcePaths.push_back(source.getTextNarrow()); });
      for (mixer::Channel* channel : channels) {
        // Names may repeat among channels. Only the channel that the lookup by name returns may
        // use the direct search; for the others, the host's search would lead into that first
        // channel, and the result has to stay the same.
        const bool firstOfName = mixer->channels().lookup(channel->getName()) == channel;
        std::vector<zelk::Attribute*> attributes;
        for (const std::string& sourcePath : sourcePaths) {
          const std::string path = substituted(sourcePath, channel->getName(), zelk::kPlaceholderChannel);
          try {
            attributes.push_back(&searchFirstInChannel(environment_, *channel, firstOfName, path));
          } catch (const SkipRule& skip) {
            trace(L"a field is skipped where " + skip.reason);
            // The null keeps the place. Without it, the later sources would move up one position
            // and be packed as the wrong fields.
            attributes.push_back(nullptr);
          }
        }
        try {
          // Unlike a missing field, a missing target leaves out the whole link for this channel.
          zelk::Attribute& packed = searchFirstInChannel(
              environment_, *channel, firstOfName, substituted(target, channel->getName(), zelk::kPlaceholderChannel));
          // The sources keep the order of the file, with nulls where a field was not found; the
          // vector is moved because the next channel builds its own.
          auto link = std::make_unique<PackLink>(static_cast<std::uint32_t>(bits), std::move(attributes), packed);
          // Packs once right away, so the target holds the current fields before the link is
          // stored.
          link->packAll();
          set->packLinks.push_back(std::move(link));
        } catch (const SkipRule& skip) {
          trace(L"left out where " + skip.reason);
        }
      }
    });
  });
  return set;
}

// --- Strips, effects, physical strips ------------------------------------------------------------------------------

std::unique_ptr<StripLogicLinks> LogicReader::readStrips(const xml::Nodes& scopes, StripScope scope) {
  // Allocated on the heap, so the registry that is handed to group targets below keeps its address
  // when the set is returned.
  auto set = std::make_unique<StripLogicLinks>();
  set->groupTargets = scope == StripScope::kPhysicalStrips;
  // Physical strips share the placeholder and the rule elements of virtual strips; only effects
  // have their own.
  const int placeholder = scope == StripScope::kEffects ? zelk::kPlaceholderEffect : zelk::kPlaceholderVirtualStrip;
  const char* rules =
      scope == StripScope::kEffects ? "EffectLogicMappings/EffectLogicMapping" : "StripLogicMappings/StripLogicMapping";
  // Both desks are looked up for all scopes, but only the one matching the scope is used. If that
  // one is absent, no items are collected and no links result.
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host_);
  physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host_);

  forEachNode(scopes, [&](const xml::Node& scopeNode) {
    const std::string type = childText(scopeNode, "Type");
    std::vector<zelk::GenericItem*> items;
    if (scope == StripScope::kVirtualStrips && desk != nullptr)
      for (std::size_t i = 0; i < desk->strips().getCount(); ++i)
        appendIf<zelk::GenericItem>(items, desk->strips().getAt(i), type);
    if (scope == StripScope::kEffects && desk != nullptr)
      for (std::size_t i = 0; i < desk->effects().getCount(); ++i)
        appendIf<zelk::GenericItem>(items, desk->effects().getAt(i), type);
    // Physical strips hang below their bays, so the strips of all bays are gathered into one list,
    // bay by bay.
    if (scope == StripScope::kPhysicalStrips && physical != nullptr)
      for (std::size_t b = 0; b < physical->bays().getCount(); ++b) {
        physicaldesk::Strips& strips = physical->bays().getAt(b).strips();
        for (std::size_t i = 0; i < strips.getCount(); ++i)
          appendIf<zelk::GenericItem>(items, strips.getAt(i), type);
      }

    forEachNode(scopeNode, rules, [&](const xml::Node& rule) {
      const Definition d = readDefinition(rule, environment_);
      // StripParameter means that the path is searched within the strip or effect itself. It is
      // used as written, so it has to start with the item's name or "*".
      const bool withinItem = rule.hasNode(std::string("StripParameter"));
      const std::string path = childText(rule, withinItem ? "StripParameter/AttributePath" : "AttributePath");
      // Only the exact text "Group" switches this on; an absent element or another text means
      // plain targets.
      const bool groupMode = rule.hasNode(std::string("GroupMode")) && childText(rule, "GroupMode") == "Group";
      const GroupSpecs groups = readGroupSpecs(rule, "StripConditions", {"StripCondition"});
      RuleBuilder builder(d);
      for (zelk::GenericItem* item : items) {
        std::unique_ptr<LogicLink> link = builder.build([&] {
          auto link = std::make_unique<LogicLink>(environment_);
          zelk::Attribute& target =
              withinItem
                  ? searchWithin(*item, path)
                  : searchFirst(environment_, substituted(path, item->getName(), zelk::kPlaceholderVirtualStrip));
          // Group mode takes effect for physical strips only. All group targets of the set share
          // one registry; in the other scopes the same element still gives a plain target.
          if (groupMode && set->groupTargets)
            link->addGroupTarget(target, set->registry);
          else
            link->addPlainTarget(target);
          // Strip scopes differ from the rest in two ways: contexts of text values are passed on,
          // and item paths in texts are not resolved.
          ValueRules values{false, true, true, item->getName(), placeholder};
          giveValues(*link, d, values, environment_);
          buildGroups(*link, groups, [&](const ConditionSpec& c) {
            // Follows the form that readFields stored: a path under StripParameter is searched in
            // this item, a bare AttributePath through the host with the item's name filled in.
            // Either gives exactly one attribute or leaves the rule out for the item.
            if (c.has("StripParameter/AttributePath"))
              return std::vector<zelk::Attribute*>{&searchWithin(*item, c.field("StripParameter/AttributePath"))};
            return std::vector<zelk::Attribute*>{
                &searchFirst(environment_, substituted(c.field("AttributePath"), item->getName(), placeholder))};
          });
          if (link->groupCount() == 0) {
            // As with channels, the source is resolved for this item. A success text gives no
            // trigger, so a rule without groups then has only the evaluation made by the builder.
            const ValueSpec source = valueFor(d.success, values, environment_);
            if (source.kind == ValueSpec::Kind::kSource) triggerOnSource(*link, source.source);
          }
          return link;
        });
        if (link) set->links.push_back(std::move(link));
      }
    });
  });
  return set;
}

}  // namespace logic
