/*
 * Keeps the control values of microphone cards as an image of the command field and sends that
 * field after a change. attach() subscribes to the controls' attributes and folds their present
 * values into the image; later changes reach attributeChanged(), which folds the one value and
 * sets dirty_. sendCommand() asks the card for its next frame and clears dirty_ once the frame is
 * accepted and no further step is due. The derived cards supply the bit layout through fold() and
 * nextFrame(), and processCommandField() overwrites the image with bytes received from the module.
 */
#include "Q47MicCards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <map>

#include "platform/debug_output.h"
#include "platform/text.h"

namespace q47 {

namespace {

// Gains -26..60 dB, each code written bit 9 first.
constexpr const char* kQ47GainCodes[] = {
    "1010000100", "1010100100", "1011000100", "1011100100", "1000001100", "1000101100", "1001001100", "1001101100",
    "1010001100", "1010101100", "1011001100", "1011101100", "1000001101", "1000101101", "1001001101", "1001101101",
    "1010001101", "1010101101", "1011001101", "1011101101", "1000001110", "1000101110", "1001001110", "1101101110",
    "1110001110", "1110101110", "1111001110", "1111101110", "1100010110", "1100110110", "1101010110", "1101110110",
    "1110010110", "0110110110", "0111010110", "0111110110", "0101100000", "0110000000", "0110100000", "0111000000",
    "0111100000", "0100001000", "0100101000", "0101001000", "0101101000", "0110001000", "0110101000", "0111001000",
    "0111101000", "0100001001", "0100101001", "0101001001", "0101101001", "0110001001", "0110101001", "0111001001",
    "0111101001", "0100001010", "0100101010", "0101001010", "0101101010", "0110001010", "0110101010", "0111001010",
    "0111101010", "0100010010", "0100110010", "0101010010", "0101110010", "0110010010", "0110110010", "0111010010",
    "0111110010", "0100010011", "0100110011", "0101010011", "0101110011", "0110010011", "0110110011", "0111010011",
    "0111110011", "0100011011", "0100111011", "0101011011", "0101111011", "0110011011", "0110111011",
};
// The first table entry belongs to this gain and each later one is 1 dB higher, so the 87 entries
// and these two limits must change together.
constexpr std::int32_t kLowestGain = -26;
constexpr std::int32_t kHighestGain = 60;

// The same pairs in both directions. Codes must be distinct, since emplace keeps the first gain of
// a repeated code and the way back would then give the wrong one.
struct GainTable {
  std::map<std::int32_t, std::uint16_t> codes;
  std::map<std::uint16_t, std::int32_t> gains;
};

// Built on the first call and shared by every card afterwards.
const GainTable& gainTable() {
  static const GainTable table = [] {
    GainTable made;
    std::int32_t gain = kLowestGain;
    for (const char* bits : kQ47GainCodes) {
      std::uint16_t code = 0;
      for (const char* b = bits; *b != '\0'; ++b)
        code = static_cast<std::uint16_t>((code << 1) | (*b == '1' ? 1 : 0));
      made.codes.emplace(gain, code);
      made.gains.emplace(code, gain);
      ++gain;
    }
    return made;
  }();
  return table;
}

// k written in reversed bit order over `bits` bits, from bit 7 down.
std::uint8_t reversedBits(std::uint32_t k, int bits) {
  std::uint8_t out = 0;
  // Bit 0 of k lands in bit 7, bit 1 in bit 6 and so on; bits of k at or above `bits` are dropped.
  // With 7 bits, 22 (0010110) becomes 0x68.
  for (int i = 0; i < bits; ++i)
    if ((k >> i) & 1U) out = static_cast<std::uint8_t>(out | (0x80U >> i));
  return out;
}

std::uint8_t setBit(std::uint8_t byte, int bit, bool on) {
  return static_cast<std::uint8_t>(on ? byte | (1U << bit) : byte & ~(1U << bit));
}

// Channel word of the half cards: gain code bits 7..0 in bits 15..8, bit 9
// in bit 5, bit 8 in bit 0.
constexpr std::uint16_t kGainBits = 0xFF21;

// The result stays within kGainBits, which withGain() relies on. The 8 dB code 0x1D6 becomes
// 0xD601: 0xD6 moves up, bit 9 is clear and bit 8 goes to bit 0.
std::uint16_t gainBits(std::uint16_t code) {
  return static_cast<std::uint16_t>(((code & 0xFF) << 8) | (((code >> 9) & 1) << 5) | ((code >> 8) & 1));
}

// Inverse of gainBits(); the switch bits in the word are ignored, and a code the table lacks reads
// as the lowest gain.
std::int32_t gainOfWord(std::uint16_t word) {
  const auto code = static_cast<std::uint16_t>(((word >> 8) & 0xFF) | (((word >> 5) & 1) << 9) | ((word & 1) << 8));
  return q47GainOfCode(code);
}

// Clears the scattered gain bits before setting the new ones, so the other switches in the word
// survive.
std::uint16_t withGain(std::uint16_t word, std::int32_t gainDb) {
  return static_cast<std::uint16_t>((word & ~kGainBits) | gainBits(q47GainCode(gainDb)));
}

// The four-channel half cards of a microphone double slot.
class Q47MicCard final : public Q47CommandImageCard {
 public:
  Q47MicCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context,
             Q47CardArguments& arguments)
      : Q47CommandImageCard(type, module, slot, context, arguments, {"48V", "HPF", "Insert", "Limiter", "Mic Gain"},
                            4) {
    // The image starts at the lowest gain with the bit that fold() sets for an Insert value of 0.
    // The last sent gain starts at 8 dB, where neither range test in nextFrame() can hold, so the
    // first frame goes straight to its target.
    for (std::size_t i = 0; i < 4; ++i) {
      image_[i] = withGain(0x0008, kLowestGain);
      lastSent_[i] = gainBits(q47GainCode(8));
    }
  }
  std::int32_t inputs() const override { return 4; }
  std::int32_t outputs() const override { return classType() == 39 ? 8 : 0; }

