#pragma once

// What the link tests share: a host that records what the services publish,
// small services that speak to the simulated core, and a loop that pumps the
// connection until a condition holds.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "coredriver/Service.h"
#include "coresim/CoreSimulator.h"
#include "platform/message_queue.h"

namespace linktest {

using namespace coredriver;

class RecordingHost : public ServiceHost {
 public:
  void publishState(const Service& service, const std::wstring& stateName) override {
    published[service.name()].push_back(stateName);
  }
  void log(LogType type, const std::wstring& text) override { logs.push_back({type, text}); }
  void trace(const std::wstring& text) override { traces += text; }
  bool traceChanges() const override { return traceOn; }

  std::map<std::string, std::vector<std::wstring>> published;
  std::vector<std::pair<LogType, std::wstring>> logs;
  std::wstring traces;
  bool traceOn = false;
};

// A service that records its messages; what it sends on connect is set per test.
class Probe : public Service {
 public:
  Probe(ServiceHost& host, std::uint8_t id, const char* name, bool datagram = false)
      : Service(host), id_(id), name_(name), datagram_(datagram) {}

  std::uint8_t serviceId() const override { return id_; }
  std::uint16_t port() const override { return 1; }  // every test sets the simulator's port
  const char* name() const override { return name_; }
  bool isDatagram() const override { return datagram_; }
  std::uint32_t payloadLimit() const override { return limit; }
  std::size_t largestMessage() const override { return largest; }
  bool onConnected() override {
    ++connects;
    if (request >= 0) queueMessage(makeEmptyMessage(static_cast<std::uint16_t>(request)));
    if (announce) {
      Message message = makeMessage(6, 4);
      putBigEndian32(message.data() + 8, 0);  // no addresses on loopback
      queueMessage(std::move(message));
    }
    return !waitForAnswer;
  }
  bool isReady() const override { return !waitForAnswer || answered; }
  void onMessage(const MessageHeader& header, std::span<const std::uint8_t> payload) override {
    messages.push_back({header.type, std::vector<std::uint8_t>(payload.begin(), payload.end())});
    if (waitForAnswer && !answered && header.type == answerType) {
      answered = true;
      connection()->connectNext(index());
    }
  }
  void onFailed() override {
    ++failures;
    answered = false;
  }
  void setLimit(std::int32_t queueLimit) { setQueueLimit(queueLimit); }

  struct Received {
    std::uint16_t type;
    std::vector<std::uint8_t> payload;
  };
  std::vector<Received> messages;
  int request = -1;           // type of an empty request sent on connect
  bool announce = false;      // sends the address list (UDP)
  bool waitForAnswer = false; // the chain goes on at the answer of answerType
  std::uint16_t answerType = 7;
  bool answered = false;
  int connects = 0;
  int failures = 0;
  std::uint32_t limit = Service::kDefaultPayloadLimit;
  std::size_t largest = 0;    // the send buffer's size for the next connect (0: the system's)

 private:
  std::uint8_t id_;
  const char* name_;
  bool datagram_;
};

// Pumps the connection (and hands on its thread messages) until the
// condition holds; the time limit only guards against a hang.
inline bool pumpUntil(ServiceConnection& connection, const std::function<bool()>& condition, int limitMs = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (connection.pump(10)) {
      plat::Msg msg;
      while (plat::peekMessage(msg, plat::PM_REMOVE)) connection.dispatchThreadMessage(msg);
    }
  }
  return true;
}

inline bool isState(const Service& service, const ServiceState& state) { return &service.state() == &state; }

}  // namespace linktest
