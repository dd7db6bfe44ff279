#pragma once

// The card objects: one per card found in a slot of the local I/O unit or a
// stage box. The base decodes a slot's status header, enters an audio card
// in the IO tree or a GPIO card in the GPIO tree, and gives every card the
// tick of "Q47SendCommand" (50 ms) on which it sends its command field
// through its slot while command sending is allowed.
//
// Threads: main thread only; no locks.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "Q47CardTypes.h"
#include "events/EventSinks.h"
#include "events/TimerEvent.h"
#include "gpio/GPIO.h"
#include "io/IO.h"
#include "zelk/Attribute.h"

namespace q47 {

// What a card reaches of its slot.
class Q47CardEvents {
 public:
  // Sends the bytes as the card's command field; false when the frame was
  // dropped (the send gate is closed), so the card keeps them pending.
  virtual bool sendCommandField(std::span<const std::uint8_t> bytes) = 0;

 protected:
  ~Q47CardEvents() = default;
};

// Cards a model tree could not build, told once per module, slot and type.
class Q47ModelWarnings {
 public:
  using Poster = std::function<void(const std::wstring& category, const std::wstring& text)>;
  explicit Q47ModelWarnings(Poster poster = {}) : poster_(std::move(poster)) {}
  void refused(const std::string& typeName, std::uint8_t module, std::uint8_t slot);

 private:
  Poster poster_;
  std::set<std::tuple<std::uint8_t, std::uint8_t, std::string>> told_;
};

// The message-log category of a module: "Local I/O", or "Stagebox R" and
// the stage box's number in two digits.
std::wstring q47ModuleCategory(std::uint8_t module);

// What every card of the system reaches; owned by the plug-in.
struct Q47CardContext {
  events::TimerEvent* sendCommandTimer = nullptr;  // "Q47SendCommand"
  zelk::Attribute* sendQ47mCommand = nullptr;      // the card command gate; null: never open
  io::IO* io = nullptr;
  gpio::GPIO* gpio = nullptr;
  Q47ModelWarnings* warnings = nullptr;
};

using Q47AttributeList = std::vector<zelk::Attribute*>;

class Q47Card : public events::EventSink {
 public:
  Q47Card(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context);
  virtual ~Q47Card();
  Q47Card(const Q47Card&) = delete;
  Q47Card& operator=(const Q47Card&) = delete;

  // The tick of "Q47SendCommand".
  void onEvent(events::EventSink* originator) override;

  // The model card's name up to its first ":", empty without one.
  virtual std::wstring name() const = 0;
  virtual bool isCreated() const = 0;
  virtual void createInModel(bool largeConsole) = 0;
  virtual void removeFromModel() = 0;
  virtual void update() { markPending(); }
  virtual void stageboxAttached() {}
  virtual void stageboxDetached() {}
  virtual std::int32_t inputs() const = 0;
  virtual std::int32_t outputs() const = 0;
  virtual std::int32_t sourcePortCount() const = 0;
  virtual std::int32_t targetPortCount() const = 0;
  virtual std::int32_t width() const { return type_.width; }
  virtual void attach() {}
  virtual void detach() {}
  virtual void markPending() {}
  virtual void processStatusData(std::span<const std::uint8_t>) {}
  virtual void processCommandField(std::span<const std::uint8_t>) {}
  virtual void sendCommand() {}
  // What the slot calls before deleting the card.
  virtual void removeBeforeDelete() { removeFromModel(); }

  // A status reply of the card's slot (header and status data).
  void applyStatus(std::span<const std::uint8_t> payload, bool largeConsole);

  void setSlot(Q47CardEvents* slot) { slot_ = slot; }
  const Q47CardType& type() const { return type_; }
  std::uint8_t classType() const { return type_.code; }
  std::uint8_t reportedType() const { return reportedType_; }
  std::uint8_t module() const { return module_; }
  std::uint8_t slot() const { return slotNumber_; }
  bool commandSendAllowed() const { return sendAllowed_; }

  // The type a status header reports (the PLKX card in slot 7 of the local
  // unit names itself "PLKX ABB"); 0 for an empty slot or a short header.
  static std::uint8_t decodeType(std::span<const std::uint8_t> payload, std::uint8_t module, std::uint8_t slot);

