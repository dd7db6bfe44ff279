/*
 * Keeps a control for each placed control that can be bound, and tells the window about them
 * through queued messages. A placed control first gets its type, its strip attribute and its
 * channel chosen, is then built and bound, and is entered in controls_ before it is hosted. The
 * set listens to the placed collection and to the strip attributes its controls use; strips_ holds
 * one subscription and a use count per attribute. When a strip changes, its controls are pointed
 * at the new channel where possible, and otherwise removed and created again. A window of 0 means
 * that nothing is hosted.
 */
#include "guimodel/ControlsImpl.h"

#include <optional>
#include <utility>
#include <vector>

#include "GuiTrace.h"
#include "guimessage/Messages.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace guimodel {

namespace {

// A missing attribute reads as empty text, so callers treat absent and empty alike.
std::string stringOf(const zelk::Attributes& attributes, const char* name) {
  const zelk::Attribute* attribute = attributes.lookup(name);
  return attribute != nullptr ? narrowText(attribute->getValueAsString()) : std::string();
}

std::wstring placedName(const graphicalui::Control& placed) { return wideText(placed.getName()); }

// Where the control goes in its window, from the placed control.
guimessage::ControlPlacement placementOf(const graphicalui::Control& placed, const guicontrols::ControlType& type,
                                         const std::string& bayName) {
  const zelk::Attributes& attributes = placed.getAttributes();
  const zelk::LongArray& position = attributes.find("PositionAndSize").getValueAsLongArray();
  const zelk::LongArray& topOffset = attributes.find("PositionAndSizeTopOffset").getValueAsLongArray();
  // Elements 0 to 3 are read below, so a shorter array ends here with an exception instead of a
  // half-filled placement.
  if (position.size() < 4) zelk::detail::throwNotFound("PositionAndSize");
  if (topOffset.empty()) zelk::detail::throwNotFound("PositionAndSizeTopOffset");
  guimessage::ControlPlacement placement;
  placement.typeName = stringOf(type.getAttributes(), "Type");
  // Bay "B", control "Mute" and type "Button" give "B/Mute (Button)".
  placement.label = bayName + "/" + placed.getName() + " (" + type.getName() + ")";
  placement.left = position[0];
  placement.top = position[1];
  placement.width = position[2];
  placement.height = position[3];
  placement.topOffset = topOffset[0];
  // Presence alone sets these two flags; the value of the attribute is not read.
  placement.ellipticRegion = attributes.contains("UseEllipticRegion");
  placement.overlay = attributes.contains("Overlay");
  return placement;
}

}  // namespace

// Finds the attribute by path: strip number "3" leads to "Strip 3" of the named bay. Callers keep
// the address of the result as the identity of the strip. Without a desk this throws, which
// affects only controls that name a fixed strip.
zelk::Attribute& PhysicalDeskAccess::assignedVirtualStrip(const std::string& bayName,
                                                          const std::string& stripNumber) const {
  if (desk_ == nullptr) zelk::detail::throwNotFound("PhysicalDesk");
  physicaldesk::Bay& bay = desk_->bays().find(bayName);
  return bay.strips().find("Strip " + stripNumber).getAttributes().find("AssignedVirtualStrip");
}

// The index counts from 0 and the text from 1: index 0 gives "1", and -1, no selection, gives
// empty text. Widening to 64 bits before adding keeps the largest 32-bit index from overflowing.
std::string stripIndexText(const BayContext& context) {
  const std::int32_t index = context.selectedStripIndex().getValueAsLong();
  return index == -1 ? std::string() : std::to_string(std::int64_t{index} + 1);
}

