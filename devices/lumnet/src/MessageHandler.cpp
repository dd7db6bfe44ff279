#include "MessageHandler.h"

#include <algorithm>

#include "lumnet/Messages.h"

namespace lumnetlibrary {

namespace {

struct NodeEventInfo final : HandBack::Event {
    NodeEventInfo(NodeEvent type, std::uint16_t device) : type(type), device(device) {}
    NodeEvent type;
    std::uint16_t device;
};

struct DataEventInfo final : HandBack::Event {
    explicit DataEventInfo(ReceivedBytes bytes) : bytes(bytes.begin(), bytes.end()) {}
    Bytes bytes;
};

struct TextEventInfo final : HandBack::Event {
    explicit TextEventInfo(std::wstring text) : text(std::move(text)) {}
    std::wstring text;
};

}  // namespace

MessageHandler::MessageHandler()
    : handBack_(L"LumnetLibraryHiddenWindowClass", kEventMessage,
                [this](plat::Hwnd window, HandBack::Event& event) { deliver(window, event); })
{
}

template <class Sink>
void MessageHandler::add(std::vector<Sink*> Sinks::*list, Sink* sink)
{
    if (sink == nullptr) {
        return;
    }
    const plat::Hwnd window = handBack_.acquire();
    if (window == 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    (sinks_[window].*list).push_back(sink);
}

template <class Sink>
void MessageHandler::remove(std::vector<Sink*> Sinks::*list, Sink* sink)
{
    handBack_.release([&](plat::Hwnd window) {
        std::lock_guard lock(mutex_);
        auto it = sinks_.find(window);
        if (it == sinks_.end()) {
            return false;
        }
        bool known = false;
        auto& sinks = it->second.*list;
        auto found = std::find(sinks.begin(), sinks.end(), sink);
        if (found != sinks.end()) {
            sinks.erase(found);
            known = true;
        }
        const Sinks& all = it->second;
        if (all.consumers.empty() && all.providers.empty() && all.eventLogs.empty()) {
            sinks_.erase(it);
        }
        return known;
    });
}

void MessageHandler::addConsumerSink(ConsumerEventSink* sink) { add(&Sinks::consumers, sink); }
void MessageHandler::addProviderSink(ProviderEventSink* sink) { add(&Sinks::providers, sink); }
void MessageHandler::addEventLogSink(EventLogEventSink* sink) { add(&Sinks::eventLogs, sink); }
void MessageHandler::removeConsumerSink(ConsumerEventSink* sink) { remove(&Sinks::consumers, sink); }
void MessageHandler::removeProviderSink(ProviderEventSink* sink) { remove(&Sinks::providers, sink); }
void MessageHandler::removeEventLogSink(EventLogEventSink* sink) { remove(&Sinks::eventLogs, sink); }

void MessageHandler::postNodeEvent(NodeEvent event, std::uint16_t device)
{
    handBack_.postToAll([&] { return std::make_shared<NodeEventInfo>(event, device); });
}

void MessageHandler::postMessage(ReceivedBytes message)
{
    handBack_.postToAll([&] { return std::make_shared<DataEventInfo>(message); });
}

void MessageHandler::deliver(plat::Hwnd window, HandBack::Event& event)
{
    Sinks sinks;
    {
        std::lock_guard lock(mutex_);
        auto it = sinks_.find(window);
        if (it == sinks_.end()) {
            return;
        }
        sinks = it->second;
    }
    if (auto* node = dynamic_cast<NodeEventInfo*>(&event)) {
        const LumnetAddressImpl address(node->device);
        for (ConsumerEventSink* sink : sinks.consumers) {
            switch (node->type) {
            case NodeEvent::connectFailed: sink->nodeConnectFailed(address); break;
            case NodeEvent::connected: sink->nodeConnected(address); break;
            case NodeEvent::disconnected: sink->nodeDisconnected(address); break;
            case NodeEvent::removed: sink->nodeRemoved(address); break;
            }
        }
        return;
    }
    auto* data = dynamic_cast<DataEventInfo*>(&event);
    if (data == nullptr) {
        return;
    }
    const ReadResult read = readMessage(data->bytes);
    if (!read.message) {
        return;
    }
    for (EventLogEventSink* sink : sinks.eventLogs) {
        eventLogDispatch(*read.message, *sink);
    }
    for (ProviderEventSink* sink : sinks.providers) {
        providerDispatch(*read.message, *sink);
    }
    for (ConsumerEventSink* sink : sinks.consumers) {
        consumerDispatch(*read.message, *sink);
    }
}

Dispatch::Dispatch()
    : handBack_(L"DispatchHiddenWindowClass", kTextMessage, [this](plat::Hwnd window, HandBack::Event& event) {
          auto* text = dynamic_cast<TextEventInfo*>(&event);
          std::vector<DispatchEventSink*> sinks;
          {
              std::lock_guard lock(mutex_);
              auto it = sinks_.find(window);
              if (text == nullptr || it == sinks_.end()) {
                  return;
              }
              sinks = it->second;
          }
          for (DispatchEventSink* sink : sinks) {
              sink->onDispatch(text->text);
          }
      })
{
}

void Dispatch::addSink(DispatchEventSink* sink)
{
    const plat::Hwnd window = handBack_.acquire();
    if (window != 0) {
        std::lock_guard lock(mutex_);
        sinks_[window].push_back(sink);
    }
}

void Dispatch::removeSink(DispatchEventSink* sink)
{
    handBack_.release([&](plat::Hwnd window) {
        std::lock_guard lock(mutex_);
        auto it = sinks_.find(window);
        if (it == sinks_.end() || std::erase(it->second, sink) == 0) {
            return false;
        }
        if (it->second.empty()) {
            sinks_.erase(it);
        }
        return true;
    });
}

void Dispatch::post(const std::wstring& text)
{
    handBack_.postToAll([&] { return std::make_shared<TextEventInfo>(text); });
}

}  // namespace lumnetlibrary
