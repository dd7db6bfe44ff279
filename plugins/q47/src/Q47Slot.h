#pragma once

// The slots of one module: twelve card slots in six double slots (even =
// left, odd = right) and the GPIO slot 12. A slot turns the type its status
// replies report into a card object, hands the replies to it, and writes its
// element of the module's status rows ("Card Types", "Card Ids", "Card
// States", ... or the single "GPIO ..." values). The channel allocation
// (fields 13 and 14) deals the core's I/O-system channels out to the slots.
//
// Threads: main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "Q47Card.h"
#include "Q47MessagesToHost.h"
#include "Q47SerialData.h"
#include "zelk/Collection.h"

namespace q47 {

// What the slots of a module share; owned by the module's owner.
struct Q47ModuleContext {
  Q47CardContext* cards = nullptr;
  zelk::Attributes* status = nullptr;   // the module's status item; null: no rows written
  zelk::Attribute* selector = nullptr;  // "DanteMadiSelector" "Value" under "Core", if any
  bool largeConsole = false;            // a Ke5k or Ke7k
  Q47Sender* sender = nullptr;          // null: requests go nowhere
};

enum class Q47SlotSide { Left, Right, Gpio };

class Q47Slot final : public Q47CardEvents, public zelk::AttributeEventSink {
 public:
  Q47Slot(std::uint8_t module, std::uint8_t slot, Q47SlotSide side, Q47ModuleContext& context);
  ~Q47Slot();
  Q47Slot(const Q47Slot&) = delete;
  Q47Slot& operator=(const Q47Slot&) = delete;

  bool sendCommandField(std::span<const std::uint8_t> bytes) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  void statusReceived(std::span<const std::uint8_t> payload);
  void commandFieldReceived(std::span<const std::uint8_t> payload);
  void fumbleReceived(const Q47FumbleMessageToHost& reply);
  void allocationChanged();
  void moduleReset();
  void requestFumble();
  // A stage box linked through this (left) slot came or went.
  void setStageboxAttached(bool attached);
  void refreshStatus();

  void setPartner(Q47Slot* partner) { partner_ = partner; }
  Q47AttributeList& coreIds() { return coreIds_; }
  Q47AttributeList& targets() { return targets_; }
  Q47AttributeList& gains() { return gains_; }
  Q47Card* card() const { return card_.get(); }
  std::uint8_t number() const { return slot_; }
  bool slotOk() const { return flagB_; }

 private:
  bool ensureCard(std::uint8_t type);
  bool accepts(Q47SlotKind kind) const;
  void removeCard();
  void send(const Q47MessageFromHostBase& message);
  void writeRow();
  void writeGpioValues();

  std::uint8_t module_;
  std::uint8_t slot_;
  Q47SlotSide side_;
  Q47ModuleContext& context_;
  std::unique_ptr<Q47Card> card_;
  std::int32_t selector_ = 0;
  bool flagA_ = false;
  bool flagB_ = false;
  bool stageboxAttached_ = false;
  Q47Slot* partner_ = nullptr;
  Q47AttributeList coreIds_, targets_, gains_;
};

// The core's I/O-system channels of a module, dealt out to its card slots by
// the allocation fields 13 and 14: two 64-bit words, six 10-bit groups each
// (left flag, right flag, left nibble, right nibble), word 1 for the Core
// Ids, word 2 for the Targets and Gains.
class Q47SlotAllocation {
 public:
  Q47SlotAllocation(Q47AttributeList coreIds, Q47AttributeList targets, Q47AttributeList gains)
      : coreIds_(std::move(coreIds)), targets_(std::move(targets)), gains_(std::move(gains)) {}
  // Resets every card slot and hands each its share; field 13 starts the
  // counters again, field 14 continues them.
  void apply(std::uint8_t field, std::span<const std::uint8_t> payload, std::span<Q47Slot* const> slots);

 private:
  Q47AttributeList coreIds_, targets_, gains_;
  std::size_t nextCoreId_ = 0, nextTarget_ = 0, nextGain_ = 0;
};

// The thirteen slots of one module with its allocation, and the routing of
// the module's slot replies to them.
class Q47ModuleSlots {
 public:
  Q47ModuleSlots(std::uint8_t module, Q47ModuleContext& context, Q47AttributeList coreIds, Q47AttributeList targets,
                 Q47AttributeList gains);
  ~Q47ModuleSlots();

  // Status of a card slot or the GPIO slot (the front panel is not a slot).
  void status(const Q47StatusMessageToHost& reply);
  // A command field of a slot, or an allocation field.
  void command(const Q47CommandMessageToHost& reply);
  void fumble(const Q47FumbleMessageToHost& reply);
  // Asks every slot for its fumble reply.
  void requestFumbles();
  // Every card slot empty and "error" until its fumble reply (a restart);
  // the GPIO slot keeps its card.
  void reset();

  Q47Slot& slot(std::size_t number) { return *slots_.at(number); }
  // The Core Ids, Targets and Gains of double slot k, left slot's first.
  Q47AttributeList doubleSlotList(std::size_t k, int list) const;
  std::uint8_t module() const { return module_; }

 private:
  std::uint8_t module_;
  std::array<std::unique_ptr<Q47Slot>, kCardSlots + 1> slots_;
  std::array<Q47Slot*, kCardSlots> cardSlots_{};
  Q47SlotAllocation allocation_;
};

}  // namespace q47