  void processCommandField(std::span<const std::uint8_t> bytes) override {
    if (!fits(bytes, 8, commandLength())) return;
    // The field carries channel 3 first, the same order nextFrame() writes.
    for (std::size_t i = 0; i < 4; ++i)
      image_[3 - i] = static_cast<std::uint16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
  }

 protected:
  // Control numbers follow the name list given to the constructor: 0 is "48V" and the default case
  // is "Mic Gain".
  void fold(std::size_t channel, std::size_t control, zelk::Attribute& value) override {
    std::uint16_t& word = image_[channel];
    const double v = number(value);
    // Only the lowest bit of the whole number counts for the switches, so 1 is on and 2 is off.
    const auto bit0 = static_cast<std::int32_t>(v) & 1;
    switch (control) {
      case 0:
        word = static_cast<std::uint16_t>(bit0 ? word | 0x40 : word & ~0x40);
        break;
      case 1:
        word = static_cast<std::uint16_t>(bit0 ? word | 0x80 : word & ~0x80);
        break;
      case 2: {
        const auto insert = static_cast<std::int32_t>(v);
        // Both insert bits are cleared first, so at most one is set afterwards: 0 gives 0x08, an
        // odd value gives 0x10, and another even value such as 2 leaves both clear.
        word = static_cast<std::uint16_t>(word & ~0x18);
        if (insert == 0)
          word |= 0x08;
        else if (insert % 2 != 0)
          word |= 0x10;
        break;
      }
      case 3:
        word = static_cast<std::uint16_t>(bit0 ? word | 0x04 : word & ~0x04);
        break;
      default: {
        // The control value lies 19 above the gain in dB: 27 means 8 dB, and values below -7 or
        // above 79 stop at the ends of the table.
        const auto g = std::clamp(static_cast<std::int32_t>(std::trunc(v)) - 19, kLowestGain, kHighestGain);
        word = withGain(word, g);
        break;
      }
    }
  }

