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
void MessageHandler::add(List<Sink> Sinks::*list, Sink* sink)
{
    if (sink == nullptr) {
        return;
    }
    const plat::Hwnd window = handBack_.acquire();
    if (window == 0) {
        return;
    }
    Sinks* sinks = nullptr;
    {
        std::lock_guard lock(mutex_);
        sinks = &sinks_[window];
    }
    (sinks->*list).add(sink);
}

template <class Sink>
void MessageHandler::remove(List<Sink> Sinks::*list, Sink* sink)
{
    handBack_.release([&](plat::Hwnd window) {
        Sinks* sinks = find(window);
        if (sinks == nullptr) {
            return false;
        }
        const bool known = (sinks->*list).remove(sink);
        eraseIfUnused(window);
        return known;
    });
}

MessageHandler::Sinks* MessageHandler::find(plat::Hwnd window)
{
    std::lock_guard lock(mutex_);
    auto it = sinks_.find(window);
    return it == sinks_.end() ? nullptr : &it->second;
}

void MessageHandler::eraseIfUnused(plat::Hwnd window)
{
    std::lock_guard lock(mutex_);
    auto it = sinks_.find(window);
    if (it != sinks_.end() && it->second.unused()) {
        sinks_.erase(it);
    }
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
    Sinks* sinks = find(window);
    if (sinks == nullptr) {
        return;
    }
    // A sink may remove the last sinks of its window while it is called.
    struct Delivering {
        MessageHandler& handler;
        plat::Hwnd window;
        Sinks& sinks;
        ~Delivering()
        {
            --sinks.delivering;
            handler.eraseIfUnused(window);
        }
    } delivering{*this, window, *sinks};
    ++sinks->delivering;
    deliver(*sinks, event);
}

void MessageHandler::deliver(Sinks& sinks, HandBack::Event& event)
{
    if (auto* node = dynamic_cast<NodeEventInfo*>(&event)) {
        const LumnetAddressImpl address(node->device);
        sinks.consumers.forEach([&](ConsumerEventSink* sink) {
            switch (node->type) {
                case NodeEvent::connectFailed: sink->nodeConnectFailed(address); break;
                case NodeEvent::connected: sink->nodeConnected(address); break;
                case NodeEvent::disconnected: sink->nodeDisconnected(address); break;
                case NodeEvent::removed: sink->nodeRemoved(address); break;
            }
        });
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
    const LumnetMessage& message = *read.message;
    sinks.eventLogs.forEach([&](EventLogEventSink* sink) { eventLogDispatch(message, *sink); });
    sinks.providers.forEach([&](ProviderEventSink* sink) { providerDispatch(message, *sink); });
    sinks.consumers.forEach([&](ConsumerEventSink* sink) { consumerDispatch(message, *sink); });
}

Dispatch::Dispatch()
    : handBack_(L"DispatchHiddenWindowClass", kTextMessage, [this](plat::Hwnd window, HandBack::Event& event) {
          if (auto* text = dynamic_cast<TextEventInfo*>(&event)) {
              deliver(window, text->text);
          }
      })
{
}

void Dispatch::deliver(plat::Hwnd window, const std::wstring& text)
{
    Sinks* sinks = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = sinks_.find(window);
        if (it == sinks_.end()) {
            return;
        }
        sinks = &it->second;
    }
    struct Delivering {
        Dispatch& dispatch;
        plat::Hwnd window;
        Sinks& sinks;
        ~Delivering()
        {
            std::lock_guard lock(dispatch.mutex_);
            if (--sinks.delivering == 0 && sinks.list.empty()) {
                dispatch.sinks_.erase(window);
            }
        }
    } delivering{*this, window, *sinks};
    ++sinks->delivering;
    sinks->list.forEach([&](DispatchEventSink* sink) { sink->onDispatch(text); });
}

void Dispatch::addSink(DispatchEventSink* sink)
{
    const plat::Hwnd window = handBack_.acquire();
    if (window == 0) {
        return;
    }
    Sinks* sinks = nullptr;
    {
        std::lock_guard lock(mutex_);
        sinks = &sinks_[window];
    }
    sinks->list.add(sink);
}

void Dispatch::removeSink(DispatchEventSink* sink)
{
    handBack_.release([&](plat::Hwnd window) {
        std::lock_guard lock(mutex_);
        auto it = sinks_.find(window);
        if (it == sinks_.end() || !it->second.list.remove(sink)) {
            return false;
        }
        if (it->second.list.empty() && it->second.delivering == 0) {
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
