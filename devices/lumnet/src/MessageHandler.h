#pragma once

// Carries protocol events from the network thread to the threads that
// registered consumer, provider and event-log sinks. A node event goes to
// every registered thread (only consumer sinks hear it); a received message
// goes to every registered thread and runs the event-log, provider and
// consumer dispatch there, in that order. Each thread's sinks are its own
// window's lists, added, removed and walked on that thread only (by the walk
// rules of zelk/ListenerList.h: a sink removed from a call is not called any
// more); the table of windows is locked, so threads may come and go while the
// network thread posts (WindowSinks.h).

#include <cstdint>
#include <string>

#include "HandBack.h"
#include "WindowSinks.h"
#include "lumnet/LumnetLibrary.h"
#include "lumnet/Message.h"
#include "zelk/ListenerList.h"

namespace lumnetlibrary {

class LumnetMessage;

enum class NodeEvent : std::uint8_t { connectFailed = 0, connected = 1, disconnected = 2, removed = 3 };

class MessageHandler {
public:
    static constexpr std::uint32_t kEventMessage = 1204;

    MessageHandler();

    // On the registering thread.
    void addConsumerSink(ConsumerEventSink* sink);
    void addProviderSink(ProviderEventSink* sink);
    void addEventLogSink(EventLogEventSink* sink);
    void removeConsumerSink(ConsumerEventSink* sink);
    void removeProviderSink(ProviderEventSink* sink);
    void removeEventLogSink(EventLogEventSink* sink);

    // From the network thread.
    void postNodeEvent(NodeEvent event, std::uint16_t device);
    void postMessage(ReceivedBytes message);

private:
    template <class Sink>
    using List = zelk::detail::ListenerList<Sink>;
    // One window's sinks.
    struct Sinks {
        List<ConsumerEventSink> consumers;
        List<ProviderEventSink> providers;
        List<EventLogEventSink> eventLogs;
        bool empty() const { return consumers.empty() && providers.empty() && eventLogs.empty(); }
    };

    static void deliver(Sinks& sinks, HandBack::Event& event);

    WindowSinks<Sinks> sinks_;
};

// What each kind of sink makes of one received message.
void consumerDispatch(const LumnetMessage& message, ConsumerEventSink& sink);
void providerDispatch(const LumnetMessage& message, ProviderEventSink& sink);
void eventLogDispatch(const LumnetMessage& message, EventLogEventSink& sink);
// A block value as the sinks see it: lower-case hex byte pairs joined by ':'.
std::wstring blockText(const BLOCK& block);

// Texts to the thread that made the library (the error channel).
class DispatchEventSink {
public:
    virtual ~DispatchEventSink() = default;
    virtual void onDispatch(const std::wstring& text) = 0;
};

class Dispatch {
public:
    static constexpr std::uint32_t kTextMessage = 1124;
    Dispatch();
    void addSink(DispatchEventSink* sink);
    void removeSink(DispatchEventSink* sink);
    void post(const std::wstring& text);

private:
    struct Sinks {
        zelk::detail::ListenerList<DispatchEventSink> list;
        bool empty() const { return list.empty(); }
    };

    WindowSinks<Sinks> sinks_;
};

}  // namespace lumnetlibrary
