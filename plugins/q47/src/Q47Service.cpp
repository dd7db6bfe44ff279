/*
 * Runs the receive parser and the slot logic without the event and attribute wiring of
 * Q47SerialData. The message counter feeds bytes to a parser and counts the messages it delivers.
 * The slot rig sends parsed replies through a router to the slots of their module, which build
 * cards and answer through a sender that only counts frames. Its context has no status item and no
 * selector, so the slots write no rows.
 */
#include "q47/Q47Service.h"

#include "Q47SerialData.h"
#include "Q47Slot.h"

namespace q47 {

namespace {

class Q47CountingListener final : public Q47MessageToHostEvents {
 public:
  void onModType(const Q47ModTypeMessageToHost&) override { ++count; }
  void onFwVer(const Q47FwVerMessageToHost&) override { ++count; }
  void onStatus(const Q47StatusMessageToHost&) override { ++count; }
  void onCommand(const Q47CommandMessageToHost&) override { ++count; }
  void onFumble(const Q47FumbleMessageToHost&) override { ++count; }
  void onWellness(const Q47WellnessMessageToHost&) override { ++count; }
  void onError(const Q47ErrorMessageToHost&) override { ++count; }
  std::size_t count = 0;
};

}  // namespace

struct Q47MessageCounter::Parts {
  Q47CountingListener listener;
  Q47Receiver receiver;
};

Q47MessageCounter::Q47MessageCounter() : parts_(std::make_unique<Parts>()) {
  parts_->receiver.addListener(&parts_->listener);
}

Q47MessageCounter::~Q47MessageCounter() { parts_->receiver.removeListener(&parts_->listener); }

// Returns the running total since construction, not the messages of this call. A frame split over
// two calls is counted in the one that brings its end byte.
std::size_t Q47MessageCounter::feed(std::span<const std::uint8_t> bytes) {
  parts_->receiver.receive(bytes);
  return parts_->listener.count;
}

namespace {

class Q47CountingSender final : public Q47Sender {
 public:
  // Reports success each time, so to slots and cards the send gate looks open.
  bool send(const Q47MessageFromHostBase& message) override {
    ++frames;
    bytes += message.bytes().size();
    return true;
  }
  std::size_t frames = 0;
  std::size_t bytes = 0;
};

class Q47RigRouter final : public Q47MessageToHostEvents {
 public:
  explicit Q47RigRouter(std::vector<std::unique_ptr<Q47ModuleSlots>>& modules) : modules_(modules) {}
  void onStatus(const Q47StatusMessageToHost& m) override {
    if (auto* slots = module(m.module())) slots->status(m);
  }
  void onCommand(const Q47CommandMessageToHost& m) override {
    if (auto* slots = module(m.module())) slots->command(m);
  }
  void onFumble(const Q47FumbleMessageToHost& m) override {
    if (auto* slots = module(m.module())) slots->fumble(m);
  }

 private:
  // Null for a module number beyond the rig's modules; the handlers then ignore the reply.
  Q47ModuleSlots* module(std::uint8_t number) { return number < modules_.size() ? modules_[number].get() : nullptr; }
  std::vector<std::unique_ptr<Q47ModuleSlots>>& modules_;
};

}  // namespace

// The member order matters: the modules keep a reference to context, which points to cards and
// sender, and the router refers to modules. Destruction in reverse order takes the users down
// first.
struct Q47SlotRig::Parts {
  Q47CardContext cards;
  Q47ModuleContext context;
  Q47CountingSender sender;
  std::vector<std::unique_ptr<Q47ModuleSlots>> modules;
  Q47RigRouter router{modules};
  Q47Receiver receiver;
};

Q47SlotRig::Q47SlotRig(io::IO* io, gpio::GPIO* gpio, zelk::Attribute& sendQ47mCommand,
                       std::vector<zelk::Attribute*> coreIds, std::vector<zelk::Attribute*> targets,
                       std::vector<zelk::Attribute*> gains)
    : parts_(std::make_unique<Parts>()) {
  parts_->cards.io = io;
  parts_->cards.gpio = gpio;
  parts_->cards.sendQ47mCommand = &sendQ47mCommand;
  parts_->context.cards = &parts_->cards;
  parts_->context.sender = &parts_->sender;
  // The bound is inclusive, giving kStageboxCount + 1 modules. Each gets its own copy of the lists
  // and its own allocation counters, so the same attributes are dealt out anew in each module.
  for (std::uint8_t module = 0; module <= kStageboxCount; ++module)
    parts_->modules.push_back(std::make_unique<Q47ModuleSlots>(module, parts_->context, coreIds, targets, gains));
  parts_->receiver.addListener(&parts_->router);
}

Q47SlotRig::~Q47SlotRig() {
  parts_->receiver.removeListener(&parts_->router);
  // Destroying the slots removes their cards, which must happen while the contexts and the sender
  // still exist.
  parts_->modules.clear();
}

void Q47SlotRig::receive(std::span<const std::uint8_t> bytes) { parts_->receiver.receive(bytes); }

void Q47SlotRig::tick() {
  // The inclusive bound takes in the GPIO slot. Slots without a card are skipped, and the cards
  // are called with a null event.
  for (auto& module : parts_->modules)
    for (std::size_t slot = 0; slot <= kGpioSlot; ++slot)
      if (Q47Card* card = module->slot(slot).card()) card->onEvent(nullptr);
}

void Q47SlotRig::markAllPending() {
  for (auto& module : parts_->modules)
    for (std::size_t slot = 0; slot <= kGpioSlot; ++slot)
      if (Q47Card* card = module->slot(slot).card()) card->markPending();
}

std::size_t Q47SlotRig::cards() const {
  std::size_t count = 0;
  for (const auto& module : parts_->modules)
    for (std::size_t slot = 0; slot <= kGpioSlot; ++slot)
      count += module->slot(slot).card() != nullptr ? 1 : 0;
  return count;
}

// Includes the requests the slots send themselves, not just the cards' command fields.
std::size_t Q47SlotRig::framesSent() const { return parts_->sender.frames; }

}  // namespace q47