 protected:
  // The channel count of a unit count of the in/out byte.
  std::int32_t channels(std::uint8_t units) const { return units * ((flags_ & 0x80) != 0 ? 8 : 2); }
  std::uint8_t inOut() const { return inOut_; }
  // A field the card keeps: its count equals the class's length and the
  // length the card announced in its last status header.
  bool fits(std::span<const std::uint8_t> bytes, std::int32_t ownLength, std::uint8_t announced) const {
    return ownLength >= 0 && bytes.size() == static_cast<std::size_t>(ownLength) && bytes.size() == announced;
  }
  std::uint8_t statusLength() const { return statusLength_; }
  std::uint8_t commandLength() const { return commandLength_; }
  // Sends through the slot; false when there is none or the frame was dropped.
  bool send(std::span<const std::uint8_t> bytes) { return slot_ != nullptr && slot_->sendCommandField(bytes); }
  void setCommandSendAllowed(bool allowed) { sendAllowed_ = allowed; }
  Q47CardContext& context() { return context_; }
  // Tells the warnings that the model refused the reported type.
  void modelRefused();

 private:
  const Q47CardType& type_;
  Q47CardContext& context_;
  std::uint8_t reportedType_ = 0;
  std::uint8_t flags_ = 0;
  std::uint8_t inOut_ = 0;
  std::uint8_t statusLength_ = 0;
  std::uint8_t commandLength_ = 0;
  Q47CardEvents* slot_ = nullptr;
  std::uint8_t module_;
  std::uint8_t slotNumber_;
  bool sendAllowed_ = false;
};

// An audio card in the IO tree, with the core's attributes its ports bind.
class Q47IOCardBase : public Q47Card {
 public:
  Q47IOCardBase(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context,
                Q47AttributeList coreIds, Q47AttributeList targets, Q47AttributeList gains);
  std::wstring name() const override;
  bool isCreated() const override { return item_ != nullptr; }
  void createInModel(bool largeConsole) override;
  void removeFromModel() override;
  std::int32_t inputs() const override { return channels(static_cast<std::uint8_t>(inOut() >> 4)); }
  std::int32_t outputs() const override { return channels(static_cast<std::uint8_t>(inOut() & 0x0F)); }
  std::int32_t sourcePortCount() const override { return portCount(L"Source"); }
  std::int32_t targetPortCount() const override { return portCount(L"Target"); }

  io::IOCard* item() const { return item_; }
  const Q47AttributeList& coreIds() const { return coreIds_; }

 private:
  std::int32_t portCount(const std::wstring& direction) const;

  io::IOCard* item_ = nullptr;
  Q47AttributeList coreIds_;
  Q47AttributeList targets_;
  Q47AttributeList gains_;
};

// A GPIO card in the GPIO tree, with the contact counts of its type.
class Q47GPIOCardBase : public Q47Card {
 public:
  using Q47Card::Q47Card;
  std::wstring name() const override;
  bool isCreated() const override { return item_ != nullptr; }
  void createInModel(bool largeConsole) override;
  void removeFromModel() override;
  std::int32_t inputs() const override { return type().gpioInputs; }
  std::int32_t outputs() const override { return type().gpioOutputs; }
  std::int32_t sourcePortCount() const override { return inputs(); }
  std::int32_t targetPortCount() const override { return outputs(); }

  gpio::GPIOCard* item() const { return item_; }

 private:
  gpio::GPIOCard* item_ = nullptr;
};

// The card of a reported type, its field lengths and behaviour from the
// type table; null for a type without class. stageboxMode and selector
// serve the link cards of a left slot (the selector outlives the card).
struct Q47CardArguments {
  Q47AttributeList coreIds, targets, gains;
  bool stageboxMode = false;
  const std::int32_t* selector = nullptr;
};
std::unique_ptr<Q47Card> makeQ47Card(const Q47CardType& type, std::uint8_t module, std::uint8_t slot,
                                     Q47CardContext& context, Q47CardArguments arguments);

}  // namespace q47