  // Each frame carries all four channels. From 0 dB to 20 dB the first frame sends 8 dB and sets
  // more; the next starts from 8, meets neither test and sends 20. A move from 0 to 9 goes
  // directly, because 9 is not above the limit.
  std::vector<std::uint8_t> nextFrame(bool& more) override {
    std::vector<std::uint8_t> bytes;
    for (std::size_t n = 0; n < 4; ++n) {
      const std::size_t channel = 3 - n;
      const std::int32_t c = gainOfWord(lastSent_[channel]);
      const std::int32_t b = gainOfWord(image_[channel]);
      std::uint16_t word = image_[channel];
      // The preamplifier switches ranges at 8 dB: a step across it goes
      // there first.
      if ((c < 7 && b > 9) || (b < 7 && c > 9)) {
        // Only the local copy takes the 8 dB step. image_ keeps the real target for the following
        // frame, and the channel's switch bits already go out with this one.
        word = withGain(word, 8);
        more = true;
      }
      pending_[channel] = word;
      bytes.push_back(static_cast<std::uint8_t>(word >> 8));
      bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    return bytes;
  }
  // Runs after the frame was accepted. Had lastSent_ been updated in nextFrame(), a refused frame
  // would count as sent and the stop at 8 dB could be skipped.
  void frameSent() override { lastSent_ = pending_; }

 private:
  std::array<std::uint16_t, 4> image_{};
  std::array<std::uint16_t, 4> lastSent_{};
  std::array<std::uint16_t, 4> pending_{};
};

// Sixteen channels of gain, pad and phantom power, and HPF flags: the HQ
// card and the Ke3k's HQ card.
class Q47HQMicCard final : public Q47CommandImageCard {
 public:
  Q47HQMicCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context,
               Q47CardArguments& arguments)
      : Q47CommandImageCard(type, module, slot, context, arguments, {"48V", "HPF", "Mic Gain", "Pad"}, 16) {}

  void processCommandField(std::span<const std::uint8_t> bytes) override {
    if (fits(bytes, 16, commandLength())) std::copy(bytes.begin(), bytes.end(), image_.begin());
  }

 protected:
  // Each byte holds phantom power in bit 0 and the gain code in bits 7..1. HPF has no room there
  // and is kept apart in hpf_.
  void fold(std::size_t channel, std::size_t control, zelk::Attribute& value) override {
    switch (control) {
      case 0:
        image_[channel] = setBit(image_[channel], 0, (static_cast<std::int32_t>(number(value)) & 1) != 0);
        break;
      case 1:
        hpf_[channel] = number(value) != 0;
        break;
      default: {
        // "Mic Gain" and "Pad" share one code, so a change of either reads both. Without a gain
        // control the byte stays as it is; without a pad control the channel counts as unpadded.
        zelk::Attribute* gain = this->control(channel, 2);
        zelk::Attribute* pad = this->control(channel, 3);
        if (gain == nullptr) return;
        const auto g = std::clamp(static_cast<std::int32_t>(std::trunc(number(*gain))), 10, 65);
        const bool padded = pad != nullptr && static_cast<std::int32_t>(number(*pad)) == 1;
        // The pad lowers the code by 20: gain 30 gives 42 unpadded and 22 padded, which go out as
        // 0x54 and 0x68 before phantom power is added. The clamp to 10..65 keeps k between 2 and
        // 77, within seven bits.
        const std::int32_t k = padded ? g - 8 : g + 12;
        image_[channel] =
            static_cast<std::uint8_t>((image_[channel] & 0x01) | reversedBits(static_cast<std::uint32_t>(k), 7));
        // Writes the clamped whole number back, so the control shows the gain in use: 70 becomes
        // 65 and 30.7 becomes 30.
        setNumber(*gain, g);
        break;
      }
    }
  }
  std::vector<std::uint8_t> nextFrame(bool&) override {
    std::vector<std::uint8_t> bytes(image_.begin(), image_.end());
    // Two flag bytes follow the sixteen channel bytes: channels 0..7 in the first and 8..15 in the
    // second, the lowest channel in bit 0.
    std::uint8_t low = 0, high = 0;
    for (int b = 0; b < 8; ++b) {
      low = setBit(low, b, hpf_[b]);
      high = setBit(high, b, hpf_[8 + b]);
    }
    bytes.push_back(low);
    bytes.push_back(high);
    return bytes;
  }

