/*
 * Keeps the card in a module's slot in step with the module's replies and with the IO and GPIO
 * trees. A status reply enters through applyStatus, which decodes the four header bytes, creates
 * or updates the model card and hands the rest to the card's own class. Command data goes out on a
 * timer tick, while sending is allowed. The cards share the trees, timer, command gate and
 * warnings through their context; timer and gate must outlive the cards, whose destructors
 * unregister from them. makeQ47Card picks the class from the type's behaviour.
 */
#include "Q47Card.h"

#include <cstdio>
#include <exception>

#include "Q47MicCards.h"
#include "platform/debug_output.h"
#include "platform/text.h"

namespace q47 {

void Q47ModelWarnings::refused(const std::string& typeName, std::uint8_t module, std::uint8_t slot) {
  // emplace reports false for a triple already in the set, so replies that repeat the same refused
  // card post one message; the same type in another slot posts its own.
  if (!told_.emplace(module, slot, typeName).second || !poster_) return;
  poster_(q47ModuleCategory(module),
          L"card \"" + plat::fromUtf8(typeName) + L"\" in slot " + std::to_wstring(slot) + L" has no definition");
}

std::wstring q47ModuleCategory(std::uint8_t module) {
  if (module == 0) return L"Local I/O";
  // Sixteen characters are enough for any module number: the text takes ten, the number at most
  // three, plus the terminator. Module 1 gives "Stagebox R01".
  wchar_t text[16];
  std::swprintf(text, 16, L"Stagebox R%02u", static_cast<unsigned>(module));
  return text;
}

Q47Card::Q47Card(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context)
    : type_(type), context_(context), module_(module), slotNumber_(slot) {
  if (context_.sendCommandTimer != nullptr) context_.sendCommandTimer->addEventSink(this);
}

Q47Card::~Q47Card() {
  // Without this the timer would go on calling a destroyed card.
  if (context_.sendCommandTimer != nullptr) context_.sendCommandTimer->removeEventSink(this);
}

// Exceptions end here, so a card that fails to send does not throw into the timer that called it.
void Q47Card::onEvent(events::EventSink*) {
  try {
    if (sendAllowed_) sendCommand();
  } catch (const std::exception& e) {
    plat::debugOutput(L"Q47Card::onEvent: " + plat::fromUtf8(e.what()) + L"\n");
  }
}

// Gives 0 for an empty slot or a short header. The low six type bits come from byte 0, the upper
// two from bits 5 and 6 of byte 3: 0x85 and 0x23 give 0x40 | 0x05 = 69. Type 56 becomes 72 in slot
// 7 of the local unit only.
std::uint8_t Q47Card::decodeType(std::span<const std::uint8_t> payload, std::uint8_t module, std::uint8_t slot) {
  if (payload.size() < 4 || payload[0] == 0) return 0;
  const auto type = static_cast<std::uint8_t>(((payload[3] & 0x60) << 1) | (payload[0] & 0x3F));
  return type == 56 && module == 0 && slot == 7 ? 72 : type;
}

void Q47Card::applyStatus(std::span<const std::uint8_t> payload, bool largeConsole) {
  if (payload.size() < 4) return;
  // The header fields are stored before the model card is made, because createInModel looks the
  // card up by the reported type.
  reportedType_ = decodeType(payload, module_, slotNumber_);
  flags_ = static_cast<std::uint8_t>(payload[0] & 0xC0);
  inOut_ = payload[1];
  commandLength_ = static_cast<std::uint8_t>(payload[2] & 0x1F);
  // Byte 3 is shared: its low five bits are the status length, while bits 5 and 6 belong to the
  // type.
  statusLength_ = static_cast<std::uint8_t>(payload[3] & 0x1F);
  if (isCreated()) {
    update();
  } else {
    createInModel(largeConsole);
  }
  // Comes last so that a card just created has run attach and a GPIO card has contacts to write
  // to. A payload of exactly four bytes passes on an empty span.
  processStatusData(payload.subspan(4));
}

void Q47Card::modelRefused() {
  if (context_.warnings == nullptr) return;
  // A type missing from the table has no name to report, so nothing is posted for it.
  if (const Q47CardType* reported = findQ47CardType(reportedType_))
    context_.warnings->refused(reported->typeName, module_, slotNumber_);
}

namespace {

// Cuts the name at the first colon; without one, find gives npos and the whole name is kept.
std::wstring prefixOf(const std::string& itemName) { return plat::fromUtf8(itemName.substr(0, itemName.find(':'))); }

}  // namespace

Q47IOCardBase::Q47IOCardBase(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context,
                             Q47AttributeList coreIds, Q47AttributeList targets, Q47AttributeList gains)
    : Q47Card(type, module, slot, context),
      coreIds_(std::move(coreIds)),
      targets_(std::move(targets)),
      gains_(std::move(gains)) {}

std::wstring Q47IOCardBase::name() const { return item_ != nullptr ? prefixOf(item_->getName()) : std::wstring(); }

void Q47IOCardBase::createInModel(bool largeConsole) {
  // Makes repeated calls harmless: a card already in the tree is not added twice.
  if (item_ != nullptr || context().io == nullptr) return;
  const Q47CardType* reported = findQ47CardType(reportedType());
  if (reported == nullptr) return;
  item_ = context().io->addCard(reported->typeName, module(), slot(), coreIds_, targets_, gains_,
                                static_cast<std::uint32_t>(std::max(outputs(), 0)), largeConsole);
  // item_ stays null after a refusal, so a later call tries again.
  if (item_ == nullptr) {
    modelRefused();
    return;
  }
  attach();
}

void Q47IOCardBase::removeFromModel() {
  if (item_ == nullptr) return;
  // Detaching comes before removeCard, while the item's attributes can still be reached.
  detach();
  const Q47CardType* reported = findQ47CardType(reportedType());
  if (reported == nullptr) return;
  context().io->removeCard(reported->typeName, module(), slot());
  item_ = nullptr;
}

// Counts the ports whose "Direction" equals the given text exactly; ports without that attribute
// are left out, and a card without a model item has 0.
std::int32_t Q47IOCardBase::portCount(const std::wstring& direction) const {
  if (item_ == nullptr) return 0;
  std::int32_t count = 0;
  for (std::size_t i = 0; i < item_->ports().getCount(); ++i) {
    const zelk::Attribute* found = item_->ports().getAt(i).getAttributes().lookup("Direction");
    if (found != nullptr && found->getValueAsString() == direction) ++count;
  }
  return count;
}

std::wstring Q47GPIOCardBase::name() const { return item_ != nullptr ? prefixOf(item_->getName()) : std::wstring(); }

void Q47GPIOCardBase::createInModel(bool) {
  if (item_ != nullptr || context().gpio == nullptr) return;
  const Q47CardType* reported = findQ47CardType(reportedType());
  if (reported == nullptr) return;
  item_ = context().gpio->addCard(reported->typeName, module(), slot(), inputs(), outputs());
  if (item_ == nullptr) {
    modelRefused();
    return;
  }
  attach();
}

void Q47GPIOCardBase::removeFromModel() {
  if (item_ == nullptr) return;
  detach();
  const Q47CardType* reported = findQ47CardType(reportedType());
  if (reported == nullptr) return;
  context().gpio->removeCard(reported->typeName, module(), slot());
  item_ = nullptr;
}

namespace {

// A card whose whole behaviour is keeping its status and command fields.
class Q47PassThroughCard : public Q47IOCardBase {
 public:
  using Q47IOCardBase::Q47IOCardBase;
  void processStatusData(std::span<const std::uint8_t> bytes) override {
    // Bytes that do not fit the type's length and the reported one leave the stored field as it
    // was.
    if (fits(bytes, type().statusLength, statusLength())) statusField_.assign(bytes.begin(), bytes.end());
  }
  void processCommandField(std::span<const std::uint8_t> bytes) override {
    if (fits(bytes, type().commandLength, commandLength())) commandField_.assign(bytes.begin(), bytes.end());
  }

