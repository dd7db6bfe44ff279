#include "zelktest/recording_message_log.h"

#include <algorithm>

namespace zelktest {

namespace {

bool matches(const messagelog::LogmessageFilter& filter, std::int32_t type, const std::wstring& category) {
  return (filter.typeMask & type) != 0 &&
         (filter.category == messagelog::kAllCategories || filter.category == category);
}

}  // namespace

class RecordingMessageLog::Subscription final : public messagelog::MessageLogSubscription {
 public:
  Subscription(RecordingMessageLog& log, messagelog::LogmessageSink* sink) : log_(log), sink_(sink) {}
  ~Subscription() override {
    const std::lock_guard<std::mutex> hold(log_.lock_);
    auto& receivers = log_.receivers_;
    receivers.erase(std::find_if(receivers.begin(), receivers.end(),
                                 [this](const Receiver& receiver) { return receiver.sink == sink_; }));
  }

 private:
  RecordingMessageLog& log_;
  messagelog::LogmessageSink* sink_;
};

std::vector<LoggedMessage> RecordingMessageLog::messages() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return messages_;
}

std::vector<std::wstring> RecordingMessageLog::texts(std::int32_t type) const {
  std::vector<std::wstring> texts;
  for (const LoggedMessage& message : messages()) {
    if (type == 0 || message.type == type) {
      texts.push_back(message.category + L": " + message.text);
    }
  }
  return texts;
}

std::vector<events::LogmessageData> RecordingMessageLog::getLogmessages(const messagelog::LogmessageFilter& filter) {
  std::vector<events::LogmessageData> kept;
  for (const LoggedMessage& message : messages()) {
    if (matches(filter, message.type, message.category)) {
      kept.push_back({message.category, message.type, message.text, 0});
    }
  }
  return kept;
}

std::unique_ptr<messagelog::MessageLogSubscription> RecordingMessageLog::subscribe(
    messagelog::LogmessageSink* sink, const messagelog::LogmessageFilter& filter) {
  const std::lock_guard<std::mutex> hold(lock_);
  receivers_.push_back({sink, filter});
  return std::make_unique<Subscription>(*this, sink);
}

void RecordingMessageLog::postMessage(const std::int32_t& type, const std::wstring& category,
                                      const std::wstring& text) {
  std::vector<Receiver> told;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    messages_.push_back({type, category, text, std::this_thread::get_id()});
    told = receivers_;
  }
  const events::LogmessageData data{category, type, text, 0};
  for (const Receiver& receiver : told) {
    if (matches(receiver.filter, type, category)) {
      receiver.sink->onLogmessage(data);
    }
  }
}

void RecordingMessageLog::clear() {
  const std::lock_guard<std::mutex> hold(lock_);
  messages_.clear();
}

}  // namespace zelktest
