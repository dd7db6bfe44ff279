/*
 * Keeps a few automation "AutoMode" switches and patch points in step with isolation settings that
 * do not belong to one channel's own groups: the strip assignments, the tie lines and single
 * linked attributes. Each handler looks its attributes up in its constructor, registers itself
 * there as their event sink and takes itself off in its destructor, so those attributes must
 * outlive it. A change arrives in attributeChanged, updates the handler's flag where it has one,
 * and is written on to the switches. The strip assignments and tie lines also need global
 * isolation, which their owner passes in through setGlobalIsolation.
 */
#include "isolationclient/GlobalItems.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "isolationclient/ChannelItems.h"
#include "patch/PatchPoint.h"
#include "platform/debug_output.h"
#include "zelk/HandlerGuard.h"

namespace isolationclient {

namespace {

void setSwitch(zelk::Attribute& attribute, bool on) { attribute.setValue(std::int32_t{on ? 1 : 0}); }

zelk::Attribute& automationSwitch(const ClientServices& services, const std::string& tree, const std::string& group) {
  return attributeOf(services.automation.trees().find(tree).groups().find(group), "AutoMode");
}

}  // namespace

// ---------------------------------------------------------------- the patch pools

std::vector<zelk::Attribute*> poolPoints(patch::Patch* patch, const std::string& pool, const std::string& member) {
  std::vector<zelk::Attribute*> points;
  // Without a patch or its pools the list is empty, and the tie-line handler then simply has no
  // outputs to watch.
  if (patch == nullptr || patch->patchPools() == nullptr) return points;
  patch::PatchPoolEntries& entries = patch->patchPools()->find(pool).entries();
  points.reserve(entries.getCount());
  for (std::size_t i = 0; i < entries.getCount(); ++i) {
    patch::PatchPoints& members = entries.getAt(i).patchPoints();
    // An entry without the member leaves a null instead of being skipped, so index i still means
    // pool entry i. Entries 0, 1, 2 with the member absent in 1 give {p0, null, p2}; loadFinished
    // pairs two pools by that index.
    points.push_back(members.contains(member) ? &attributeOf(members.get(member), "PatchPoint") : nullptr);
  }
  return points;
}

void holdPatchPoint(const zelk::Attribute& reference, bool on) {
  // The hold goes to the item the attribute refers to, not to the attribute's own point. A
  // reference to nothing, or to an item that is no patch point, makes the cast null and the call
  // does nothing.
  if (auto* target = dynamic_cast<patch::PatchPoint*>(reference.getValueAsItemReference().getItem()))
    target->setAutoMode(on);
}

// ---------------------------------------------------------------- StripAssign

StripAssign::Side StripAssign::sideOf(const ClientServices& services, const std::string& name) {
  auto logicSwitch = [&](const std::string& tree) -> zelk::Attribute& {
    automation::AutomationItem& item =
        services.automation.trees().find(tree).groups().find("StripLogic").items().find("Item");
    return attributeOf(item.items().find(name), "AutoMode");
  };
  isolation::ParameterGroup& scope = services.isolation.trees()
                                         .find("Snapshot")
                                         .scopes()
                                         .find("Misc")
                                         .groups()
                                         .find("ASSIGN")
                                         .parameterGroups()
                                         .find(name);
  // The list is positional and every element is the same reference type, so swapping two would
  // still compile and quietly drive the wrong switch.
  return {attributeOf(services.isolation, name), logicSwitch("Show"), logicSwitch("Snapshot"),
          attributeOf(scope, "Scope"), attributeOf(scope, "AutoMode")};
}

StripAssign::StripAssign(const ClientServices& services)
    : inputSide_(sideOf(services, "INPUT FDR ASSN")),
      outputSide_(sideOf(services, "OUTPUT FDR ASSN")),
      trigger_(automationSwitch(services, "Show", "Trigger Button")) {
  // The sinks are added after every lookup in the initialiser list, so a lookup that throws leaves
  // no sink behind for an object that was not built.
  inputSide_.isolation.addEventSink(this);
  outputSide_.isolation.addEventSink(this);
}

StripAssign::~StripAssign() {
  inputSide_.isolation.removeEventSink(this);
  outputSide_.isolation.removeEventSink(this);
}

void StripAssign::setGlobalIsolation(bool on) {
  global_ = on;
  applyIsolation();
}

void StripAssign::reset() {
  // Only the isolation attributes are written here; input_, output_ and the switches follow when
  // attributeChanged hears of the change.
  inputSide_.isolation.setValue(std::int32_t{0});
  outputSide_.isolation.setValue(std::int32_t{0});
}

void StripAssign::applyScope(bool) {
  // The switch is 1 when the side is isolated with global isolation on, or when its "Scope" is 0.
  // Not isolated with Scope 1 gives 0; isolated with Scope 1, or not isolated with Scope 0, gives
  // 1.
  setSwitch(inputSide_.snapshotSwitch, (input_ && global_) || inputSide_.scope.getValueAsLong() == 0);
  setSwitch(outputSide_.snapshotSwitch, (output_ && global_) || outputSide_.scope.getValueAsLong() == 0);
}

void StripAssign::applyIsolation() {
  setSwitch(inputSide_.showSwitch, input_ && global_);
  setSwitch(outputSide_.showSwitch, output_ && global_);
  // The trigger button follows the output side alone: input isolated and output not gives Show
  // switches 1 and 0, and trigger 0. The snapshot switches depend on the same flags, hence the
  // applyScope call at the end.
  setSwitch(trigger_, output_ && global_);
  applyScope(true);
}

void StripAssign::applyScopeAutoMode(bool) {
  // This replaces what applyScope wrote without looking at isolation; the next applyScope or
  // applyIsolation overwrites it in turn.
  setSwitch(inputSide_.snapshotSwitch, isSet(inputSide_.scopeAutoMode));
  setSwitch(outputSide_.snapshotSwitch, isSet(outputSide_.scopeAutoMode));
}

void StripAssign::attributeChanged(zelk::Attribute& changed, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a strip assignment's isolation was not applied", [&] {
    if (&changed == &inputSide_.isolation)
      input_ = isSet(changed);
    else if (&changed == &outputSide_.isolation)
      output_ = isSet(changed);
    else
      return;
    applyIsolation();
  });
}

