#pragma once

// A sink that writes down every call as a line of text, with the thread it
// came on; waits for a line to appear (with a time-out, for the threads).

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sennheiserlink/SennheiserLink.h"

namespace sennheisertest {

struct Call {
  std::string text;
  std::thread::id thread;
};

class RecordingSink : public ISennheiserLinkEvents {
 public:
  std::vector<std::string> lines() const {
    std::lock_guard guard(lock_);
    std::vector<std::string> result;
    for (const auto& call : calls_) result.push_back(call.text);
    return result;
  }
  std::vector<Call> calls() const {
    std::lock_guard guard(lock_);
    return calls_;
  }
  void clear() {
    std::lock_guard guard(lock_);
    calls_.clear();
  }
  std::size_t count(const std::string& line) const {
    std::lock_guard guard(lock_);
    return std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.text == line; });
  }
  std::size_t countPrefix(const std::string& prefix) const {
    std::lock_guard guard(lock_);
    return std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.text.rfind(prefix, 0) == 0; });
  }
  // Whether the number of lines starting with prefix reached n in time.
  bool waitFor(const std::string& prefix, std::size_t n = 1, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, limit, [&] {
      return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
               return c.text.rfind(prefix, 0) == 0;
             })) >= n;
    });
  }

#define SINK_TEXT(name) \
  void name(std::string k, std::string t) override { add(#name "(" + k + "," + t + ")"); }
#define SINK_INDEX_TEXT(name) \
  void name(std::string k, std::uint32_t i, std::string t) override { add(#name "(" + k + "," + std::to_string(i) + "," + t + ")"); }
#define SINK_INDEX_SIGNED(name) \
  void name(std::string k, std::uint32_t i, std::int32_t v) override { add(#name "(" + k + "," + std::to_string(i) + "," + std::to_string(v) + ")"); }
#define SINK_INDEX_UNSIGNED(name) \
  void name(std::string k, std::uint32_t i, std::uint32_t v) override { add(#name "(" + k + "," + std::to_string(i) + "," + std::to_string(v) + ")"); }

  void log(std::string text) override { add("log(" + text + ")"); }
  void deviceConnected(std::string k, std::string s, std::string a) override {
    add("deviceConnected(" + k + "," + s + "," + a + ")");
  }
  void deviceDisconnected(std::string k, std::string s, std::string a) override {
    add("deviceDisconnected(" + k + "," + s + "," + a + ")");
  }
  void tick() override { add("tick()"); }
  SINK_TEXT(deviceModel)
  SINK_TEXT(deviceText1)
  SINK_TEXT(deviceText2)
  SINK_INDEX_TEXT(channelName)
  SINK_INDEX_SIGNED(outputLevel)
  SINK_INDEX_SIGNED(gain)
  SINK_INDEX_SIGNED(meterElement7Value)
  SINK_INDEX_UNSIGNED(property0118)
  SINK_INDEX_UNSIGNED(property011A)
  SINK_INDEX_UNSIGNED(property0120)
  SINK_INDEX_SIGNED(property0610)
  SINK_INDEX_UNSIGNED(channelSpare1)
  SINK_INDEX_UNSIGNED(mode)
  SINK_INDEX_TEXT(channelText)
  SINK_INDEX_SIGNED(carrier)
  SINK_INDEX_UNSIGNED(property080E)
  SINK_INDEX_UNSIGNED(property0810)
  SINK_INDEX_SIGNED(meterElement0Level)
  SINK_INDEX_SIGNED(meterElement2Level)
  SINK_INDEX_UNSIGNED(batteryBars)
  SINK_INDEX_UNSIGNED(batteryMinutes)
  SINK_INDEX_TEXT(batteryPercentText)
  SINK_INDEX_TEXT(batteryTimeText)
  SINK_INDEX_UNSIGNED(meterElement1)
  SINK_INDEX_UNSIGNED(meterElement3)
  SINK_INDEX_UNSIGNED(meterElement4)
  SINK_INDEX_UNSIGNED(meterElement5)
  SINK_INDEX_UNSIGNED(meterElement6)
  SINK_INDEX_SIGNED(meterElement7Level)
  SINK_INDEX_UNSIGNED(meterElement8)
  SINK_INDEX_TEXT(activeWarnings)
  SINK_INDEX_UNSIGNED(channelValue)
  SINK_INDEX_UNSIGNED(channelSpare2)
#undef SINK_TEXT
#undef SINK_INDEX_TEXT
#undef SINK_INDEX_SIGNED
#undef SINK_INDEX_UNSIGNED

 private:
  void add(std::string text) {
    {
      std::lock_guard guard(lock_);
      calls_.push_back({std::move(text), std::this_thread::get_id()});
    }
    changed_.notify_all();
  }

  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Call> calls_;
};

}  // namespace sennheisertest