 private:
  std::array<std::uint8_t, 16> image_{};
  std::array<bool, 16> hpf_{};
};

// Eight channels of phantom power in one byte.
class Q47FullRangeMicCard final : public Q47CommandImageCard {
 public:
  Q47FullRangeMicCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context,
                      Q47CardArguments& arguments)
      : Q47CommandImageCard(type, module, slot, context, arguments, {"48V"}, 8) {}
  void processCommandField(std::span<const std::uint8_t> bytes) override {
    if (fits(bytes, 1, commandLength())) image_ = bytes[0];
  }

 protected:
  void fold(std::size_t channel, std::size_t, zelk::Attribute& value) override {
    // Channel n is bit n. Any nonzero value switches it on, so 2 counts as on here, unlike in the
    // cards that test the lowest bit.
    image_ = setBit(image_, static_cast<int>(channel), number(value) != 0);
  }
  std::vector<std::uint8_t> nextFrame(bool&) override { return {image_}; }

 private:
  std::uint8_t image_ = 0;
};

// The stage box's microphone card: eight 16-bit channel words.
class Q47StageboxMicCard final : public Q47CommandImageCard {
 public:
  Q47StageboxMicCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context,
                     Q47CardArguments& arguments)
      : Q47CommandImageCard(type, module, slot, context, arguments, {"48V", "Pad", "HPF", "Mic Gain"}, 8) {
    // Bits 7..2 hold the gain code in reversed order, so 0x0004 is code 32, a "Mic Gain" of 41,
    // with the three switches off.
    image_.fill(0x0004);
  }
  void processCommandField(std::span<const std::uint8_t> bytes) override {
    if (!fits(bytes, 16, commandLength())) return;
    for (std::size_t i = 0; i < 8; ++i)
      image_[i] = static_cast<std::uint16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
  }

 protected:
  void fold(std::size_t channel, std::size_t control, zelk::Attribute& value) override {
    std::uint16_t& word = image_[channel];
    if (control < 3) {
      // "48V", "Pad" and "HPF" take bits 15, 14 and 13, so the order of the names in the
      // constructor fixes the wire layout.
      const int bit = 15 - static_cast<int>(control);
      const bool on = (static_cast<std::int32_t>(number(value)) & 1) != 0;
      word = static_cast<std::uint16_t>(on ? word | (1U << bit) : word & ~(1U << bit));
      return;
    }
    // Control values 10..65 map to codes 1..56. A value outside is limited and the limit written
    // back to the control. For example, 10 gives code 1 and the bits 0x80, and 65 gives code 56
    // and the bits 0x1C.
    std::int32_t d = static_cast<std::int32_t>(std::trunc(number(value))) - 9;
    if (d < 1) {
      d = 1;
      setNumber(value, 10);
    } else if (d > 56) {
      d = 56;
      setNumber(value, 65);
    }
    word = static_cast<std::uint16_t>((word & ~0x00FC) | reversedBits(static_cast<std::uint32_t>(d), 6));
  }
  std::vector<std::uint8_t> nextFrame(bool&) override {
    std::vector<std::uint8_t> bytes;
    // Channel 0 goes first here, high byte before low, matching processCommandField().
    for (std::uint16_t word : image_) {
      bytes.push_back(static_cast<std::uint8_t>(word >> 8));
      bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    return bytes;
  }

 private:
  std::array<std::uint16_t, 8> image_{};
};

