/*
 * Creates the patch points of the mixer's channels, effects and system modules as two XML files
 * describe them. start reads the files first and then walks the mixer, because the build methods
 * only look up what the reading stored. One set of maps leads from a mixer item and its parameters
 * to a patch type name; that name then keys the definition, the selections and the selection
 * control. Each finished point is handed to the collection of its patch type. A missing item ends
 * the work on the channel, effect or module concerned, and the walk goes on with the next.
 */
#include "ConsolePatchSet.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "PatchPointTypesImpl.h"
#include "PatchTrace.h"
#include "SourcePatchPoint.h"
#include "TargetPatchPoint.h"
#include "mixer/Mixer.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Plugins.h"

namespace patch {

namespace consolepatches {

// A missing child throws xml::NotFoundException, so an element read this way is mandatory;
// readFiles catches the exception and gives up the rest of that file.
std::string textOf(const xml::Node& node, const char* name) {
  return node.findNode(std::string(name))->getTextNarrow();
}

zelk::Attribute& attributeOf(zelk::GenericItem& item, const char* name) { return item.getAttributes().find(name); }
// Gives null for a missing attribute, where attributeOf throws and thereby ends the item being
// built.
zelk::Attribute* optionalAttribute(zelk::GenericItem& item, const char* name) {
  return item.getAttributes().lookup(name);
}

std::string upperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Fills type, then function, then parameter name to patch type. Two owners with the same "Type"
// are merged into one function map, since the lookups create an entry only when there is none.
void readFunctions(const xml::Node& owner, std::map<std::string, ConsolePatchSet::FunctionMap>& types) {
  ConsolePatchSet::FunctionMap& functions = types[textOf(owner, "Type")];
  auto functionNodes = owner.findNodes(std::string("Functions/Function"));
  for (std::int32_t f = 0; f < functionNodes->getCount(); ++f) {
    auto functionNode = functionNodes->getAt(f);
    FunctionPatches& patches = functions[textOf(*functionNode, "Name")];
    auto patchNodes = functionNode->findNodes(std::string("Patches/Patch"));
    for (std::int32_t p = 0; p < patchNodes->getCount(); ++p) {
      auto patchNode = patchNodes->getAt(p);
      const std::string name = textOf(*patchNode, "Name");
      const std::string type = textOf(*patchNode, "Type");
      // A parameter listed twice in a function keeps the patch type read first.
      patches.patches.emplace(name, type);
    }
    auto groups = functionNode->findNodes(std::string("Patches/Group"));
    // Only the first group of a function is read; names in further groups have no effect.
    if (groups->getCount() > 0) {
      auto names = groups->getAt(0)->findNodes(std::string("Name"));
      for (std::int32_t n = 0; n < names->getCount(); ++n) {
        patches.group.push_back(names->getAt(n)->getTextNarrow());
      }
    }
  }
}

// The points of one function that share a group, in the order they were made.
void joinGroup(std::vector<PatchPoint*>& group, PatchPoint& point) {
  // Links the new point both ways with each earlier one, so after three calls every point has the
  // other two as members. It enters the list after the loop and so never becomes its own member.
  for (PatchPoint* member : group) {
    member->addGroupMember(&point);
    point.addGroupMember(member);
  }
  group.push_back(&point);
}

bool inGroup(const FunctionPatches& patches, const std::string& name) {
  return std::find(patches.group.begin(), patches.group.end(), name) != patches.group.end();
}

// The connected-info attributes a point binds; internal patch parameters
// carry only "AudioValue".
struct ParameterLinks {
  zelk::Attribute* audioValue;
  zelk::Attribute* label;
  zelk::Attribute* typeName;
  zelk::Attribute* deviceName;
};

ParameterLinks linksOf(zelk::GenericItem& parameter) {
  // "AudioValue" is required and throws when absent; the other three may be null and are passed on
  // to the bind calls that way.
  return {&attributeOf(parameter, "AudioValue"), optionalAttribute(parameter, "Connected Label"),
          optionalAttribute(parameter, "Connected Type Name"), optionalAttribute(parameter, "Connected Device Name")};
}

// Every parameter of the functions that the map lists, in index order, with
// its function's entry, parameters, type name and the function's group.
template <class Visit>
void forEachListedParameter(mixer::Functions& functions, const ConsolePatchSet::FunctionMap& listed, Visit&& visit) {
  for (std::size_t f = 0; f < functions.getCount(); ++f) {
    mixer::Function& function = functions.getAt(f);
    const auto found = listed.find(function.getName());
    if (found == listed.end()) {
      continue;
    }
    // The list is new for each function, so points of different functions never share a group. It
    // holds plain pointers and lasts only for this function's walk.
    std::vector<PatchPoint*> group;
    mixer::Parameters& parameters = function.parameters();
    for (std::size_t p = 0; p < parameters.getCount(); ++p) {
      mixer::Parameter& parameter = parameters.getAt(p);
      const auto typed = found->second.patches.find(parameter.getName());
      // A parameter that is not listed is passed over, and the mixer's order, not the file's,
      // decides the order of the points.
      if (typed != found->second.patches.end()) {
        visit(found->second, parameters, parameter, typed->second, group);
      }
    }
  }
}

}  // namespace consolepatches

void ConsolePatchSet::start(zelk::Plugins& host, PatchPointTypes& types) {
  // Without the XML service the maps stay unfilled, and the walk below then finds no listed
  // parameter.
  if (xml::Xml* service = xml::findXml(host)) {
    readFiles(*service, host.getValue(L"MainDirectory") + L"\\system\\patch\\", types);
  }
  mixer::Mixer* mixer = mixer::findMixer(host);
  if (mixer == nullptr) {
    return;
  }
  // Kept for mixerChannel, which throws as long as no mixer channels are known.
  channels_ = &mixer->channels();
  for (std::size_t i = 0; i < channels_->getCount(); ++i) {
    buildChannel(channels_->getAt(i), types);
  }
  for (std::size_t i = 0; i < mixer->effects().getCount(); ++i) {
    buildEffect(mixer->effects().getAt(i), types);
  }
  for (std::size_t i = 0; i < mixer->systemModules().getCount(); ++i) {
    buildSystemModule(mixer->systemModules().getAt(i), types);
  }
}

// Each file has its own try block, so a gap in the first does not keep the second from being read.
// The load calls stand outside them, so an exception from loading passes on to the caller of
// start.
void ConsolePatchSet::readFiles(xml::Xml& service, const std::wstring& folder, PatchPointTypes& types) {
  auto definitions = service.createDocument();
  definitions->load(folder + L"ConsolePatch.xml");
  try {
    readConsolePatch(*definitions->findNode(std::wstring(L"Patches")), types);
  } catch (const xml::NotFoundException&) {
    // What was read before the gap stays.
  }
  auto patches = service.createDocument();
  patches->load(folder + L"ConsolePatches.xml");
  try {
    readConsolePatches(*patches->findNode(std::wstring(L"Console")));
  } catch (const xml::NotFoundException&) {
  }
}

void ConsolePatchSet::readConsolePatch(const xml::Node& root, PatchPointTypes& types) {
  using consolepatches::textOf;
  auto patchNodes = root.findNodes(std::string("Patch"));
  for (std::int32_t i = 0; i < patchNodes->getCount(); ++i) {
    auto node = patchNodes->getAt(i);
    const std::string name = textOf(*node, "Name");
    // A name that occurs twice shares one definition: the later texts replace the earlier ones,
    // controls and exclusive connections add up, the selections are replaced, and the first
    // selection control stays.
    PatchDefinition& definition = definitions_[name];
    definition.label = textOf(*node, "Label");
    definition.direction = textOf(*node, "Direction");
    definition.patchName = textOf(*node, "PatchName");
    // The trigger is optional. Without it triggerName stays empty, which addControls reads as no
    // trigger.
    if (node->hasNode(std::string("ConnectTrigger"))) {
      auto trigger = node->findNode(std::string("ConnectTrigger"));
      definition.triggerName = textOf(*trigger, "Name");
      definition.triggerValue = trigger->findNode(std::string("Value"))->getValueAsLong();
    }
    auto controls = node->findNodes(std::string("Controls/Control"));
    for (std::int32_t c = 0; c < controls->getCount(); ++c) {
      definition.controls.insert(textOf(*controls->getAt(c), "Name"));
    }
    PatchPointsImpl& points = patchPointsOf(types, name);
    auto possible = node->findNodes(std::string("PossibleConnections/PossibleConnection"));
    for (std::int32_t p = 0; p < possible->getCount(); ++p) {
      points.addPossibleConnection(possible->getAt(p)->getText());
    }
    // "Sorted" is mandatory. When it is missing, this patch keeps what was stored so far, but its
    // selections and all later patches are not read.
    points.setSorted(node->findNode(std::string("Sorted"))->getValueAsLong() != 0);
    std::vector<PossibleSelection>& selections = selections_[name];
    auto selectionNodes = node->findNodes(std::string("PossibleSelections/PossibleSelection"));
    // Sets the full length first, replacing any earlier list, so that the loop can fill the
    // elements by index.
    selections.assign(static_cast<std::size_t>(selectionNodes->getCount()), PossibleSelection{});
    for (std::int32_t s = 0; s < selectionNodes->getCount(); ++s) {
      auto selection = selectionNodes->getAt(s);
      selections[static_cast<std::size_t>(s)] = {selection->findNode(std::string("Value"))->getValueAsLong(),
                                                 textOf(*selection, "Function"), textOf(*selection, "Parameter")};
    }
    // Names an attribute of the parameter itself; buildChannel looks it up for a
    // "SelectiveTarget".
    if (node->hasNode(std::string("SelectionControlAttribute"))) {
      selectionControls_.emplace(name, textOf(*node, "SelectionControlAttribute"));
    }
    auto exclusive = node->findNodes(std::string("ExclusiveConnection"));
    for (std::int32_t e = 0; e < exclusive->getCount(); ++e) {
      // buildEffect hands these names to its source points.
      definition.exclusiveConnections.insert(exclusive->getAt(e)->getTextNarrow());
    }
  }
}

void ConsolePatchSet::readConsolePatches(const xml::Node& root) {
  // The three sections are required and read in this order. Without "Effects", for example, the
  // channel types are kept, but neither effects nor system modules are read.
  auto channels = root.findNode(std::string("Channels"))->findNodes(std::string("Channel"));
  for (std::int32_t i = 0; i < channels->getCount(); ++i) {
    consolepatches::readFunctions(*channels->getAt(i), channelTypes_);
  }
  auto effects = root.findNode(std::string("Effects"))->findNodes(std::string("Effect"));
  for (std::int32_t i = 0; i < effects->getCount(); ++i) {
    consolepatches::readFunctions(*effects->getAt(i), effectTypes_);
  }
  auto modules = root.findNode(std::string("SystemModules"))->findNodes(std::string("SystemModule"));
  for (std::int32_t i = 0; i < modules->getCount(); ++i) {
    auto module = modules->getAt(i);
    // System modules have no function level, so the map leads directly from parameter name to
    // patch type.
    auto& parameters = systemModuleTypes_[consolepatches::textOf(*module, "Type")];
    auto patchNodes = module->findNodes(std::string("Patches/Patch"));
    for (std::int32_t p = 0; p < patchNodes->getCount(); ++p) {
      auto patchNode = patchNodes->getAt(p);
      parameters.emplace(consolepatches::textOf(*patchNode, "Name"), consolepatches::textOf(*patchNode, "Type"));
    }
  }
}

// Finds the mixer's channel with the same name as the given item. It throws
// zelk::NotFoundException when start found no mixer.
zelk::GenericItem& ConsolePatchSet::mixerChannel(const zelk::GenericItem& item) {
  if (channels_ == nullptr) {
    zelk::detail::throwNotFound(item.getName());
  }
  return channels_->find(item.getName());
}

// The names in the definition are looked up among the parameters of the function or module that
// holds the point's own parameter. A missing parameter or "AudioValue" is skipped silently, so one
// definition can serve items that have only some of the controls.
void ConsolePatchSet::addControls(PatchPointImpl& point, const PatchDefinition& definition,
                                  mixer::Parameters& parameters) {
  if (!definition.triggerName.empty()) {
    if (mixer::Parameter* trigger = parameters.lookup(definition.triggerName)) {
      if (zelk::Attribute* value = consolepatches::optionalAttribute(*trigger, "AudioValue")) {
        point.patchPointControls().addTrigger(*value, definition.triggerValue);
      }
    }
  }
  for (const std::string& name : definition.controls) {
    mixer::Parameter* parameter = parameters.lookup(name);
    zelk::Attribute* value =
        parameter != nullptr ? consolepatches::optionalAttribute(*parameter, "AudioValue") : nullptr;
    if (value == nullptr) {
      continue;
    }
    // A parameter with "AutoMode" passes it along as the lock of the control; one without it is
    // added by value alone.
    if (zelk::Attribute* lock = consolepatches::optionalAttribute(*parameter, "AutoMode")) {
      point.patchPointControls().addControl(name, *value, *lock);
    } else {
      point.patchPointControls().addControl(name, *value);
    }
  }
}

// The item must be a mixer::Channel, because the static_cast does not check it; start passes only
// elements of the mixer's channels. Points added before a missing item stay in their collections.
void ConsolePatchSet::buildChannel(zelk::GenericItem& item, PatchPointTypes& types) {
  using consolepatches::attributeOf;
  using consolepatches::optionalAttribute;
  auto& channel = static_cast<mixer::Channel&>(item);
  try {
    const std::string channelType = narrowText(attributeOf(channel, "Type").getValueAsString());
    // An unknown channel type gets an empty map here, so the walk makes no points for it.
    FunctionMap& functions = channelTypes_[channelType];
    zelk::Attribute* enable = optionalAttribute(channel, "Enabled");
    // Each step down to the text uses lookup, so a channel without this label is still built and
    // its points take their own name as label.
    zelk::Attribute* shortLabel = nullptr;
    if (mixer::Function* labels = channel.functions().lookup("Labels")) {
      if (mixer::Parameter* shortUser = labels->parameters().lookup("Short User")) {
        shortLabel = optionalAttribute(*shortUser, "Text");
      }
    }
    consolepatches::forEachListedParameter(
        channel.functions(), functions,
        [&](const FunctionPatches& patches, mixer::Parameters& parameters, mixer::Parameter& parameter,
            const std::string& typeName, std::vector<PatchPoint*>& group) {
          // A type name without a definition yields an empty one, whose direction matches no
          // branch below, so the parameter is passed over.
          const PatchDefinition& definition = definitions_[typeName];
          PatchPointsImpl& points = patchPointsOf(types, typeName);
          // For a channel "CH 1" and a parameter "Input", "Channel" gives "CH 1", "ChannelPatch"
          // gives "CH 1 Input" and any other value gives "Input".
          const std::string pointName = definition.patchName == "Channel" ? channel.getName()
                                        : definition.patchName == "ChannelPatch"
                                            ? channel.getName() + " " + parameter.getName()
                                            : parameter.getName();
          const consolepatches::ParameterLinks links = consolepatches::linksOf(parameter);
          // Owns the point until it is added, so an exception from one of the lookups in between
          // destroys the half-built point.
          std::unique_ptr<PatchPointImpl> made;
          const bool grouped = consolepatches::inGroup(patches, parameter.getName());
          if (definition.direction == "Source" || definition.direction == "SelectiveSource") {
            std::unique_ptr<SourcePatchPoint> source;
            if (definition.direction == "Source") {
              source = std::make_unique<SourcePatchPoint>(typeName, pointName, channel.getName());
            } else {
              auto selective = std::make_unique<SelectiveSourcePatchPoint>(typeName, pointName, channel.getName());
              // Each selection names a function and parameter of this same channel. One that does
              // not exist throws, which ends the whole channel and not just this point.
              for (const PossibleSelection& selection : selections_[typeName]) {
                zelk::Attribute& tap = attributeOf(
                    channel.functions().find(selection.function).parameters().find(selection.parameter), "AudioValue");
                selective->addSelection(selection.value, tap);
              }
              source = std::move(selective);
            }
            source->bindSource(links.audioValue, links.label, links.typeName, links.deviceName, enable);
            made = std::move(source);
          } else if (definition.direction == "Target" || definition.direction == "SelectiveTarget") {
            std::unique_ptr<TargetPatchPoint> target;
            // Set only in the selective branch and used after bindTarget; it stays null when the
            // type has no selection control.
            zelk::Attribute* selectionControl = nullptr;
            if (definition.direction == "Target") {
              target = std::make_unique<TargetPatchPoint>(typeName, pointName, channel.getName());
            } else {
              target = std::make_unique<SelectiveTargetPatchPoint>(typeName, pointName, channel.getName());
              const auto control = selectionControls_.find(typeName);
              if (control != selectionControls_.end()) {
                selectionControl = &attributeOf(parameter, control->second.c_str());
              }
            }
            // A target must have "AutoMode" and "Value", so a parameter lacking either ends the
            // channel. The connected texts and the enable attribute may be null.
            target->bindTarget(&attributeOf(parameter, "AutoMode"), &attributeOf(parameter, "Value"), links.audioValue,
                               links.label, links.typeName, links.deviceName, enable);
            if (selectionControl != nullptr) {
              // The cast holds because selectionControl is non-null only when a
              // SelectiveTargetPatchPoint was made above.
              static_cast<SelectiveTargetPatchPoint&>(*target).setSelectionControl(*selectionControl);
            }
            made = std::move(target);
          } else {
            // Leaves only the lambda: this parameter gets no point, and the walk continues with
            // the next.
            return;
          }
          addControls(*made, definition, parameters);
          // Bound to the channel's text attribute when there is one, otherwise set once to the
          // fixed point name.
          if (shortLabel != nullptr) {
            made->bindLabel(*shortLabel);
          } else {
            made->setLabel(pointName);
          }
          // The reference is taken before release() empties the pointer, because joinGroup still
          // needs the point after the hand-over.
          PatchPointImpl& point = *made;
          points.add(made.release());
          const bool selective = definition.direction == "SelectiveSource" || definition.direction == "SelectiveTarget";
          // Selective points stay out of the group even when the file lists their parameter in it.
          if (grouped && !selective) {
            consolepatches::joinGroup(group, point);
          }
        });
  } catch (const zelk::NotFoundException&) {
    tracePatch(L"the console patches of the channel '" + wideText(channel.getName()) + L"' stop at a missing item: " +
               currentFailureText());
  }
}

// Works like buildChannel, but without selective points, without an enable attribute and with a
// fixed label. The item must be a mixer::Effect.
void ConsolePatchSet::buildEffect(zelk::GenericItem& item, PatchPointTypes& types) {
  using consolepatches::attributeOf;
  using consolepatches::optionalAttribute;
  auto& effect = static_cast<mixer::Effect&>(item);
  try {
    FunctionMap& functions = effectTypes_[narrowText(attributeOf(effect, "Type").getValueAsString())];
    consolepatches::forEachListedParameter(
        effect.functions(), functions,
        [&](const FunctionPatches& patches, mixer::Parameters& parameters, mixer::Parameter& parameter,
            const std::string& typeName, std::vector<PatchPoint*>& group) {
          const PatchDefinition& definition = definitions_[typeName];
          // Tested before anything is made, so a selective or undefined direction leaves no trace
          // in the collections.
          if (definition.direction != "Source" && definition.direction != "Target") {
            return;
          }
          PatchPointsImpl& points = patchPointsOf(types, typeName);
          // For an effect "3" and a parameter "In L", "Effect" gives "RVX 3|IN L" and "DynamicEQ"
          // gives "3"; any other value gives "In L".
          const std::string pointName =
              definition.patchName == "Effect"
                  ? "RVX " + effect.getName() + "|" + consolepatches::upperCase(parameter.getName())
              : definition.patchName == "DynamicEQ" ? effect.getName()
                                                    : parameter.getName();
          const consolepatches::ParameterLinks links = consolepatches::linksOf(parameter);
          std::unique_ptr<PatchPointImpl> made;
          if (definition.direction == "Source") {
            auto source = std::make_unique<SourcePatchPoint>(typeName, pointName, effect.getName());
            source->bindSource(links.audioValue, links.label, links.typeName, links.deviceName);
            // Only sources receive the exclusive connections; the target branch does not pass them
            // on.
            source->setExclusiveConnections(definition.exclusiveConnections);
            made = std::move(source);
          } else {
            auto target = std::make_unique<TargetPatchPoint>(typeName, pointName, effect.getName());
            target->bindTarget(&attributeOf(parameter, "AutoMode"), &attributeOf(parameter, "Value"), links.audioValue,
                               links.label, links.typeName, links.deviceName);
            made = std::move(target);
          }
          made->setLabel(pointName);
          addControls(*made, definition, parameters);
          PatchPointImpl& point = *made;
          points.add(made.release());
          // No test for selective points is needed, since those directions have already returned
          // above.
          if (consolepatches::inGroup(patches, parameter.getName())) {
            consolepatches::joinGroup(group, point);
          }
        });
  } catch (const zelk::NotFoundException&) {
    tracePatch(L"the console patches of the effect '" + wideText(effect.getName()) + L"' stop at a missing item: " +
               currentFailureText());
  }
}

// Walks the module's parameters directly, as there are no functions and hence no groups. The item
// must be a mixer::SystemModule.
void ConsolePatchSet::buildSystemModule(zelk::GenericItem& item, PatchPointTypes& types) {
  using consolepatches::attributeOf;
  using consolepatches::optionalAttribute;
  auto& module = static_cast<mixer::SystemModule&>(item);
  try {
    // The key is the module's name, which has to equal the "Type" text in the file. Without a
    // match the list is empty and the module gets no points.
    const auto& listed = systemModuleTypes_[module.getName()];
    mixer::Parameters& parameters = module.parameters();
    for (std::size_t p = 0; p < parameters.getCount(); ++p) {
      mixer::Parameter& parameter = parameters.getAt(p);
      const auto typed = listed.find(parameter.getName());
      if (typed == listed.end()) {
        continue;
      }
      const std::string& typeName = typed->second;
      const PatchDefinition& definition = definitions_[typeName];
      PatchPointsImpl& points = patchPointsOf(types, typeName);
      const consolepatches::ParameterLinks links = consolepatches::linksOf(parameter);
      std::unique_ptr<PatchPointImpl> made;
      if (definition.direction == "Source") {
        auto source = std::make_unique<SourcePatchPoint>(typeName, parameter.getName(), module.getName());
        addControls(*source, definition, parameters);
        source->bindSource(links.audioValue, links.label, links.typeName, links.deviceName);
        made = std::move(source);
      } else {
        auto target = std::make_unique<TargetPatchPoint>(typeName, parameter.getName(), module.getName());
        addControls(*target, definition, parameters);
        target->bindTarget(&attributeOf(parameter, "AutoMode"), &attributeOf(parameter, "Value"), links.audioValue,
                           links.label, links.typeName, links.deviceName);
        made = std::move(target);
      }
      made->setLabel(parameter.getName());
      // Passes the point to its type's collection only once it is bound and labelled; an exception
      // before this line destroys it.
      points.add(made.release());
    }
  } catch (const zelk::NotFoundException&) {
    tracePatch(L"the console patches of the system module '" + wideText(module.getName()) +
               L"' stop at a missing item: " + currentFailureText());
  }
}

}  // namespace patch