 private:
  std::vector<std::uint8_t> statusField_;
  std::vector<std::uint8_t> commandField_;
};

// A pass-through card that a stage box can take over: while it serves one,
// it has no card in the model and its ports are the stage box's.
class Q47StageboxModeCard : public Q47PassThroughCard {
 public:
  Q47StageboxModeCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context,
                      Q47CardArguments& arguments)
      : Q47PassThroughCard(type, module, slot, context, arguments.coreIds, arguments.targets, arguments.gains),
        stageboxMode_(arguments.stageboxMode) {}
  void createInModel(bool largeConsole) override {
    if (!stageboxMode_) Q47PassThroughCard::createInModel(largeConsole);
  }
  void stageboxAttached() override {
    // The flag must change before the virtual removeFromModel runs: the Dante/MADI card reads it
    // there and keeps its model card, while the MADI card drops its own.
    stageboxMode_ = true;
    removeFromModel();
  }
  void stageboxDetached() override {
    // Cleared first, because createInModel does nothing while the flag is set.
    stageboxMode_ = false;
    createInModel(false);
  }
  std::int32_t sourcePortCount() const override {
    return stageboxMode_ ? inputs() : Q47PassThroughCard::sourcePortCount();
  }
  std::int32_t targetPortCount() const override {
    return stageboxMode_ ? outputs() : Q47PassThroughCard::targetPortCount();
  }

