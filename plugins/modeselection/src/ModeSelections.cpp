#include "ModeSelections.h"

#include <string>
#include <utility>

#include "SelectionLink.h"
#include "messagelog/MessageLog.h"
#include "platform/debug_output.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Item.h"
#include "zelk/Plugins.h"

namespace modeselection {

namespace selection_reading {
std::string childText(const xml::Node& node, const char* child) {
  return node.findNode(std::string(child))->getTextNarrow();
}
}  // namespace selection_reading
using namespace selection_reading;

std::unique_ptr<Condition> Condition::read(const xml::Node& node, ModeSelectionServices& services) {
  const std::string path = childText(node, "Attribute");
  const bool equals = node.hasNode(std::string("Equals"));
  if (!equals && !node.hasNode(std::string("DoesntEqual")))
    throw ConfigurationFault(L"the condition on '" + widenName(path) + L"' has neither Equals nor DoesntEqual");
  const zelk::Attribute* attribute = services.host.getAttribute(path);
  if (attribute == nullptr)
    throw ConfigurationFault(L"the condition attribute '" + widenName(path) + L"' does not exist");
  const std::wstring text = node.findNode(std::string("Value"))->getText();
  std::unique_ptr<util::AttributeValue> value = util::createAttributeValue(attribute->getType(), text);
  if (!value)
    throw ConfigurationFault(L"the condition value '" + text + L"' does not fit the attribute '" + widenName(path) +
                             L"'");
  if (equals) return std::make_unique<EqualsCondition>(*attribute, std::move(value));
  return std::make_unique<DoesntEqualCondition>(*attribute, std::move(value));
}

Conditions readConditions(const xml::Node& parent, const char* list, ModeSelectionServices& services,
                          const std::wstring& owner) {
  Conditions conditions;
  const std::unique_ptr<xml::Nodes> nodes = parent.findNodes(std::string(list) + "/Condition");
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    try {
      conditions.push_back(Condition::read(*nodes->getAt(i), services));
    } catch (const ConfigurationFault& fault) {
      reportFault(services, owner + L": " + fault.element() + L"; the condition is left out");
    }
  }
  return conditions;
}

bool allHold(const Conditions& conditions) {
  for (const std::unique_ptr<Condition>& condition : conditions)
    if (!condition->evaluate()) return false;
  return true;
}

// --- Selector ----------------------------------------------------------------------------------------------------

Selector::Selector(const xml::Node& node, zelk::GenericItem& bay, ModeSelectionServices& services)
    : name_(childText(node, "Name")) {
  const std::wstring owner = L"the selector '" + widenName(name_) + L"'";
  if (node.hasNode(std::string("Button"))) {
    const std::string path = childText(node, "Button");
    button_ = findBelow(bay, path);
    if (button_ == nullptr)
      throw ConfigurationFault(owner + L": the button '" + widenName(path) + L"' does not exist on the bay '" +
                               widenName(bay.getName()) + L"'");
  } else if (node.hasNode(std::string("ConfirmationAttribute"))) {
    const std::string path = childText(node, "ConfirmationAttribute");
    led_ = findFullPath(services.host, path);
    if (led_ == nullptr)
      throw ConfigurationFault(owner + L": the confirmation attribute '" + widenName(path) + L"' does not exist");
  }
  if (node.hasNode(std::string("Led"))) {
    const std::string path = childText(node, "Led");
    led_ = findBelow(bay, path);
    if (led_ == nullptr)
      throw ConfigurationFault(owner + L": the LED '" + widenName(path) + L"' does not exist on the bay '" +
                               widenName(bay.getName()) + L"'");
  }
  conditions_ = readConditions(node, "Conditions", services, owner);
  if (button_ != nullptr) button_->addEventSink(this);
}

Selector::~Selector() {
  if (button_ != nullptr) button_->removeEventSink(this);
}

