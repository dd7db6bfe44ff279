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

MessageHandler::MessageHandler() : sinks_(L"LumnetLibraryHiddenWindowClass", kEventMessage, &MessageHandler::deliver) {}

void MessageHandler::addConsumerSink(ConsumerEventSink* sink)
{
    sinks_.add(&Sinks::consumers, sink);
}
void MessageHandler::addProviderSink(ProviderEventSink* sink)
{
    sinks_.add(&Sinks::providers, sink);
}
void MessageHandler::addEventLogSink(EventLogEventSink* sink)
{
    sinks_.add(&Sinks::eventLogs, sink);
}
void MessageHandler::removeConsumerSink(ConsumerEventSink* sink)
{
    sinks_.remove(&Sinks::consumers, sink);
}
void MessageHandler::removeProviderSink(ProviderEventSink* sink)
{
    sinks_.remove(&Sinks::providers, sink);
}
void MessageHandler::removeEventLogSink(EventLogEventSink* sink)
{
    sinks_.remove(&Sinks::eventLogs, sink);
}

void MessageHandler::postNodeEvent(NodeEvent event, std::uint16_t device)
{
    sinks_.postToAll([&] { return std::make_shared<NodeEventInfo>(event, device); });
}

void MessageHandler::postMessage(ReceivedBytes message)
{
    sinks_.postToAll([&] { return std::make_shared<DataEventInfo>(message); });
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
    : sinks_(L"DispatchHiddenWindowClass", kTextMessage, [](Sinks& sinks, HandBack::Event& event) {
          if (auto* text = dynamic_cast<TextEventInfo*>(&event)) {
              sinks.list.forEach([&](DispatchEventSink* sink) { sink->onDispatch(text->text); });
          }
      })
{
}

void Dispatch::addSink(DispatchEventSink* sink)
{
    sinks_.add(&Sinks::list, sink);
}
void Dispatch::removeSink(DispatchEventSink* sink)
{
    sinks_.remove(&Sinks::list, sink);
}

void Dispatch::post(const std::wstring& text)
{
    sinks_.postToAll([&] { return std::make_shared<TextEventInfo>(text); });
}

}  // namespace lumnetlibrary