 protected:
  bool stageboxMode() const { return stageboxMode_; }

 private:
  bool stageboxMode_;
};

// The MADI card: while a stage box is linked through it, its channels are the
// stage box's, so it leaves the IO tree.
class Q47MadiCard final : public Q47StageboxModeCard {
 public:
  Q47MadiCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context,
              Q47CardArguments& arguments)
      : Q47StageboxModeCard(type, module, slot, context, arguments) {}
  // A fixed text is needed in stage-box mode, as the inherited name is empty once the model item
  // is gone.
  std::wstring name() const override { return stageboxMode() ? L"MADI - STAGE BOX" : Q47PassThroughCard::name(); }
};

// The Dante/MADI link card of the Ke3k's local unit, named after the
// console's selector.
class Q47Ke3kLocalDanteMadiCard final : public Q47StageboxModeCard {
 public:
  Q47Ke3kLocalDanteMadiCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context,
                            Q47CardArguments& arguments)
      : Q47StageboxModeCard(type, module, slot, context, arguments), selector_(arguments.selector) {}
  std::wstring name() const override {
    // Read at each call, so the name follows the selector; a null pointer counts as 0. The
    // brackets mark the selected side, and a value other than 0 or 1 marks neither.
    const std::int32_t selector = selector_ != nullptr ? *selector_ : 0;
    if (selector == 0) return stageboxMode() ? L"DANTE Stagebox" : L"[DANTE] / MADI";
    if (selector == 1) return stageboxMode() ? L"MADI Stagebox" : L"DANTE / [MADI]";
    return L"DANTE / MADI";
  }
  void removeFromModel() override {
    // Keeps the model card while a stage box is linked; removeBeforeDelete goes past this check by
    // calling the base directly.
    if (!stageboxMode()) Q47PassThroughCard::removeFromModel();
  }
  // A card going away takes its model card with it, stage box or not.
  void removeBeforeDelete() override { Q47PassThroughCard::removeFromModel(); }

 private:
  // Not owned; it must stay valid as long as name() can be called.
  const std::int32_t* selector_;
};

// A GPIO card: inputs follow the status field, outputs are sent as the
// command field, highest output byte first.
class Q47GPIOCard final : public Q47GPIOCardBase, public zelk::AttributeEventSink {
 public:
  using Q47GPIOCardBase::Q47GPIOCardBase;
  ~Q47GPIOCard() override { unwatch(); }

  void attach() override {
    // Drops earlier registrations first, so attaching again does not register this sink twice.
    unwatch();
    // One byte per eight outputs, starting at 0: 16 outputs give two bytes.
    outputBytes_.assign(static_cast<std::size_t>(outputs() / 8), 0);
    for (std::size_t i = 0; i < item()->ports().getCount(); ++i) {
      auto& attributes = item()->ports().getAt(i).getAttributes();
      zelk::Attribute* direction = attributes.lookup("Direction");
      zelk::Attribute* contact = attributes.lookup("Contact");
      // A port without a contact takes no place in the lists, so a bit number counts only the
      // contacts of its own direction.
      if (contact == nullptr) continue;
      if (direction != nullptr && direction->getValueAsString() == L"Output") {
        contact->addEventSink(this);
        outputContacts_.push_back(contact);
      } else {
        inputContacts_.push_back(contact);
      }
    }
    if (context().sendQ47mCommand != nullptr) {
      context().sendQ47mCommand->addEventSink(this);
      watchingGate_ = true;
      // The sink hears only of later changes, so the gate's present value is read once here.
      setCommandSendAllowed(context().sendQ47mCommand->getValueAsLong() == 1);
    }
  }
  void detach() override { unwatch(); }
  void markPending() override { dirty_ = true; }

