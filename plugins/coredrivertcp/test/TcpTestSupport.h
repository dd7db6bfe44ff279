#pragma once

// What the TCP driver's tests share: the status attributes the driver reads
// and writes (one small item per status parameter), a context over them that
// records the message log and the trace, and a pump for a connection driven
// on the test's own thread.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "LinkContext.h"
#include "coredriver/Service.h"
#include "platform/message_queue.h"
#include "zelktest/attribute_item.h"

namespace tcptest {

// The status parameters the driver uses, with the status tree's initial values.
class StatusItems {
 public:
  StatusItems() {
    auto& core = item("System Information/Core");
    core.add("Status", std::int32_t{-1});
    for (const char* name : {"Card Types", "Card States"}) core.add(name, zelk::StringArray{});
    for (const char* name : {"Card Revisions", "Card Temps 1", "Card Temps 2"}) core.add(name, zelk::LongArray{});
    for (const char* name : {"Clock Sync Source", "Sample Rate", "DSP Capacity Level", "DSP Capacity Level Set",
                             "Display Service Changes"}) {
      core.add(name, std::int32_t{0});
    }
    core.add("Q47 Communication", zelk::LongArray(7, 0));
    core.add("IP Address", std::wstring());
    for (const char* name : {"UdpSystemStatusService", "SystemStatusService", "DownloadService", "MeterService",
                             "ParameterService", "Q47BackService", "Q47Service"}) {
      core.add(name, std::wstring());
    }
    item("System Information/Local I/O").add("Fan", std::int32_t{-1});
    item("Core/FX Card").add("Count", std::int32_t{0});
    item("Core/Parameter Communication").add("SendCoreStatus", std::int32_t{-1});
    item("Mirroring/Status").add("Meter Mode", std::int32_t{0});
    item("Mirroring/Status").add("Enabled", std::int32_t{0});
    item("Offline Editor/Status").add("Mode", std::int32_t{1});
    item("Core root").add("MeterValue", zelk::LongArray{});
    item("Core root").add("ComThreadStatus", std::int32_t{0});
  }

  zelk::Attribute& operator()(const std::string& category, const std::string& parameter, const std::string& name) {
    return items_.at(category + "/" + parameter)->getAttributes().find(name);
  }
  zelk::Attribute& core(const std::string& name) { return (*this)("System Information", "Core", name); }
  zelk::Attribute& meterValue() { return items_.at("Core root")->getAttributes().find("MeterValue"); }
  zelk::Attribute& comThreadStatus() { return items_.at("Core root")->getAttributes().find("ComThreadStatus"); }
  coredriver::StatusLookup lookup() {
    return [this](const std::string& c, const std::string& p, const std::string& n) -> zelk::Attribute& {
      return (*this)(c, p, n);
    };
  }

 private:
  zelk::Attributes& item(const std::string& key) {
    auto& slot = items_[key];
    if (!slot) slot = std::make_unique<zelktest::AttributeItem>(key);
    return slot->getAttributes();
  }
  std::map<std::string, std::unique_ptr<zelktest::AttributeItem>> items_;
};

// Message-log entries and trace texts, from any thread.
class Recorder {
 public:
  coredrivertcp::LinkContext::Poster poster() {
    return [this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
      std::lock_guard guard(lock_);
      posts_.push_back({type, category + L": " + text});
    };
  }
  coredrivertcp::LinkContext::Trace trace() {
    return [this](const std::wstring& text) {
      std::lock_guard guard(lock_);
      traces_ += text;
    };
  }
  std::vector<std::pair<std::int32_t, std::wstring>> posts() const {
    std::lock_guard guard(lock_);
    return posts_;
  }
  std::wstring traces() const {
    std::lock_guard guard(lock_);
    return traces_;
  }
  bool posted(std::int32_t type, const std::wstring& text) const {
    for (const auto& [t, message] : posts()) {
      if (t == type && message == text) return true;
    }
    return false;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::pair<std::int32_t, std::wstring>> posts_;
  std::wstring traces_;
};

// Pumps a connection driven on this thread (and hands on its thread
// messages) until the condition holds; the limit only guards against a hang.
inline bool pumpUntil(coredriver::ServiceConnection& connection, const std::function<bool()>& condition,
                      int limitMs = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (connection.pump(5)) {
      plat::Msg msg;
      while (plat::peekMessage(msg, plat::PM_REMOVE)) connection.dispatchThreadMessage(msg);
    }
  }
  return true;
}

inline bool isState(const coredriver::Service& service, const coredriver::ServiceState& state) {
  return &service.state() == &state;
}

inline coredriver::MessageHeader header(std::uint16_t type, std::uint32_t length = 0) {
  return coredriver::MessageHeader{0, 0, type, length};
}

inline std::vector<std::uint8_t> words(const std::vector<std::uint32_t>& values) {
  std::vector<std::uint8_t> bytes(4 * values.size());
  for (std::size_t i = 0; i < values.size(); ++i) coredriver::putBigEndian32(bytes.data() + 4 * i, values[i]);
  return bytes;
}

}  // namespace tcptest
