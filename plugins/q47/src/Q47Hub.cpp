/*
 * Routes serial replies to the module they name: module 0 is served by the hub's own slots and
 * front panel, a higher number by a stage box object. Stage boxes are built on demand from channel
 * lists of the local double slots, so a changed local allocation or a local restart drops them and
 * requests them again. Local unit and stage boxes use the same request sequence after a connection
 * or restart, and its replies drive the slots. Hibernate and resume mute the lost-connection
 * message.
 */
#include "Q47Hub.h"

#include <exception>

#include "messagelog/MessageLog.h"
#include "platform/debug_output.h"
#include "platform/text.h"

namespace q47 {

namespace {

// Null when the category or the parameter is missing, so callers can treat the item as optional.
zelk::Attributes* statusItem(status::Status& status, const char* category, const std::string& parameter) {
  status::Category* found = status.categories().lookup(category);
  status::Parameter* item = found != nullptr ? found->parameters().lookup(parameter) : nullptr;
  return item != nullptr ? &item->getAttributes() : nullptr;
}

zelk::Attribute& statusValue(status::Status& status, const char* category, const std::string& parameter,
                             const char* name) {
  return status.categories().find(category).parameters().find(parameter).getAttributes().find(name);
}

// Module 0 gives "Local I/O", module 3 gives "3 Stagebox"; the name must match the parameter under
// "System Information".
std::string moduleItemName(std::uint8_t module) {
  return module == 0 ? std::string("Local I/O") : std::to_string(module) + " Stagebox";
}

// The request sequence of a module; module 0 asks for its second allocation field too.
void sendQ47RequestSequence(Q47Sender& sender, std::uint8_t module) {
  sender.send(Q47RepStartMessage());
  sender.send(Q47ReqModTypeMessage(module));
  sender.send(Q47ReqWellnessMessage(module));
  sender.send(Q47ReqSlotCommandFieldMessage(module, kAllocationField1));
  if (module == 0) sender.send(Q47ReqSlotCommandFieldMessage(module, kAllocationField2));
  // The reply goes to the front panel, where a clear bit 0 in the flags leads to moduleRestarted.
  sender.send(Q47ReqSlotStatusMessage(module, kFrontPanelSlot));
}

}  // namespace

// ---- stage boxes ----

Q47Stagebox::Q47Stagebox(std::uint8_t module, Q47Hub& hub, const Q47CoreParameters& lists)
    : module_(module), hub_(hub), item_(hub.moduleItem(module)) {
  // A copy of the local unit's context: the pointers to the sender and the card context stay
  // shared, and only the status item is replaced by the box's own.
  context_ = hub.localContext();
  context_.status = &item_;
  frontpanel_ = std::make_unique<Q47Frontpanel>(module, item_, hub.frontPanelTimer());
  slots_ = std::make_unique<Q47ModuleSlots>(module, context_, lists.coreIds, lists.targets, lists.gains);
  status_ = std::make_unique<Q47Status>(item_, hub.coreStatus());
  communication_ = std::make_unique<Q47Communication>(module, item_.find("Communication"), hub.q47Communication(),
                                                      hub.firstSnapshotApplied());
  frontpanel_->setListener(this);
  // Evaluates at once and may call connected from inside the constructor, so it comes after the
  // slots, status and front panel exist.
  communication_->setListener(this);
  requestSequence();
}

Q47Stagebox::~Q47Stagebox() {
  // Both listeners are cleared first, so no callback reaches the box while its parts are being
  // destroyed.
  communication_->setListener(nullptr);
  frontpanel_->clearListener();
  communication_.reset();
  slots_.reset();
  status_.reset();
  frontpanel_.reset();
}

void Q47Stagebox::requestSequence() {
  // A new request sequence ends the muting set by suppressLostConnection, so the next loss is
  // posted again.
  suppressLost_ = false;
  sendQ47RequestSequence(hub_.serial(), module_);
}

void Q47Stagebox::status(const Q47StatusMessageToHost& reply) {
  if (reply.slot() == kFrontPanelSlot) {
    frontpanel_->status(reply.payload());
  } else {
    slots_->status(reply);
  }
}

void Q47Stagebox::command(const Q47CommandMessageToHost& reply) {
  if (reply.slot() == kAllocationField2) return;  // only the local unit has a second field
  if (reply.slot() != kAllocationField1) {
    slots_->command(reply);
    return;
  }
  // Only a changed allocation reaches the slots; a repeated one just requests the fumbles again
  // below.
  if (reply.payload() != lastAllocation_) {
    lastAllocation_ = reply.payload();
    slots_->command(reply);
    // Told after the slots have received the new allocation, not before.
    slots_->slot(kGpioSlot).allocationChanged();
  }
  slots_->requestFumbles();
}

// The hub deals with the module-gone flag before it calls here, since that flag removes this
// object.
void Q47Stagebox::wellness(const Q47WellnessMessageToHost& reply) {
  if (reply.rescanSlots())
    for (std::uint8_t slot = 0; slot < kCardSlots; ++slot)
      slots_->slot(slot).requestFumble();
  if (reply.rxOverflow()) hub_.post(messagelog::kSysInfo, q47ModuleCategory(module_), L"RX overflow");
  if (reply.txOverflow()) hub_.post(messagelog::kSysInfo, q47ModuleCategory(module_), L"TX overflow");
}

void Q47Stagebox::error(const Q47ErrorMessageToHost& reply) {
  // These three codes are posted as warnings, any other code, such as 0x53, as an error.
  const bool slotAccess = reply.code() == 0x52 || reply.code() == 0x54 || reply.code() == 0x55;
  hub_.post(slotAccess ? messagelog::kSysWarning : messagelog::kError, q47ModuleCategory(module_), reply.text());
}

void Q47Stagebox::moduleRestarted(std::uint8_t) {
  slots_->reset();
  requestSequence();
}

void Q47Stagebox::connected(std::uint8_t) { requestSequence(); }

void Q47Stagebox::disconnected(std::uint8_t) {
  if (!suppressLost_) hub_.post(messagelog::kError, q47ModuleCategory(module_), L"Lost Connection");
}

// ---- the hub ----

Q47Hub::Q47Hub(Q47HubRoots roots, Q47CoreParameters lists)
    : roots_(std::move(roots)),
      lists_(std::move(lists)),
      warnings_([this](const std::wstring& category, const std::wstring& text) {
        post(messagelog::kSysWarning, category, text);
      }) {
  status::Status& status = *roots_.status;
  events::Events& events = *roots_.events;
  q47Communication_ = &statusValue(status, "System Information", "Core", "Q47 Communication");
  firstSnapshot_ = &statusValue(status, "Snapshot", "First Snapshot Applied", "Value");
  // Stays null when the item or its "Status" attribute is missing, and is handed to each Q47Status
  // in that form.
  coreStatus_ = statusItem(status, "System Information", "Core") != nullptr
                    ? statusItem(status, "System Information", "Core")->lookup("Status")
                    : nullptr;
  frontPanelTimer_ = &events.timerEvents().find("Q47FrontPanelUpdate");
  cards_.sendCommandTimer = &events.timerEvents().find("Q47SendCommand");
  cards_.sendQ47mCommand = &statusValue(status, "Core", "Parameter Communication", "SendQ47mCommand");
  cards_.io = roots_.io;
  cards_.gpio = roots_.gpio;
  cards_.warnings = &warnings_;
  zelk::Attributes& local = moduleItem(0);
  if (zelk::Attributes* selector = statusItem(status, "Core", "DanteMadiSelector"))
    context_.selector = selector->lookup("Value");
  if (zelk::Attributes* product = statusItem(status, "System Information", "Product Information")) {
    const zelk::Attribute* name = product->lookup("Name");
    // True for exactly two product names; a missing name counts as a smaller console.
    context_.largeConsole =
        name != nullptr && (name->getValueAsString() == L"Ke5k" || name->getValueAsString() == L"Ke7k");
  }
  context_.cards = &cards_;
  context_.status = &local;

  serial_ = std::make_unique<Q47SerialData>(events.dataEvents().find("Q47DataReceive"),
                                            events.dataEvents().find("Q47DataSend"),
                                            statusValue(status, "Core", "Parameter Communication", "SendCoreStatus"));
  // The slots built below work with this context, so the sender has to be in place before them.
  context_.sender = serial_.get();
  frontpanel_ = std::make_unique<Q47Frontpanel>(0, local, *frontPanelTimer_);
  slots_ = std::make_unique<Q47ModuleSlots>(0, context_, lists_.coreIds, lists_.targets, lists_.gains);
  status_ = std::make_unique<Q47Status>(local, coreStatus_);
  communication_ =
      std::make_unique<Q47Communication>(0, local.find("Communication"), *q47Communication_, *firstSnapshot_);
  // Listeners are registered last because a reply or an immediate connected call uses the slots,
  // the front panel and the serial link.
  serial_->receiver().addListener(this);
  frontpanel_->setListener(this);
  communication_->setListener(this);
}

Q47Hub::~Q47Hub() {
  // Callbacks are cut before anything is destroyed, so no reply or connection change arrives at a
  // half-dismantled hub.
  communication_->setListener(nullptr);
  frontpanel_->clearListener();
  serial_->receiver().removeListener(this);
  lastAllocation_[0].clear();
  lastAllocation_[1].clear();
  communication_.reset();
  status_.reset();
  // The boxes are destroyed directly, without the detach call to the local slots that
  // removeStagebox makes.
  for (auto& box : stageboxes_)
    box.reset();
  slots_.reset();
  frontpanel_.reset();
  // Goes last, because the contexts of the local slots and of the stage boxes hold a pointer to it
  // as their sender.
  serial_.reset();
}

zelk::Attributes& Q47Hub::moduleItem(std::uint8_t module) {
  return roots_.status->categories()
      .find("System Information")
      .parameters()
      .find(moduleItemName(module))
      .getAttributes();
}

void Q47Hub::post(std::int32_t type, const std::wstring& category, const std::wstring& text) {
  // Without a poster the message is dropped silently.
  if (roots_.poster) roots_.poster(type, category, text);
}

Q47Stagebox* Q47Hub::stagebox(std::uint8_t module, bool create) {
  // Module 0 and numbers above kStageboxCount give null, so callers must test the result.
  if (module < 1 || module > kStageboxCount) return nullptr;
  auto& entry = stageboxes_[module];
  if (entry == nullptr && create) {
    // Two local slots belong to one box: module 3 has k = 2, takes its lists from double slot 2
    // and marks slot 4 as attached.
    const std::size_t k = module - 1u;
    Q47CoreParameters lists{slots_->doubleSlotList(k, 0), slots_->doubleSlotList(k, 1), slots_->doubleSlotList(k, 2)};
    entry = std::make_unique<Q47Stagebox>(module, *this, lists);
    // Set only once the box exists, and only on creation, so one attach matches one detach in
    // removeStagebox.
    slots_->slot(2 * k).setStageboxAttached(true);
  }
  return entry.get();
}

void Q47Hub::removeStagebox(std::uint8_t module) {
  // The index is not checked here; callers pass 1 to kStageboxCount. Removing an absent box does
  // nothing, so the slot sees no second detach.
  if (stageboxes_[module] == nullptr) return;
  slots_->slot(2u * (module - 1u)).setStageboxAttached(false);
  stageboxes_[module].reset();
}

void Q47Hub::removeStageboxes() {
  for (std::uint8_t module = 1; module <= kStageboxCount; ++module)
    removeStagebox(module);
}

void Q47Hub::requestMissingStageboxes() {
  // Existing boxes are skipped because they sent their own sequence when they were built.
  for (std::uint8_t module = 1; module <= kStageboxCount; ++module)
    if (stageboxes_[module] == nullptr) sendQ47RequestSequence(*serial_, module);
}

void Q47Hub::requestSequence() { sendQ47RequestSequence(*serial_, 0); }

// Only the module number is used; the point of the call is to have the box exist.
void Q47Hub::onModType(const Q47ModTypeMessageToHost& m) { stagebox(m.module()); }

void Q47Hub::onFwVer(const Q47FwVerMessageToHost& m) { stagebox(m.module()); }

void Q47Hub::onStatus(const Q47StatusMessageToHost& m) {
  if (m.module() == 0) {
    if (m.slot() == kFrontPanelSlot) {
      frontpanel_->status(m.payload());
    } else {
      slots_->status(m);
    }
  } else if (Q47Stagebox* box = stagebox(m.module())) {
    box->status(m);
  }
}

void Q47Hub::onCommand(const Q47CommandMessageToHost& m) {
  if (m.module() == 0) {
    if (m.slot() == kAllocationField1 || m.slot() == kAllocationField2) {
      localAllocation(m);
    } else {
      slots_->command(m);
    }
  } else if (Q47Stagebox* box = stagebox(m.module())) {
    box->command(m);
  }
}

void Q47Hub::localAllocation(const Q47CommandMessageToHost& m) {
  // The two fields are remembered separately, so a change in one is not hidden by a reply for the
  // other.
  auto& last = lastAllocation_[m.slot() - kAllocationField1];
  if (m.payload() != last) {
    last = m.payload();
    slots_->command(m);
    slots_->slot(kGpioSlot).allocationChanged();
    // The stage boxes' channels come from the local slots they hang on.
    removeStageboxes();
    // With the boxes just removed, this asks every stage box number again, and the replies build
    // new boxes on the new channel lists.
    requestMissingStageboxes();
  }
  slots_->requestFumbles();
}

void Q47Hub::onFumble(const Q47FumbleMessageToHost& m) {
  if (m.module() == 0) {
    slots_->fumble(m);
  } else if (Q47Stagebox* box = stagebox(m.module())) {
    box->fumble(m);
  }
}

void Q47Hub::onWellness(const Q47WellnessMessageToHost& m) {
  if (m.module() == 0) {
    if (m.rescanSlots())
      for (std::uint8_t slot = 0; slot < kCardSlots; ++slot)
        slots_->slot(slot).requestFumble();
    if (m.rxOverflow()) post(messagelog::kSysInfo, q47ModuleCategory(0), L"RX overflow");
    if (m.txOverflow()) post(messagelog::kSysInfo, q47ModuleCategory(0), L"TX overflow");
    // Reopens moduleRestarted; the wellness request in the restart's own sequence brings this
    // reply.
    restartHandled_ = false;
  } else if (m.module() <= kStageboxCount) {
    // Tested before stagebox is called, so a module reporting itself gone is not given a new
    // object.
    if (m.moduleGone()) {
      removeStagebox(m.module());
    } else if (Q47Stagebox* box = stagebox(m.module())) {
      box->wellness(m);
    }
  }
}

void Q47Hub::onError(const Q47ErrorMessageToHost& m) {
  if (m.module() == 0) {
    const bool slotAccess = m.code() == 0x52 || m.code() == 0x54 || m.code() == 0x55;
    post(slotAccess ? messagelog::kSysWarning : messagelog::kError, q47ModuleCategory(0), m.text());
  } else if (Q47Stagebox* box = stagebox(m.module())) {
    box->error(m);
  }
}

void Q47Hub::moduleRestarted(std::uint8_t) {
  // Front panel replies may keep showing the restart until the module has settled. They are
  // ignored until a wellness reply of module 0 arrives, so the slots are not reset over and over.
  if (restartHandled_) return;
  restartHandled_ = true;
  // Removed before the slots are reset, because each removal still calls the local slot its box
  // hangs on.
  removeStageboxes();
  slots_->reset();
  requestSequence();
  requestMissingStageboxes();
}

void Q47Hub::connected(std::uint8_t) {
  // Ends the muting set by hibernate or resume, so a later loss is posted.
  suppressLost_ = false;
  requestSequence();
  requestMissingStageboxes();
}

void Q47Hub::disconnected(std::uint8_t) {
  if (!suppressLost_) post(messagelog::kError, q47ModuleCategory(0), L"Lost Connection");
}

void Q47Hub::prepareHibernate(std::int32_t phase) {
  // Each box keeps its own flag, so the hub's flag alone would not silence their messages.
  for (auto& box : stageboxes_)
    if (box != nullptr) box->suppressLostConnection();
  if (phase == 2) serial_->openGate();
  suppressLost_ = true;
}

void Q47Hub::resume() {
  // With nothing remembered, the next non-empty allocation counts as changed even if it equals the
  // old one, so the slots are updated and the stage boxes rebuilt.
  lastAllocation_[0].clear();
  lastAllocation_[1].clear();
  suppressLost_ = true;
  // Without this the state could still be Connected, and a module that answers again would bring
  // no connected call and no request sequence.
  communication_->toWait();
  for (auto& box : stageboxes_)
    if (box != nullptr) box->suppressLostConnection();
}

}  // namespace q47
