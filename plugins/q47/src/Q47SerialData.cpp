/*
 * Cuts the received byte stream into frames and passes those that check out to the listeners; in
 * the other direction it fires outgoing frames while a gate is open. Received bytes run from the
 * data event through the receiver's state machine, whose partial frame survives between calls, to
 * a checksum test and the building of a message. The gate affects sending only, so reception goes
 * on while it is closed.
 */
#include "Q47SerialData.h"

#include <exception>
#include <string>

#include "platform/debug_output.h"
#include "platform/text.h"

namespace q47 {

void Q47Receiver::addListener(Q47MessageToHostEvents* listener) {
  if (!listeners_.contains(listener)) listeners_.add(listener);
}

void Q47Receiver::removeListener(Q47MessageToHostEvents* listener) { listeners_.remove(listener); }

void Q47Receiver::receive(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    switch (byteClass(byte)) {
      // A start byte is honoured in every state, so a frame cut short is silently discarded and
      // parsing recovers at the next start.
      case ByteClass::Start:
        address_ = static_cast<std::uint8_t>(byte & 0x3F);
        command_ = 0;
        checksum_ = 0;
        data_.clear();
        state_ = State::WaitCommand;
        break;
      case ByteClass::Data:
        if (state_ == State::WaitCommand) {
          command_ = byte;
          state_ = State::WaitData;
        } else if (state_ == State::WaitData) {
          // A frame may hold exactly kMaxFrameData bytes. One more drops it, and WaitAddress then
          // ignores its remainder, end byte included.
          if (data_.size() == kMaxFrameData) {
            plat::debugOutput(L"Q47SerialData::processMessage: frame longer than " + std::to_wstring(kMaxFrameData) +
                              L" data bytes dropped \n");
            data_.clear();
            state_ = State::WaitAddress;
          } else {
            data_.push_back(byte);
          }
        }
        break;
      case ByteClass::End:
        // An end byte between frames closes nothing: handing the last frame
        // on again would apply a reply twice.
        if (state_ != State::WaitAddress) {
          checksum_ = static_cast<std::uint8_t>(byte & 0x3F);
          state_ = State::WaitAddress;
          process();
        }
        break;
    }
  }
}

void Q47Receiver::process() {
  // The address is not part of the sum. Only the low six bits are compared, so the 8-bit wrap does
  // not matter: sums of 0x03 and 0x43 both expect 0x3C.
  std::uint8_t sum = command_;
  for (std::uint8_t byte : data_)
    sum = static_cast<std::uint8_t>(sum + byte);
  if ((~sum & 0x3F) != checksum_) {
    plat::debugOutput(L"Q47SerialData::processMessage: checksum is not correct! \n");
    return;
  }
  const auto message = makeMessageToHost(address_, command_, data_);
  if (message == nullptr) {
    plat::debugOutput(
        L"Q47SerialData::processMessage: creation of message failed, the received bytes do not match the "
        L"specifications! \n");
    return;
  }
  listeners_.forEach([&](Q47MessageToHostEvents* listener) {
    // Caught per listener, so a std::exception from one neither keeps the message from the others
    // nor stops the parsing of later bytes.
    try {
      message->dispatch(*listener);
    } catch (const std::exception& e) {
      plat::debugOutput(L"Q47SerialData: a listener failed: " + plat::fromUtf8(e.what()) + L"\n");
    }
  });
}

Q47SerialData::Q47SerialData(events::DataEvent& receiveEvent, events::DataEvent& sendEvent,
                             zelk::Attribute& sendCoreStatus)
    : receiveEvent_(receiveEvent), sendEvent_(sendEvent), sendCoreStatus_(sendCoreStatus) {
  receiveEvent_.addEventSink(this);
  sendCoreStatus_.addEventSink(this);
}

Q47SerialData::~Q47SerialData() {
  sendCoreStatus_.removeEventSink(this);
  receiveEvent_.removeEventSink(this);
}

bool Q47SerialData::send(const Q47MessageFromHostBase& message) {
  if (!gateOpen_) return false;
  sendEvent_.fire(events::Data{message.bytes()});
  return true;
}

void Q47SerialData::onData(const events::Data& data) { receiver_.receive(data.bytes); }

void Q47SerialData::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    const std::int32_t value = attribute.getValueAsLong();
    // -1 leaves the gate as it is, 1 opens it, and other values close it.
    if (value != -1) gateOpen_ = value == 1;
  } catch (const std::exception& e) {
    plat::debugOutput(L"Q47SerialData: send gate: " + plat::fromUtf8(e.what()) + L"\n");
  }
}

}  // namespace q47
