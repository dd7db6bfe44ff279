// A stand-in for the plug-in "MessageLog" in the host's tests: every posted
// message is written to HOST_TEST_LOG as "message <category> <type> <text>"
// and handed to the subscribers whose filter it matches, on the posting thread.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "test_log.h"
#include "zelk/PluginObject.h"
#include "zelktest/plugin_stub.h"

namespace {

// Delivers each posted message inside the posting call itself: the log line is written first, then
// the list of live subscriptions is walked and the matching sinks are called. The list belongs to
// the log object, but subscriptions edit it themselves, entering when constructed and leaving when
// destroyed, so they must be gone before the log is. No message is kept, so a query returns an
// empty list and clearing has nothing to do.
class FakeMessageLog;

class FakeSubscription final : public messagelog::MessageLogSubscription {
public:
    FakeSubscription(std::vector<FakeSubscription*>& list, messagelog::LogmessageSink* sink,
                     messagelog::LogmessageFilter filter)
        : list_(list), sink(sink), filter(std::move(filter)) {
        list_.push_back(this);
    }
    // The constructor has put this object into the list, so the search finds it; erasing needs a
    // valid position, not the end.
    ~FakeSubscription() override { list_.erase(std::find(list_.begin(), list_.end(), this)); }

    std::vector<FakeSubscription*>& list_;
    messagelog::LogmessageSink* sink;
    messagelog::LogmessageFilter filter;
};

class FakeLog final : public messagelog::MessageLog {
public:
    std::vector<events::LogmessageData> getLogmessages(const messagelog::LogmessageFilter&) override { return {}; }
    std::unique_ptr<messagelog::MessageLogSubscription> subscribe(messagelog::LogmessageSink* sink,
                                                                  const messagelog::LogmessageFilter& filter) override {
        return std::make_unique<FakeSubscription>(subscriptions_, sink, filter);
    }
    void postMessage(const std::int32_t& type, const std::wstring& category, const std::wstring& text) override {
        hosttest::logLine("message " + plat::toUtf8(category) + " " + std::to_string(type) + " " + plat::toUtf8(text));
        const events::LogmessageData message{category, type, text, 0};
        // Walks a copy, because a sink may subscribe while it handles the message, and that
        // push_back could invalidate iterators into the real list. Such a newcomer first sees the
        // next message.
        for (FakeSubscription* subscription : std::vector(subscriptions_)) {
            const bool category = subscription->filter.category == messagelog::kAllCategories ||
                                  subscription->filter.category == message.category;
            // The type is tested as bits: a mask of 6 lets type 2 through (6 & 2 is 2) but not
            // type 1 (6 & 1 is 0).
            if (category && (subscription->filter.typeMask & type) != 0) subscription->sink->onLogmessage(message);
        }
    }
    void clear() override {}

private:
    std::vector<FakeSubscription*> subscriptions_;
};

class FakeMessageLog final : public zelktest::PluginStub<messagelog::ZelkMessageLog> {
public:
    FakeMessageLog() : PluginStub(L"MessageLog") {}
    messagelog::MessageLog& messageLog() override { return log_; }
    void release() override { zelk::PluginSingleton<FakeMessageLog>::release(this); }

private:
    FakeLog log_;
};

}  // namespace

ZELK_EXPORT_PLUGIN(FakeMessageLog)
