#pragma once

// The cards with remote-controlled preamplifiers: each keeps a command image
// of its preamplifier registers, folds the port controls of its IO card
// item into it ("48V", "HPF", "Insert", "Limiter", "Pad", "Mic Gain", each
// by its "AudioValue") and sends it as its command field on the next tick
// of "Q47SendCommand" while "SendQ47mCommand" is 1. A frame the send gate
// drops leaves the image pending, so it goes out once the gate opens.

#include <cstdint>
#include <memory>
#include <vector>

#include "Q47Card.h"

namespace q47 {

// The preamplifier's 10-bit gain code of a gain in dB (-26..60; another gain
// gives the code of -26 dB) and back (an unknown code gives -26).
std::uint16_t q47GainCode(std::int32_t gainDb);
std::int32_t q47GainOfCode(std::uint16_t code);

// A command-image card: watches its channels' controls between attach and
// detach and the card command gate.
class Q47CommandImageCard : public Q47IOCardBase, public zelk::AttributeEventSink {
 public:
  Q47CommandImageCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context,
                      Q47CardArguments& arguments, std::vector<const char*> controls, std::size_t channels);
  ~Q47CommandImageCard() override;

  void attach() override;
  void detach() override { unwatch(); }
  void markPending() override { dirty_ = true; }
  void sendCommand() override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  bool dirty() const { return dirty_; }
  // The channels folded since attach.
  std::size_t watchedChannels() const { return channelsWatched_; }

 protected:
  // Folds a control's value into the channel's image.
  virtual void fold(std::size_t channel, std::size_t control, zelk::Attribute& value) = 0;
  // The next command field to send; more: a further frame must follow.
  virtual std::vector<std::uint8_t> nextFrame(bool& more) = 0;
  // The frame nextFrame gave has left.
  virtual void frameSent() {}
  // The watched "AudioValue" of a channel's control, null when the port lacks it.
  zelk::Attribute* control(std::size_t channel, std::size_t control) const;
  // A control's value as a number, whatever its type.
  static double number(const zelk::Attribute& value);
  // Writes a whole number back to a control (the limit the hardware gets).
  static void setNumber(zelk::Attribute& value, std::int32_t number);

 private:
  void unwatch();

  std::vector<const char*> controls_;
  std::size_t channels_;
  std::size_t channelsWatched_ = 0;
  std::vector<zelk::Attribute*> watched_;  // channel * controls + control
  bool watchingGate_ = false;
  bool dirty_ = false;
};

std::unique_ptr<Q47Card> makeQ47MicCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot,
                                        Q47CardContext& context, Q47CardArguments& arguments);

}  // namespace q47