// ---------------------------------------------------------------- the tie lines

TielinesIsolationAndScopeHandler::TielinesIsolationAndScopeHandler(const ClientServices& services)
    : tieLines_(attributeOf(services.isolation, "TIE LINES")),
      patchSwitch_(automationSwitch(services, "Show", "Patch Settings")),
      buttonStateChanged_(statusAttribute(services.status, "Show", "Current Show", "TielinesButtonStateChanged")),
      isLoading_(statusAttribute(services.status, "Show", "Current Show", "IsLoading")),
      outputs_(poolPoints(services.patch, "TielinesOutput", "Output")) {
  if (!outputs_.empty()) {
    std::vector<zelk::Attribute*> tielines = poolPoints(services.patch, "Tielines", "Output");
    if (tielines.size() < outputs_.size())
      plat::debugOutput(std::wstring(kModule) + L": the pool \"Tielines\" has " + std::to_wstring(tielines.size()) +
                        L" entries for " + std::to_wstring(outputs_.size()) +
                        L" of \"TielinesOutput\"; only those are re-patched after a show load\n");
    // Both lists are cut to the shorter length. With 8 outputs and 5 tie lines, outputs 5 to 7
    // stay as the load left them; with 5 outputs and 8 tie lines, the last three tie lines are
    // dropped.
    tielines.resize(std::min(tielines.size(), outputs_.size()));
    tielinePoints_ = std::move(tielines);
  }
  // The tie-line page of the last control bay.
  if (services.screens != nullptr) {
    for (std::size_t i = 0; i < services.desk.bays().getCount(); ++i) {
      const zelk::Attribute* type = services.desk.bays().getAt(i).getAttributes().lookup("Bay Type");
      if (type == nullptr || type->getValueAsString().find(L"Rovudivado") == std::wstring::npos) continue;
      // There is no break, so a later matching bay replaces an earlier one. The desk's index is
      // used on the screens too, so both must list the bays in the same order.
      isolateAll_ = &attributeOf(services.screens->bays().getAt(i).screens().find("Tielines"), "IsolateAll Active");
    }
  }
  tieLines_.addEventSink(this);
  isLoading_.addEventSink(this);
  if (isolateAll_ != nullptr) isolateAll_->addEventSink(this);
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    if (outputs_[i] == nullptr) continue;
    outputIndex_.emplace(outputs_[i], i);
    outputs_[i]->addEventSink(this);
  }
}

