#pragma once

// The receive side of an I/O-system serial port: finds the frames in the
// byte stream by the two top bits of each byte (10 address, 0x data, 11
// checksum), checks each frame's checksum and hands the good ones on with
// the port's own address in place of the one on the wire, so the I/O-system
// plug-in sees every frame of a port under that port's configured address.
//
// Threads: a parser belongs to the thread that feeds it; the three state
// objects are shared and hold nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace coredriverusb {

// Receiver of the complete frames of a parser.
class Q47SerialDataEventSink {
 public:
  // The frame rebuilt with the port's address: (address OR 0x80), the
  // command, the data bytes, (checksum OR 0xC0). Valid during the call.
  virtual void frameReceived(std::uint8_t address, std::span<const std::uint8_t> frame) = 0;

 protected:
  ~Q47SerialDataEventSink() = default;
};

class Q47Parser;

// What a parser does with each kind of byte in one of its states.
class Q47SerialDataState {
 public:
  // Every state starts a new frame at an address byte.
  virtual void address(Q47Parser& parser, std::uint8_t address) const;
  virtual void data(Q47Parser& parser, std::uint8_t byte) const = 0;
  virtual void checksum(Q47Parser& parser, std::uint8_t checksum) const = 0;

  static const Q47SerialDataState& waitAddress();
  static const Q47SerialDataState& waitCommand();
  static const Q47SerialDataState& waitData();

 protected:
  ~Q47SerialDataState() = default;
  static void setCommand(Q47Parser& parser, std::uint8_t command);
  static bool appendData(Q47Parser& parser, std::uint8_t byte);
  static void finish(Q47Parser& parser, std::uint8_t checksum);
  static void go(Q47Parser& parser, const Q47SerialDataState& state);
};

class Q47Parser {
 public:
  // A frame longer than this many data bytes is dropped: the rest of it, up
  // to the next address byte, is ignored.
  static constexpr std::size_t kMaxData = 4096;

  // ownAddress (its low six bits) replaces the address of every frame; the
  // receiver may be set later; without one, frames are checked and dropped.
  explicit Q47Parser(std::uint8_t ownAddress, Q47SerialDataEventSink* receiver = nullptr);

  void setReceiver(Q47SerialDataEventSink* receiver) { receiver_ = receiver; }
  void feed(std::uint8_t byte);
  void feed(std::span<const std::uint8_t> bytes);
  // Back to waiting for an address byte, the frame under way forgotten.
  void reset();

  const Q47SerialDataState& state() const { return *state_; }
  std::uint8_t ownAddress() const { return ownAddress_; }

 private:
  friend class Q47SerialDataState;

  std::uint8_t ownAddress_;
  Q47SerialDataEventSink* receiver_;
  std::uint8_t address_ = 0;
  std::uint8_t command_ = 0;
  std::uint8_t checksum_ = 0;
  std::vector<std::uint8_t> data_;
  std::vector<std::uint8_t> frame_;
  const Q47SerialDataState* state_;
};

}  // namespace coredriverusb