void Selector::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(L"ModeSelection", L"a selector key was not handled", [&] {
    if (owner_ == nullptr || !allHold(conditions_)) return;
    const std::int32_t value = button_->getValueAsLong();
    if (value == 1)
      owner_->selectorPressed(*this);
    else if (value == -1)
      owner_->selectorReleased(*this);
  });
}

// --- Selection ---------------------------------------------------------------------------------------------------

namespace selection_reading {
zelk::Attribute& resolveFullPath(ModeSelectionServices& services, const std::string& path, const wchar_t* what,
                                 const std::wstring& owner) {
  zelk::Attribute* attribute = findFullPath(services.host, path);
  if (attribute == nullptr)
    throw ConfigurationFault(owner + L": the " + what + L" '" + widenName(path) + L"' does not exist");
  return *attribute;
}

std::vector<zelk::Attribute*> resolveList(const xml::Node& node, const char* path, ModeSelectionServices& services,
                                          const wchar_t* what, const std::wstring& owner) {
  std::vector<zelk::Attribute*> result;
  const std::unique_ptr<xml::Nodes> nodes = node.findNodes(std::string(path));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i)
    result.push_back(&resolveFullPath(services, nodes->getAt(i)->getTextNarrow(), what, owner));
  return result;
}
}  // namespace selection_reading
using namespace selection_reading;

Selection::Selection(const xml::Node& node, zelk::GenericItem& bay, ModeSelectionServices& services)
    : services_(services), name_(childText(node, "Name")) {
  const std::wstring owner =
      L"the selection '" + widenName(name_) + L"' of the bay '" + widenName(bay.getName()) + L"'";
  const std::wstring type = node.findNode(std::string("Type"))->getText();
  if (type == L"InterlockCancel") {
    kind_ = kInterlockCancel;
  } else if (type != L"Interlock") {
    const std::wstring text =
        L"'" + services.file + L"': " + owner + L" has the unknown type '" + type + L"'; it acts as Interlock";
    traceModeSelection(text);
    if (services.post) services.post(messagelog::kSysWarning, text);
  }
  Selector* first = nullptr;
  const std::unique_ptr<xml::Nodes> selectorNodes = node.findNodes(std::string("Selectors/Selector"));
  for (std::int32_t i = 0; i < selectorNodes->getCount(); ++i) {
    try {
      selectors_.push_back(std::make_unique<Selector>(*selectorNodes->getAt(i), bay, services));
    } catch (const ConfigurationFault& fault) {
      reportFault(services, owner + L": " + fault.element() + L"; the selector is left out");
      continue;
    }
    Selector& selector = *selectors_.back();
    index_[selector.name()] = &selector;
    selector.setOwner(this);
    if (first == nullptr) first = &selector;
  }
  // Every path is resolved before anything is subscribed, so a refused
  // selection leaves no subscription behind.
  trigger_ = &resolveFullPath(services, childText(node, "ModeTrigger"), L"mode trigger", owner);
  destinations_ = resolveList(node, "Destinations/Destination", services, L"destination", owner);
  signals_ = resolveList(node, "Signals/Signal", services, L"signal", owner);
  if (node.hasNode(std::string("Suspend"))) {
    suspend_ = &resolveFullPath(services, childText(node, "Suspend"), L"suspend attribute", owner);
    if (node.hasNode(std::string("TemporarilyLockSuspend")))
      lockSuspend_ =
          &resolveFullPath(services, childText(node, "TemporarilyLockSuspend"), L"lock-suspend attribute", owner);
  }
  conditions_ = readConditions(node, "Conditions", services, owner);
  cancelConditions_ = readConditions(node, "CancelConditions", services, owner);
  trigger_->addEventSink(this);
  if (suspend_ != nullptr) suspend_->addEventSink(this);
  if (kind_ != kInterlockCancel && first != nullptr) selectorPressed(*first);
}