// The Ke1's and the Ke3k's microphone cards: sixteen channel bytes.
class Q47Ke1MicCard final : public Q47CommandImageCard {
 public:
  Q47Ke1MicCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot, Q47CardContext& context,
                Q47CardArguments& arguments)
      : Q47CommandImageCard(type, module, slot, context, arguments, {"48V", "Mic Gain"}, 16) {}
  void processCommandField(std::span<const std::uint8_t> bytes) override {
    if (fits(bytes, 16, commandLength())) std::copy(bytes.begin(), bytes.end(), image_.begin());
  }

 protected:
  void fold(std::size_t channel, std::size_t control, zelk::Attribute& value) override {
    std::uint8_t& byte = image_[channel];
    if (control == 0) {
      byte = setBit(byte, 0, (static_cast<std::int32_t>(number(value)) & 1) != 0);
      return;
    }
    // Control values -5..58 map to codes 0..63, which fill six bits. A value of 0 gives code 5,
    // stored reversed as 0xA0. The mask 0x03 below keeps phantom power in bit 0 and leaves bit 1
    // alone.
    std::int32_t c = static_cast<std::int32_t>(std::trunc(number(value))) + 5;
    if (c < 0) {
      c = 0;
      setNumber(value, -5);
    } else if (c > 63) {
      c = 63;
      setNumber(value, 58);
    }
    byte = static_cast<std::uint8_t>((byte & 0x03) | reversedBits(static_cast<std::uint32_t>(c), 6));
  }
  std::vector<std::uint8_t> nextFrame(bool&) override { return {image_.begin(), image_.end()}; }

 private:
  std::array<std::uint8_t, 16> image_{};
};

}  // namespace

// A gain outside -26..60 dB gets the code of the lowest gain, the quietest choice, rather than an
// exception.
std::uint16_t q47GainCode(std::int32_t gainDb) {
  const auto& codes = gainTable().codes;
  const auto found = codes.find(gainDb);
  return found != codes.end() ? found->second : codes.at(kLowestGain);
}

std::int32_t q47GainOfCode(std::uint16_t code) {
  const auto& gains = gainTable().gains;
  const auto found = gains.find(code);
  return found != gains.end() ? found->second : kLowestGain;
}

// The order of the names fixes the control numbers that fold() receives. The pointers are kept,
// not the text, so they must outlive the card, as string literals do. Subscribing waits for
// attach(), because a virtual call from here would not reach the derived card's fold().
Q47CommandImageCard::Q47CommandImageCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot,
                                         Q47CardContext& context, Q47CardArguments& arguments,
                                         std::vector<const char*> controls, std::size_t channels)
    : Q47IOCardBase(type, module, slot, context, arguments.coreIds, arguments.targets, arguments.gains),
      controls_(std::move(controls)),
      channels_(channels) {}

// The attributes hold a pointer to this card, so they must still exist here and let go of it
// before it is gone.
Q47CommandImageCard::~Q47CommandImageCard() { unwatch(); }

// An attribute that is neither double nor long reads as 0, which folds as off for a switch.
double Q47CommandImageCard::number(const zelk::Attribute& value) {
  switch (value.getType()) {
    case zelk::kTypeDouble:
      return value.getValueAsDouble();
    case zelk::kTypeLong:
      return value.getValueAsLong();
    default:
      return 0;
  }
}

// Keeps the attribute's own type; one that is neither double nor long is left unchanged.
void Q47CommandImageCard::setNumber(zelk::Attribute& value, std::int32_t number) {
  if (value.getType() == zelk::kTypeDouble) {
    value.setValue(static_cast<double>(number));
  } else if (value.getType() == zelk::kTypeLong) {
    value.setValue(number);
  }
}

// watched_ is one flat row per channel. With five controls, channel 2 and control 3 are at 13.
// Null means that the control was not found or that the channel has no port.
zelk::Attribute* Q47CommandImageCard::control(std::size_t channel, std::size_t control) const {
  const std::size_t at = channel * controls_.size() + control;
  return at < watched_.size() ? watched_[at] : nullptr;
}

