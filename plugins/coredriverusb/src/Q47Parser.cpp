/*
 * Cuts a byte stream into Q47 frames and hands those with a matching checksum to the receiver.
 * feed sorts each byte into start, data or end and passes it to the current state, which moves on
 * from address to command to data and back. The states hold no data of their own, so one static
 * instance of each serves every parser, and the frame in progress lives in the Q47Parser. A start
 * byte begins a new frame from any state.
 */
#include "coredriverusb/Q47Parser.h"

#include "q47/Q47Frame.h"

namespace coredriverusb {

namespace {

// Between frames: data bytes belong to no frame, and a checksum byte closes
// none (a second checksum byte in a row must not hand the last frame on again).
class WaitAddress final : public Q47SerialDataState {
 public:
  void data(Q47Parser&, std::uint8_t) const override {}
  void checksum(Q47Parser&, std::uint8_t) const override {}
};

// An end byte right after the start byte is checked as well, with command 0 and no data; it passes
// if its low six bits are 0x3F.
class WaitCommand final : public Q47SerialDataState {
 public:
  void data(Q47Parser& parser, std::uint8_t byte) const override {
    setCommand(parser, byte);
    go(parser, waitData());
  }
  void checksum(Q47Parser& parser, std::uint8_t checksum) const override { finish(parser, checksum); }
};

class WaitData final : public Q47SerialDataState {
 public:
  void data(Q47Parser& parser, std::uint8_t byte) const override {
    // One byte more than kMaxData abandons the frame, and everything up to the next start byte is
    // ignored.
    if (!appendData(parser, byte)) go(parser, waitAddress());
  }
  void checksum(Q47Parser& parser, std::uint8_t checksum) const override { finish(parser, checksum); }
};

}  // namespace

const Q47SerialDataState& Q47SerialDataState::waitAddress() {
  static const WaitAddress state;
  return state;
}

const Q47SerialDataState& Q47SerialDataState::waitCommand() {
  static const WaitCommand state;
  return state;
}

const Q47SerialDataState& Q47SerialDataState::waitData() {
  static const WaitData state;
  return state;
}

void Q47SerialDataState::address(Q47Parser& parser, std::uint8_t address) const {
  parser.command_ = 0;
  parser.checksum_ = 0;
  parser.data_.clear();
  parser.address_ = address;
  go(parser, waitCommand());
}

void Q47SerialDataState::setCommand(Q47Parser& parser, std::uint8_t command) { parser.command_ = command; }

bool Q47SerialDataState::appendData(Q47Parser& parser, std::uint8_t byte) {
  if (parser.data_.size() >= Q47Parser::kMaxData) return false;
  parser.data_.push_back(byte);
  return true;
}

void Q47SerialDataState::go(Q47Parser& parser, const Q47SerialDataState& state) { parser.state_ = &state; }

// The checksum covers command and data, not the address, and only its low six bits count: command
// 0x01 with data 0x78 sums to 0x79, inverted 0x86, masked 0x06, which matches the end byte 0xC6.
// The state changes before the check, so a bad frame also leaves the parser waiting for a start
// byte.
void Q47SerialDataState::finish(Q47Parser& parser, std::uint8_t checksum) {
  parser.checksum_ = checksum;
  go(parser, waitAddress());
  std::uint8_t sum = parser.command_;
  for (std::uint8_t byte : parser.data_) sum = static_cast<std::uint8_t>(sum + byte);
  if ((~sum & 0x3F) != parser.checksum_) return;
  parser.frame_.clear();
  parser.frame_.push_back(static_cast<std::uint8_t>(parser.address_ | 0x80));
  parser.frame_.push_back(static_cast<std::uint8_t>(parser.command_ & 0x7F));
  parser.frame_.insert(parser.frame_.end(), parser.data_.begin(), parser.data_.end());
  parser.frame_.push_back(static_cast<std::uint8_t>(parser.checksum_ | 0xC0));
  // frame_ is reused for the next good frame, so a receiver that keeps the bytes has to copy them.
  if (parser.receiver_ != nullptr) parser.receiver_->frameReceived(parser.address_, parser.frame_);
}

Q47Parser::Q47Parser(std::uint8_t ownAddress, Q47SerialDataEventSink* receiver)
    : ownAddress_(static_cast<std::uint8_t>(ownAddress & 0x3F)),
      receiver_(receiver),
      state_(&Q47SerialDataState::waitAddress()) {}

void Q47Parser::feed(std::uint8_t byte) {
  switch (q47::byteClass(byte)) {
    case q47::ByteClass::Start:
      // The frame gets the parser's own address, not the one in the start byte.
      state_->address(*this, ownAddress_);
      break;
    case q47::ByteClass::End:
      state_->checksum(*this, static_cast<std::uint8_t>(byte & 0x3F));
      break;
    case q47::ByteClass::Data:
      state_->data(*this, byte);
      break;
  }
}

void Q47Parser::feed(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) feed(byte);
}

void Q47Parser::reset() {
  data_.clear();
  command_ = 0;
  checksum_ = 0;
  state_ = &Q47SerialDataState::waitAddress();
}

}  // namespace coredriverusb
