#pragma once

// Whether a module answers: the core driver writes one element per module
// into "Q47 Communication"; once the first snapshot has been applied each
// change of the module's element is reported once to the listener, and the
// module's "Communication" status value follows (1 connected, 0 lost). A
// module that never came up is never reported lost.
//
// Threads: main thread only.

#include <cstdint>

#include "zelk/Attribute.h"

namespace q47 {

class Q47CommunicationEvents {
 public:
  virtual void connected(std::uint8_t module) = 0;
  virtual void disconnected(std::uint8_t module) = 0;

 protected:
  ~Q47CommunicationEvents() = default;
};

class Q47Communication final : public zelk::AttributeEventSink {
 public:
  enum class State { WaitConnection, Disconnected, Connected };

  // Watches the array and the first-snapshot value; all three attributes
  // must outlive the object.
  Q47Communication(std::uint8_t module, zelk::Attribute& communication, zelk::Attribute& q47Communication,
                   zelk::Attribute& firstSnapshotApplied);
  ~Q47Communication();
  Q47Communication(const Q47Communication&) = delete;
  Q47Communication& operator=(const Q47Communication&) = delete;

  // Stores the listener and evaluates at once; null stops the evaluations.
  void setListener(Q47CommunicationEvents* listener);
  // Back to waiting for a first connection (after a resume).
  void toWait() { state_ = State::WaitConnection; }
  State state() const { return state_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void evaluate();

  std::uint8_t module_;
  zelk::Attribute& communication_;
  zelk::Attribute& q47Communication_;
  zelk::Attribute& firstSnapshotApplied_;
  Q47CommunicationEvents* listener_ = nullptr;
  State state_ = State::WaitConnection;
};

}  // namespace q47