ControlsImpl::ControlsImpl(graphicalui::Controls& placed, guicontrols::ControlTypes& types, BayContext& context,
                           plat::Hwnd window, const BindingServices& services, const PhysicalDeskAccess& desk)
    : placed_(placed), types_(types), context_(context), window_(window), services_(services), desk_(desk) {
  std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> each(placed_.iterator());
  for (; !each->atEnd(); each->next())
    createControl(*each->current());
  // Subscribed after the loop, so the controls already placed are created once by the loop and
  // only later ones arrive through added().
  placed_.addEventSink(this);
}

ControlsImpl::~ControlsImpl() {
  placed_.removeEventSink(this);
  // The reference for the message comes from the control, so the message is built before the
  // control is released.
  for (Entry& entry : controls_) {
    if (window_ != 0 && entry.control) {
      guimessage::postOrQueue(std::make_unique<guimessage::RemoveControlMessage>(window_, entry.control->reference()));
    }
    entry.control.reset();
  }
  controls_.clear();
  // Each key was subscribed once whatever its count, so it is unsubscribed once, including keys
  // whose count has fallen to 0.
  for (const auto& [strip, uses] : strips_)
    strip->removeEventSink(this);
  strips_.clear();
}

// Type "Fader" with ending "{NoChannel}" gives "Fader{NoChannel}" if that exists, else
// "Empty{NoChannel}".
guicontrols::ControlType& ControlsImpl::variant(const std::string& name, const std::string& ending) const {
  if (guicontrols::ControlType* own = types_.lookup(name + ending)) return *own;
  return types_.find("Empty" + ending);
}

// Decides type, strip and channel without changing anything, so repoint can compare the result
// with an existing entry. No value means that the control is not to exist: its type is unknown, or
// it asks for the selected strip while none is selected. A strip without a channel is a valid
// result and selects a variant type.
std::optional<ControlsImpl::Choice> ControlsImpl::choose(const graphicalui::Control& placed) const {
  const zelk::Attributes& attributes = placed.getAttributes();
  const std::string name = stringOf(attributes, "ControlName");
  guicontrols::ControlType* type = types_.lookup(name);
  if (type == nullptr) return std::nullopt;

  Choice choice;
  // With "Current Strip Index" present, a number names a fixed strip of the desk and empty text
  // requires the selected strip. With it absent, the selected strip is used if there is one,
  // unless "Ignore Selected Strip" is present; otherwise the control stays without a strip.
  if (const zelk::Attribute* index = attributes.lookup("Current Strip Index")) {
    choice.stripText = narrowText(index->getValueAsString());
    if (!choice.stripText.empty()) {
      choice.strip = &desk_.assignedVirtualStrip(context_.bayName(), choice.stripText);
    } else {
      choice.strip = &context_.selectedVirtualStrip();
      if (choice.strip->getValueAsItemReference().getItem() == nullptr) return std::nullopt;
      choice.stripText = stripIndexText(context_);
    }
  } else if (!attributes.contains("Ignore Selected Strip") &&
             context_.selectedVirtualStrip().getValueAsItemReference().getItem() != nullptr) {
    choice.strip = &context_.selectedVirtualStrip();
    choice.stripText = stripIndexText(context_);
  }

  choice.type = type;
  // Without a strip there is nothing to validate, so the type stays as named and the channel stays
  // null.
  if (choice.strip == nullptr) return choice;
  const zelk::GenericItem* item = choice.strip->getValueAsItemReference().getItem();
  if (item == nullptr) {
    choice.type = &variant(name, "{NoChannel}");
  } else if (const std::string valid = stringOf(attributes, "Valid Strip Type");
             !valid.empty() && valid.find(stringOf(item->getAttributes(), "Type")) == std::string::npos) {
    // The test is a substring search: "Input;Aux" accepts "Aux" and rejects "Bus". A strip item
    // with an empty type is found in any text and so passes. The channel stays null here, so the
    // control is bound by strip text alone.
    choice.type = &variant(name, "{InvalidStripType}");
  } else {
    choice.channel = item;
  }
  return choice;
}