void Q47CommandImageCard::attach() {
  // Dropping old subscriptions first lets attach() run again without registering this card twice.
  unwatch();
  if (item() == nullptr) return;
  // An item with fewer ports than the card has channels limits what is watched; the other channels
  // keep their image values.
  channelsWatched_ = std::min(channels_, item()->ports().getCount());
  if (context().sendQ47mCommand != nullptr) {
    context().sendQ47mCommand->addEventSink(this);
    watchingGate_ = true;
    // Takes over the gate's present state, since the sink hears only of later changes.
    setCommandSendAllowed(context().sendQ47mCommand->getValueAsLong() == 1);
  }
  watched_.assign(channelsWatched_ * controls_.size(), nullptr);
  for (std::size_t channel = 0; channel < channelsWatched_; ++channel) {
    auto& port = item()->ports().getAt(channel);
    for (std::size_t c = 0; c < controls_.size(); ++c) {
      io::IOControl* found = port.controls().lookup(controls_[c]);
      zelk::Attribute* value = found != nullptr ? found->getAttributes().lookup("AudioValue") : nullptr;
      // A missing control leaves a null entry, so the positions of the others still match their
      // channel and control numbers.
      if (value == nullptr) continue;
      watched_[channel * controls_.size() + c] = value;
      value->addEventSink(this);
    }
  }
  // Folding waits until watched_ is filled, because a fold may look up a second control: the card
  // with gain and pad in one code needs both.
  for (std::size_t channel = 0; channel < channelsWatched_; ++channel) {
    for (std::size_t c = 0; c < controls_.size(); ++c) {
      if (zelk::Attribute* value = control(channel, c)) {
        fold(channel, c, *value);
        dirty_ = true;
      }
    }
  }
}

void Q47CommandImageCard::unwatch() {
  for (zelk::Attribute* value : watched_)
    if (value != nullptr) value->removeEventSink(this);
  watched_.clear();
  channelsWatched_ = 0;
  // The flag records that this card registered with the gate, so nothing is removed that was never
  // added.
  if (watchingGate_) context().sendQ47mCommand->removeEventSink(this);
  watchingGate_ = false;
}

// Sends at most one frame per call. When nextFrame() asks for another step, dirty_ stays set and
// the next call sends it.
void Q47CommandImageCard::sendCommand() {
  if (!dirty_) return;
  bool more = false;
  const std::vector<std::uint8_t> bytes = nextFrame(more);
  // A refused frame changes neither dirty_ nor the record of what was sent, so a later call builds
  // it again from the image as it is then.
  if (!send(bytes)) return;  // still pending: sent once the gate opens
  frameSent();
  dirty_ = more;
}

void Q47CommandImageCard::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // An exception is logged and stops here, so it does not pass into the code that raised the
  // event.
  try {
    if (watchingGate_ && &attribute == context().sendQ47mCommand) {
      const bool open = attribute.getValueAsLong() == 1;
      setCommandSendAllowed(open);
      // Opening the gate marks the card dirty even if no control changed, so the whole image is
      // sent again.
      if (open) dirty_ = true;
      return;
    }
    for (std::size_t at = 0; at < watched_.size(); ++at) {
      if (watched_[at] != &attribute) continue;
      // The position gives back both numbers: with four controls per channel, 14 is channel 3,
      // control 2.
      fold(at / controls_.size(), at % controls_.size(), attribute);
      dirty_ = true;
      return;
    }
  } catch (const std::exception& e) {
    plat::debugOutput(L"Q47 microphone card: " + plat::fromUtf8(e.what()) + L"\n");
  }
}

// Null tells the caller that the behaviour is not one of the microphone cards made here.
std::unique_ptr<Q47Card> makeQ47MicCard(const Q47CardType& type, std::uint8_t module, std::uint8_t slot,
                                        Q47CardContext& context, Q47CardArguments& arguments) {
  switch (type.behaviour) {
    case Q47Behaviour::MicHalf:
      return std::make_unique<Q47MicCard>(type, module, slot, context, arguments);
    case Q47Behaviour::HQMic:
      return std::make_unique<Q47HQMicCard>(type, module, slot, context, arguments);
    case Q47Behaviour::FullRangeMic:
      return std::make_unique<Q47FullRangeMicCard>(type, module, slot, context, arguments);
    case Q47Behaviour::StageboxMic:
      return std::make_unique<Q47StageboxMicCard>(type, module, slot, context, arguments);
    case Q47Behaviour::Ke1Mic:
      return std::make_unique<Q47Ke1MicCard>(type, module, slot, context, arguments);
    default:
      return nullptr;
  }
}

}  // namespace q47
