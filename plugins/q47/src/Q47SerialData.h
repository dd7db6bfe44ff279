#pragma once

// The byte stream of the I/O system on the console's side: the receive
// parser that finds the modules' frames in whatever chunks the core driver
// delivers, and the sender that fires one frame per "Q47DataSend" while the
// send gate ("SendCoreStatus") is open.
//
// Threads: main thread only, as the events and status services deliver.

#include <cstdint>
#include <span>
#include <vector>

#include "Q47MessagesToHost.h"
#include "events/DataEvent.h"
#include "events/EventSinks.h"
#include "q47/Q47Frame.h"
#include "zelk/Attribute.h"
#include "zelk/ListenerList.h"

namespace q47 {

// The receive parser and its listeners.
class Q47Receiver {
 public:
  enum class State { WaitAddress, WaitCommand, WaitData };

  // Adds a listener once; removing an unknown one changes nothing.
  void addListener(Q47MessageToHostEvents* listener);
  void removeListener(Q47MessageToHostEvents* listener);

  // Feeds the bytes in order; every good frame reaches the listeners before
  // the next byte is looked at.
  void receive(std::span<const std::uint8_t> bytes);
  State state() const { return state_; }

 private:
  void process();

  zelk::detail::ListenerList<Q47MessageToHostEvents> listeners_;
  State state_ = State::WaitAddress;
  std::uint8_t address_ = 0;
  std::uint8_t command_ = 0;
  std::uint8_t checksum_ = 0;
  std::vector<std::uint8_t> data_;
};

// The sending side: a send while the gate is closed is dropped, and the
// caller learns so.
class Q47Sender {
 public:
  virtual bool send(const Q47MessageFromHostBase& message) = 0;

 protected:
  ~Q47Sender() = default;
};

class Q47SerialData final : public Q47Sender, public events::DataEventSink, public zelk::AttributeEventSink {
 public:
  // Subscribes to received bytes and to the send gate's attribute; all three
  // must outlive the object.
  Q47SerialData(events::DataEvent& receiveEvent, events::DataEvent& sendEvent, zelk::Attribute& sendCoreStatus);
  ~Q47SerialData();
  Q47SerialData(const Q47SerialData&) = delete;
  Q47SerialData& operator=(const Q47SerialData&) = delete;

  Q47Receiver& receiver() { return receiver_; }
  // Fires the frame on "Q47DataSend" when the gate is open; false when dropped.
  bool send(const Q47MessageFromHostBase& message) override;
  bool gateOpen() const { return gateOpen_; }
  void openGate() { gateOpen_ = true; }

  void onData(const events::LogmessageData&) override {}
  void onData(const events::StringData&) override {}
  void onData(const events::Data& data) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  events::DataEvent& receiveEvent_;
  events::DataEvent& sendEvent_;
  zelk::Attribute& sendCoreStatus_;
  Q47Receiver receiver_;
  bool gateOpen_ = true;
};

}  // namespace q47