// Everything up to the entry in controls_ works on local objects, so a failure there leaves no
// entry and no use count. A failure in host is different: the entry stays and can be hosted again
// with another window.
void ControlsImpl::createControl(graphicalui::Control& placed) {
  // A placed control whose lookups fail is left out; its neighbours stand.
  zelk::runGuarded(L"Gui", L"the placed control '" + placedName(placed) + L"' was skipped", [&] {
    const std::optional<Choice> choice = choose(placed);
    if (!choice) return;

    Entry entry;
    entry.placed = &placed;
    entry.strip = choice->strip;
    entry.type = choice->type;
    entry.control = std::make_unique<Control>(placed, *entry.type, context_, services_);
    // The three forms match the outcomes of choose: a channel, a strip without a usable channel,
    // and no strip at all.
    if (choice->channel != nullptr) {
      entry.control->bindProperties(*choice->channel, choice->stripText);
    } else if (choice->strip != nullptr) {
      entry.control->bindProperties(choice->stripText);
    } else {
      entry.control->bindProperties();
    }
    // Read before anything is entered, so a placement that lacks it leaves
    // nothing behind.
    if (window_ != 0) placementOf(placed, *entry.type, context_.bayName());

    controls_.push_back(std::move(entry));
    // This reference holds only until controls_ next grows or shrinks.
    Entry& entered = controls_.back();
    if (entered.strip != nullptr) {
      // A new key starts at 0 and is subscribed; later controls on the same strip only raise the
      // count. Three controls on one strip thus cause one notification per change, not three.
      const auto [at, first] = strips_.try_emplace(entered.strip, 0);
      ++at->second;
      if (first) entered.strip->addEventSink(this);
    }
    if (window_ != 0) host(placed, entered);
  });
}

// False asks the caller to build the control anew, whether it has no entry, needs another type or
// failed to rebind.
bool ControlsImpl::repoint(const graphicalui::Control& placed) {
  Entry* entry = find(placed);
  if (entry == nullptr || !entry->control) return false;
  try {
    const std::optional<Choice> choice = choose(placed);
    // Only the channel may differ. A strip that loses its channel usually turns the type into its
    // "{NoChannel}" variant, and the window entry made for the old type no longer fits. The
    // channel passed on may be null when the variant stays the same.
    if (!choice || choice->type != entry->type || choice->strip != entry->strip) return false;
    entry->control->rebind(choice->channel, choice->stripText);
    return true;
  } catch (...) {
    // Built anew, which traces what fails.
    return false;
  }
}

// The window must be told in this order: add, then the values, then initialise. Both callers make
// sure that window_ is not 0.
void ControlsImpl::host(graphicalui::Control& placed, Entry& entry) {
  guimessage::postOrQueue(std::make_unique<guimessage::AddControlMessage>(
      window_, placementOf(placed, *entry.type, context_.bayName()), entry.control->reference()));
  // Initialised even when one of its values could not be sent, so it paints.
  const auto initialize = [&] {
    guimessage::postOrQueue(
        std::make_unique<guimessage::InitializeControlMessage>(window_, entry.control->reference()));
  };
  try {
    entry.control->setWindow(window_);
  } catch (...) {
    initialize();
    // Passed on so that the guard around the caller traces the failure.
    throw;
  }
  initialize();
}

void ControlsImpl::removeControl(const graphicalui::Control& placed) {
  Entry* found = find(placed);
  if (found == nullptr) return;
  // Moved out so that the control survives the erase, which leaves found dangling, and can still
  // give its reference to the message. It is destroyed on return.
  Entry entry = std::move(*found);
  controls_.erase(controls_.begin() + (found - controls_.data()));
  // A count that reaches 0 keeps its subscription until the set goes.
  if (entry.strip != nullptr) --strips_[entry.strip];
  if (window_ != 0) {
    guimessage::postOrQueue(std::make_unique<guimessage::RemoveControlMessage>(window_, entry.control->reference()));
  }
}

