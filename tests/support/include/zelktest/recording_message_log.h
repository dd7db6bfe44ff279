#pragma once

// A test double of the plug-in "MessageLog" that keeps every posted message
// with the thread that posted it, for tests of plug-ins that report through
// the log. It writes no file and holds no status list. Receivers subscribed
// on the main thread are told at once, from whichever thread posts, so a test
// sees a post from a worker thread where the real log would hand it over.
//
// The test owns the object: add it to a zelktest::TestHost with add().

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "messagelog/MessageLog.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

struct LoggedMessage {
  std::int32_t type = 0;
  std::wstring category;
  std::wstring text;
  std::thread::id thread;
};

class RecordingMessageLog final : public PluginStub<messagelog::ZelkMessageLog>, private messagelog::MessageLog {
 public:
  RecordingMessageLog() : PluginStub(messagelog::ZelkMessageLog::pluginName) {}

  messagelog::MessageLog& messageLog() override { return *this; }

  // Every message posted so far, in posting order (any thread).
  std::vector<LoggedMessage> messages() const;
  // "<category>: <text>" of every message of the type (0: of every type).
  std::vector<std::wstring> texts(std::int32_t type = 0) const;

 private:
  std::vector<events::LogmessageData> getLogmessages(const messagelog::LogmessageFilter& filter) override;
  std::unique_ptr<messagelog::MessageLogSubscription> subscribe(messagelog::LogmessageSink* sink,
                                                                const messagelog::LogmessageFilter& filter) override;
  void postMessage(const std::int32_t& type, const std::wstring& category, const std::wstring& text) override;
  void clear() override;

  struct Receiver {
    messagelog::LogmessageSink* sink;
    messagelog::LogmessageFilter filter;
  };
  class Subscription;

  mutable std::mutex lock_;
  std::vector<LoggedMessage> messages_;
  std::vector<Receiver> receivers_;
};

}  // namespace zelktest
