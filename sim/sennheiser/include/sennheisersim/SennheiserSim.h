#pragma once

// A simulated EM 6000 receiver: answers the "_ssc._udp.local" question with
// the record layout the receivers use and serves Sennheiser Sound Control
// over UDP (reads, "mm" meters at the subscribed rate, identify, output
// level). On request it answers as another service or model, cut short,
// with a pointer record too small, padded beyond 512 bytes, with invalid JSON, not at all, or from
// another SSC port. Its sockets live in the network namespace of the thread
// that constructs it; its own thread serves them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket.h"

namespace sennheisersim {

// What an mDNS answer carries.
struct AnswerLayout {
  std::string service = "_ssc";   // first label of the answer name
  std::string instance = "EM6000-1234";
  std::string host = "em6000-1234";
  std::uint32_t address = 0;      // IPv4, host byte order
  std::uint16_t port = 45;
  std::string txtVersion = "txtvers=1";
  std::string model = "EM6000";
  std::string identifier = "id=1234";
};

// The answer datagram: header; the pointer record naming the instance in
// full; the address record of the host label; the service record; the text
// record with its three strings.
std::vector<std::uint8_t> buildAnswer(const AnswerLayout& layout);

enum class Behaviour {
  normal,
  otherService,   // "_abc._udp.local"
  otherModel,     // instance "SK9000-..."
  shortAnswer,    // the answer cut after 60 bytes
  smallRecord,    // pointer record length 1
  oversized,      // a valid answer padded to 600 bytes
  invalidJson,    // every SSC answer is "{broken"
  silent,         // no mDNS and no SSC answers
};

class SimulatedReceiver {
 public:
  struct Options {
    std::uint32_t address = 0;  // where SSC is served and what the answer says
    std::uint16_t sscPort = 45;
    std::uint16_t mdnsPort = 5353;
    std::string instance = "EM6000-1234";
    std::uint32_t speed = 1;  // subscription rates run this many times faster
  };

  explicit SimulatedReceiver(Options options);
  ~SimulatedReceiver();
  SimulatedReceiver(const SimulatedReceiver&) = delete;
  SimulatedReceiver& operator=(const SimulatedReceiver&) = delete;

  // False when a socket could not be bound.
  bool ok() const { return ok_; }
  void setBehaviour(Behaviour behaviour) { behaviour_ = behaviour; }
  // Serves SSC from another port from now on and says so in its answers.
  void moveTo(std::uint16_t sscPort) { movePort_ = sscPort; }
  std::uint16_t sscPort() const { return currentPort_; }
  // Every SSC request received so far, as text, in order.
  std::vector<std::string> requests() const;
  std::size_t queryCount() const { return queries_; }

 private:
  void serve();
  void answerQuery(const plat::SocketAddress& from);
  void answerRequest(const std::string& text, const plat::SocketAddress& from);
  void sendSsc(const std::string& text, const plat::SocketAddress& to);
  bool bindSsc(std::uint16_t port);

  Options options_;
  plat::Socket mdns_;
  plat::Socket ssc_;
  std::atomic<bool> ok_{false};
  std::atomic<bool> running_{true};
  std::atomic<Behaviour> behaviour_{Behaviour::normal};
  std::atomic<std::uint16_t> movePort_{0};
  std::atomic<std::uint16_t> currentPort_{0};
  std::atomic<std::size_t> queries_{0};
  mutable std::mutex lock_;
  std::vector<std::string> requests_;
  // The meter subscription: where to and until when (steady ms).
  bool metersOn_ = false;
  plat::SocketAddress meterTarget_;
  std::int64_t nextMeter_ = 0;
  std::int64_t meterInterval_ = 240;
  std::int32_t level_[2] = {-6, 0};
  std::thread thread_;
};

}  // namespace sennheisersim