void ControlsImpl::stripChanged(zelk::Attribute& strip) {
  // Collected first because removing and creating alter controls_, which would invalidate a loop
  // over it. Controls built anew move to the end of the list.
  std::vector<graphicalui::Control*> changed;
  for (const Entry& entry : controls_)
    if (entry.strip == &strip) changed.push_back(entry.placed);
  // A control that keeps its type keeps its window entry and is pointed at
  // the new channel; its values go at the next flush. Any other is built anew.
  for (graphicalui::Control* placed : changed) {
    if (repoint(*placed)) continue;
    // Removal comes first, as find returns the first entry for a placed control. The count may
    // drop to 0 and rise again here, yet the strip is neither unsubscribed nor subscribed again
    // while it is delivering this change.
    removeControl(*placed);
    createControl(*placed);
  }
}

void ControlsImpl::setWindow(plat::Hwnd window) {
  if (window == window_) return;
  const plat::Hwnd previous = window_;
  // Set before the loop because host reads window_. From one window to another, each control is
  // removed from the old and hosted in the new; a change to 0 only detaches the controls and posts
  // no removal from here.
  window_ = window;
  for (Entry& entry : controls_) {
    graphicalui::Control* placed = entry.placed;
    if (previous != 0 && window_ != 0) {
      guimessage::postOrQueue(std::make_unique<guimessage::RemoveControlMessage>(previous, entry.control->reference()));
    }
    if (window_ == 0) {
      entry.control->setWindow(0);
      continue;
    }
    // The new window learns every value, not only those changed since the
    // last flush to another.
    entry.control->markAllPending();
    // Guarded one by one, so a control that fails does not keep the rest from the new window.
    zelk::runGuarded(L"Gui", L"the placed control '" + placedName(*placed) + L"' was not hosted",
                     [&] { host(*placed, entry); });
  }
}

void ControlsImpl::flush() {
  for (Entry& entry : controls_)
    entry.control->flush();
}

// Placed controls are matched by address, not by name. The pointer is valid until controls_
// changes.
ControlsImpl::Entry* ControlsImpl::find(const graphicalui::Control& placed) {
  for (Entry& entry : controls_)
    if (entry.placed == &placed) return &entry;
  return nullptr;
}

const ControlsImpl::Entry* ControlsImpl::find(const graphicalui::Control& placed) const {
  return const_cast<ControlsImpl*>(this)->find(placed);
}

Control* ControlsImpl::controlOf(const graphicalui::Control& placed) const {
  const Entry* found = find(placed);
  return found != nullptr ? found->control.get() : nullptr;
}

const guicontrols::ControlType* ControlsImpl::typeOf(const graphicalui::Control& placed) const {
  const Entry* found = find(placed);
  return found != nullptr ? found->type : nullptr;
}

// 0 stands both for a strip that was never used and for one whose controls have all gone.
std::uint32_t ControlsImpl::stripUses(const zelk::Attribute& strip) const {
  const auto found = strips_.find(const_cast<zelk::Attribute*>(&strip));
  return found != strips_.end() ? found->second : 0;
}

void ControlsImpl::added(graphicalui::Control* placed) { createControl(*placed); }

void ControlsImpl::removing(graphicalui::Control* placed) {
  // The name is read for the trace text before the removal, so the placed control must still be
  // alive during this call.
  zelk::runGuarded(L"Gui", L"the placed control '" + placedName(*placed) + L"' was not removed",
                   [&] { removeControl(*placed); });
}

void ControlsImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Gui", L"the controls of a strip were not rebuilt", [&] { stripChanged(attribute); });
}

std::unique_ptr<Controls> ControlsImplFactory::create(graphicalui::Screen& screen, guicontrols::ControlTypes& types,
                                                      BayContext& context, plat::Hwnd window) {
  return std::make_unique<ControlsImpl>(screen.controls(), types, context, window, services_, desk_);
}

}  // namespace guimodel