Selection::~Selection() {
  trigger_->removeEventSink(this);
  if (suspend_ != nullptr) suspend_->removeEventSink(this);
  for (std::unique_ptr<Selector>& selector : selectors_)
    selector->setOwner(nullptr);
  selectors_.clear();
}

Selector* Selection::selectorNamed(const std::string& name) const {
  const auto found = index_.find(name);
  return found != index_.end() ? found->second : nullptr;
}

void Selection::selectorPressed(Selector& selector) {
  if (!allHold(conditions_)) return;
  previous_ = narrowName(trigger_->getValueAsString());
  changeMode(selector.name(), kind_);
}

void Selection::selectorReleased(Selector&) {
  if (!previous_.empty() || kind_ == kInterlockCancel) changeMode(previous_, kInterlock);
}

void Selection::writeDestinations(const std::wstring& mode) {
  for (zelk::Attribute* destination : destinations_)
    destination->setValue(mode);
}

void Selection::changeMode(const std::string& mode, Kind kind) {
  if (suspend_ != nullptr) {
    if (!lockSuspendActive())
      suspend_->setValue(std::int32_t{0});
    else
      lockSuspended_ = true;
  }
  const std::uint32_t started = services_.tick();
  for (zelk::Attribute* signal : signals_)
    signal->setValue(std::int32_t{1});
  const std::wstring old = trigger_->getValueAsString();
  const std::wstring next = widenName(mode);
  if (kind == kInterlockCancel && next == old) {
    if (allHold(cancelConditions_)) {
      writeDestinations(std::wstring());
      if (link_ != nullptr) link_->sourceModeChanged(std::wstring());
    }
  } else {
    if (kind == kInterlock && lockSuspended_) remembered_ = mode;
    writeDestinations(next);
    if (link_ != nullptr) link_->sourceModeChanged(next);
  }
  for (zelk::Attribute* signal : signals_)
    signal->setValue(std::int32_t{0});
  const std::uint32_t elapsed = services_.tick() - started;
  const std::wstring text = L"Changing mode " + widenName(name_) + L" from " + old + L" to " + next + L" took " +
                            std::to_wstring(elapsed) + L" msecs.\n";
  plat::debugOutput(text);
  if (elapsed >= 900 && services_.post) services_.post(messagelog::kSysInfo, text);
}

void Selection::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ModeSelection", L"a mode change was not shown", [&] {
    if (&attribute == trigger_) triggerChanged();
    if (&attribute == suspend_) suspendChanged();
  });
}

void Selection::triggerChanged() {
  if (suspended_ && !lockSuspendActive()) return;
  Selector* found = selectorNamed(narrowName(trigger_->getValueAsString()));
  Selector* remembered = selectorNamed(remembered_);
  for (const auto& [name, selector] : index_) {
    if (selector == found) continue;
    selector->setLed(found != nullptr && selector == remembered ? 1 : 0);
  }
  if (found != nullptr) found->setLed(1);
}

void Selection::suspendChanged() {
  const bool was = suspended_;
  suspended_ = suspend_->getValueAsLong() != 0;
  if (suspended_) {
    // A suspension that goes on keeps the mode it remembered at its start:
    // the trigger holds the empty string by now.
    if (!was) remembered_ = narrowName(trigger_->getValueAsString());
    writeDestinations(std::wstring());
    if (link_ != nullptr) link_->sourceModeChanged(std::wstring());
    return;
  }
  if (!was) return;
  const std::wstring mode = widenName(remembered_);
  if (lockSuspended_) {
    writeDestinations(std::wstring());
    lockSuspended_ = false;
  }
  writeDestinations(mode);
  if (link_ != nullptr) link_->sourceModeChanged(mode);
  remembered_.clear();
}

void Selection::blink() {
  if (!suspended_) return;
  Selector* remembered = selectorNamed(remembered_);
  if (remembered != nullptr) remembered->setLed(remembered->led() != 1 ? 1 : 0);
}

}  // namespace modeselection