  void processStatusData(std::span<const std::uint8_t> bytes) override {
    if (!fits(bytes, inputs() / 8, statusLength())) return;
    for (std::size_t i = 0; i < inputContacts_.size() && i / 8 < bytes.size(); ++i)
      inputContacts_[i]->setValue(std::int32_t{((bytes[i / 8] >> (i % 8)) & 1) != 0 ? 0 : 1});
  }
  void processCommandField(std::span<const std::uint8_t> bytes) override {
    if (!fits(bytes, outputs() / 8, commandLength())) return;
    // Reversed, since the wire has the highest byte first: 01 80 is stored as 80 01, so outputs 7
    // and 8 are on. dirty_ is left alone, so a reply by itself causes no sending.
    outputBytes_.assign(bytes.rbegin(), bytes.rend());
  }
  void sendCommand() override {
    if (!dirty_) return;
    const std::vector<std::uint8_t> wire(outputBytes_.rbegin(), outputBytes_.rend());
    // A send that reports failure leaves the card dirty, and the next tick tries again. The frame
    // carries the complete output state, so several changes between two ticks need only one.
    if (send(wire)) dirty_ = false;
  }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    try {
      if (&attribute == context().sendQ47mCommand) {
        const bool open = attribute.getValueAsLong() == 1;
        setCommandSendAllowed(open);
        // Changes made while the gate was closed were not sent, so opening it schedules the whole
        // state.
        if (open) dirty_ = true;
        return;
      }
      for (std::size_t i = 0; i < outputContacts_.size(); ++i) {
        if (outputContacts_[i] != &attribute || i / 8 >= outputBytes_.size()) continue;
        // Output 10 is bit 2 of byte 1, mask 0x04.
        const auto bit = static_cast<std::uint8_t>(1U << (i % 8));
        // Only the lowest bit of the value counts, so 2 means off.
        if ((attribute.getValueAsLong() & 1) != 0) {
          outputBytes_[i / 8] |= bit;
        } else {
          outputBytes_[i / 8] &= static_cast<std::uint8_t>(~bit);
        }
        dirty_ = true;
      }
    } catch (const std::exception& e) {
      plat::debugOutput(L"Q47GPIOCard: " + plat::fromUtf8(e.what()) + L"\n");
    }
  }

 private:
  // Can be called repeatedly, as attach, detach and the destructor do: the lists are emptied and
  // the flag cleared, so a second call finds nothing to remove. Input contacts were never given
  // this sink and are just forgotten.
  void unwatch() {
    for (zelk::Attribute* contact : outputContacts_)
      contact->removeEventSink(this);
    outputContacts_.clear();
    inputContacts_.clear();
    if (watchingGate_) context().sendQ47mCommand->removeEventSink(this);
    watchingGate_ = false;
  }

  std::vector<zelk::Attribute*> inputContacts_;
  std::vector<zelk::Attribute*> outputContacts_;
  std::vector<std::uint8_t> outputBytes_;  // output 8k + b in bit b of byte k
  bool watchingGate_ = false;
  bool dirty_ = false;
};

}  // namespace

std::unique_ptr<Q47Card> makeQ47Card(const Q47CardType& type, std::uint8_t module, std::uint8_t slot,
                                     Q47CardContext& context, Q47CardArguments arguments) {
  auto& a = arguments;
  switch (type.behaviour) {
    case Q47Behaviour::None:
      // Callers must expect null for a type without behaviour.
      return nullptr;
    case Q47Behaviour::PassThrough:
      return std::make_unique<Q47PassThroughCard>(type, module, slot, context, a.coreIds, a.targets, a.gains);
    case Q47Behaviour::Madi:
      return std::make_unique<Q47MadiCard>(type, module, slot, context, a);
    case Q47Behaviour::DanteMadi:
      return std::make_unique<Q47Ke3kLocalDanteMadiCard>(type, module, slot, context, a);
    case Q47Behaviour::Gpio:
      return std::make_unique<Q47GPIOCard>(type, module, slot, context);
    // A behaviour without a case of its own ends up with the microphone cards' factory, so a new
    // kind handled in this file needs a case above.
    default:
      return makeQ47MicCard(type, module, slot, context, a);
  }
}

}  // namespace q47