TielinesIsolationAndScopeHandler::~TielinesIsolationAndScopeHandler() {
  tieLines_.removeEventSink(this);
  isLoading_.removeEventSink(this);
  if (isolateAll_ != nullptr) isolateAll_->removeEventSink(this);
  // The map holds exactly the outputs that were given a sink, nulls left out. Its const keys came
  // from the non-const pointers in outputs_, so casting the const away is well defined.
  for (const auto& [output, index] : outputIndex_)
    const_cast<zelk::Attribute*>(output)->removeEventSink(this);
}

void TielinesIsolationAndScopeHandler::setGlobalIsolation(bool on) {
  // The flag is set first because writing isolateAll_ below comes back through attributeChanged to
  // applyIsolation, which reads it. Going off with "IsolateAll Active" at 1 stores 1 in
  // buttonStateChanged_ and clears the button; going on again finds that 1, clears it and sets the
  // button.
  global_ = on;
  if (on && isSet(buttonStateChanged_)) {
    buttonStateChanged_.setValue(std::int32_t{0});
    if (isolateAll_ != nullptr) isolateAll_->setValue(std::int32_t{1});
  } else if (!on && isolateAll_ != nullptr && isSet(*isolateAll_)) {
    buttonStateChanged_.setValue(std::int32_t{1});
    isolateAll_->setValue(std::int32_t{0});
  }
  applyIsolation();
}

void TielinesIsolationAndScopeHandler::reset() {
  if (!global_) buttonStateChanged_.setValue(std::int32_t{1});
}

void TielinesIsolationAndScopeHandler::applyIsolation() { setSwitch(patchSwitch_, tielines_ && global_); }

void TielinesIsolationAndScopeHandler::attributeChanged(zelk::Attribute& changed, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"the tie lines' isolation was not applied", [&] {
    if (&changed == &tieLines_) {
      tielines_ = isSet(changed);
      // The attribute and the page's button mirror each other. Writing a value that is already
      // there tells no change, so the exchange ends after one round.
      if (isolateAll_ != nullptr) setSwitch(*isolateAll_, tielines_);
      applyIsolation();
    } else if (&changed == isolateAll_) {
      setSwitch(tieLines_, isSet(changed));
    } else if (&changed == &isLoading_) {
      if (changed.getValueAsLong() == 0) loadFinished();
    } else if (outputIndex_.contains(&changed)) {
      if (isSet(patchSwitch_) && isSet(isLoading_)) holdPatchPoint(changed, true);
    }
  });
}

// Every tie-line output is patched again to its tie line's target, and the
// tie lines' targets are held.
void TielinesIsolationAndScopeHandler::loadFinished() {
  for (std::size_t i = 0; i < outputs_.size() && i < tielinePoints_.size(); ++i) {
    if (outputs_[i] == nullptr || tielinePoints_[i] == nullptr) continue;
    // The release must come before the new reference is written, because holdPatchPoint reaches
    // its target through the output's current value.
    holdPatchPoint(*outputs_[i], false);
    outputs_[i]->setValue(tielinePoints_[i]->getValueAsItemReference());
  }
  // The holds wait for a loop of their own: a later output may still refer to a target of an
  // earlier tie line, and releasing it would undo that hold.
  for (zelk::Attribute* tieline : tielinePoints_) {
    if (tieline != nullptr) holdPatchPoint(*tieline, true);
  }
}

// ---------------------------------------------------------------- AutomationLink

AutomationLink::AutomationLink(zelk::GenericItem& channelAttribute, automation::AutomationItem& automationItem)
    : autoMode_(attributeOf(channelAttribute, "AutoMode")) {
  for (const auto& automated : automationItem.automatedAttributes()) {
    const zelk::Attribute* attribute = automated->attribute();
    if (attribute != nullptr && attribute->getName() == channelAttribute.getName()) {
      automated_ = automated.get();
      break;
    }
  }
  // No sink is added without a match, which is why attributeChanged can use automated_ unchecked.
  if (automated_ != nullptr) autoMode_.addEventSink(this);
}

AutomationLink::~AutomationLink() {
  if (automated_ != nullptr) autoMode_.removeEventSink(this);
}

void AutomationLink::attributeChanged(zelk::Attribute& changed, const zelk::Attribute&) {
  // Exactly 1 is passed on as 1; any other value, such as 2 or -1, becomes 0.
  zelk::runGuarded(kModule, L"an attribute's isolation was not linked",
                   [&] { automated_->setIsolationState(changed.getValueAsLong() == 1 ? 1 : 0); });
}

}  // namespace isolationclient
