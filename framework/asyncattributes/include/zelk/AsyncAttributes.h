#pragma once

// The crossing between threads for attributes and events: any thread can have
// an attribute set or an event fired on the main thread (SetAsync*,
// FireAsync), hear about an attribute's changes or an event's fires on its own
// thread (AsyncAttribute, AsyncEvent, AsyncDataEvent), or send a value to one
// of its own receivers (SendAsync*). Every crossing is a message with its own
// copy of the value, posted to a hidden window of the receiving thread, whose
// message loop runs it; nobody waits for the receiver.
//
// The main thread is the thread that loaded the library. A thread that
// subscribes gets a window of its own and must dispatch window messages.
// Messages keep their order; a message that finds its target thread's queue
// full waits, with every later one, and goes out as soon as a queue of the
// library's windows has room again (each run message makes room), at the
// next crossing or at the main thread's retry (every 500 ms). At most
// 100,000 messages wait: past that a crossing is refused, traced at once and
// reported on the main thread (see SetAsyncFailureReporter). A message whose
// window or thread is gone is dropped and freed, and a message whose target
// was destroyed before it ran is dropped instead of run (see
// RetireAsyncTarget).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/api.h"
#include "platform/messages.h"
#include "zelk/Attribute.h"

namespace events {
class EventSink;
class DataEventSink;
class StandardEvent;
class DataEvent;
class TimerEvent;
class DirectoryChangeEvent;
class OneTimeTimerEvents;
struct LogmessageData;
struct StringData;
struct Data;
}  // namespace events

namespace zelk {

// Receiver of attribute values on the thread that subscribed it.
class ZELK_EXPORT AttributeEventSinkAsync {
 public:
  virtual void valueChanged(const StringList& value) = 0;
  virtual void valueChanged(const DoubleList& value) = 0;
  virtual void valueChanged(const LongList& value) = 0;
  virtual void valueChanged(const ItemReferenceArray& value) = 0;
  virtual void valueChanged(const StringArray& value) = 0;
  virtual void valueChanged(const DoubleArray& value) = 0;
  virtual void valueChanged(const LongArray& value) = 0;
  virtual void valueChanged(const ItemReference& value) = 0;
  virtual void valueChanged(const std::wstring& value) = 0;
  virtual void valueChanged(const double& value) = 0;
  virtual void valueChanged(std::int32_t value) = 0;

 protected:
  AttributeEventSinkAsync() = default;
  AttributeEventSinkAsync(const AttributeEventSinkAsync&) = default;
  AttributeEventSinkAsync& operator=(const AttributeEventSinkAsync&) = default;
  // A receiver that goes away takes itself out of every attribute relay and
  // has the values still on their way to it dropped, so nothing reaches it
  // after its destruction.
  ~AttributeEventSinkAsync();
};

// One attribute's relay to receivers on other threads. Subscriptions are kept
// per calling thread; notify queues one message per subscription, fixing the
// receivers at that moment. Safe to use from several threads at once.
class ZELK_EXPORT AsyncAttribute {
 public:
  virtual ~AsyncAttribute() = default;
  // For the calling thread, which gets its window now when it has none. A
  // receiver subscribed twice hears every value twice.
  virtual void subscribe(AttributeEventSinkAsync* sink) = 0;
  // Takes out the calling thread's first entry of the receiver; another
  // thread's entries and unknown receivers are left alone.
  virtual void unsubscribe(AttributeEventSinkAsync* sink) = 0;
  virtual void notify(const StringList& value) = 0;
  virtual void notify(const DoubleList& value) = 0;
  virtual void notify(const LongList& value) = 0;
  virtual void notify(const ItemReferenceArray& value) = 0;
  virtual void notify(const StringArray& value) = 0;
  virtual void notify(const DoubleArray& value) = 0;
  virtual void notify(const LongArray& value) = 0;
  virtual void notify(const ItemReference& value) = 0;
  virtual void notify(const std::wstring& value) = 0;
  virtual void notify(const double& value) = 0;
  virtual void notify(const std::int32_t& value) = 0;
};

// A standard or timer event's relay to sinks on other threads. notify queues
// one message per subscribed thread; the sinks are looked up when it arrives,
// so a sink unsubscribed in between is not called.
class ZELK_EXPORT AsyncEvent {
 public:
  virtual ~AsyncEvent() = default;
  virtual void notify(events::EventSink* originator) = 0;
  virtual void subscribe(events::EventSink* sink) = 0;
  // A sink not in the calling thread's list changes nothing.
  virtual void unsubscribe(events::EventSink* sink) = 0;
  // Runs on the window's thread: calls that window's sinks in order.
  virtual void deliver(plat::Hwnd window, events::EventSink* originator) = 0;
};

// A data event's relay; as AsyncEvent, with a copy of the payload per thread.
class ZELK_EXPORT AsyncDataEvent {
 public:
  virtual ~AsyncDataEvent() = default;
  virtual void notify(const events::LogmessageData& data) = 0;
  virtual void notify(const events::StringData& data) = 0;
  virtual void notify(const events::Data& data) = 0;
  virtual void subscribe(events::DataEventSink* sink) = 0;
  virtual void unsubscribe(events::DataEventSink* sink) = 0;
  virtual void deliver(plat::Hwnd window, const events::LogmessageData& data) = 0;
  virtual void deliver(plat::Hwnd window, const events::StringData& data) = 0;
  virtual void deliver(plat::Hwnd window, const events::Data& data) = 0;
};

// Queue a set of the attribute on the main thread (without and with a context;
// only a long context crosses threads intact: any other arrives as a long
// holding the first 32 bits of its payload).
ZELK_EXPORT void SetAsyncLong(Attribute* attribute, std::int32_t value);
ZELK_EXPORT void SetAsyncDouble(Attribute* attribute, const double& value);
ZELK_EXPORT void SetAsyncString(Attribute* attribute, const std::wstring& value);
ZELK_EXPORT void SetAsyncItemReference(Attribute* attribute, const ItemReference& value);
ZELK_EXPORT void SetAsyncLongArray(Attribute* attribute, const LongArray& value);
ZELK_EXPORT void SetAsyncDoubleArray(Attribute* attribute, const DoubleArray& value);
ZELK_EXPORT void SetAsyncStringArray(Attribute* attribute, const StringArray& value);
ZELK_EXPORT void SetAsyncItemReferenceArray(Attribute* attribute, const ItemReferenceArray& value);
ZELK_EXPORT void SetAsyncLongList(Attribute* attribute, const LongList& value);
ZELK_EXPORT void SetAsyncDoubleList(Attribute* attribute, const DoubleList& value);
ZELK_EXPORT void SetAsyncStringList(Attribute* attribute, const StringList& value);
ZELK_EXPORT void SetAsyncLong(Attribute* attribute, std::int32_t value, const Attribute::Value& context);
ZELK_EXPORT void SetAsyncDouble(Attribute* attribute, const double& value, const Attribute::Value& context);
ZELK_EXPORT void SetAsyncString(Attribute* attribute, const std::wstring& value, const Attribute::Value& context);
ZELK_EXPORT void SetAsyncItemReference(Attribute* attribute, const ItemReference& value,
                                       const Attribute::Value& context);
ZELK_EXPORT void SetAsyncLongArray(Attribute* attribute, const LongArray& value, const Attribute::Value& context);
ZELK_EXPORT void SetAsyncDoubleArray(Attribute* attribute, const DoubleArray& value,
                                     const Attribute::Value& context);
ZELK_EXPORT void SetAsyncStringArray(Attribute* attribute, const StringArray& value,
                                     const Attribute::Value& context);
ZELK_EXPORT void SetAsyncItemReferenceArray(Attribute* attribute, const ItemReferenceArray& value,
                                            const Attribute::Value& context);
ZELK_EXPORT void SetAsyncLongList(Attribute* attribute, const LongList& value, const Attribute::Value& context);
ZELK_EXPORT void SetAsyncDoubleList(Attribute* attribute, const DoubleList& value,
                                    const Attribute::Value& context);
ZELK_EXPORT void SetAsyncStringList(Attribute* attribute, const StringList& value,
                                    const Attribute::Value& context);

// Queue the value for the receiver on the calling thread's own window. A
// thread without a window (it never subscribed) has nowhere to receive it:
// the value is dropped.
ZELK_EXPORT void SendAsyncLong(AttributeEventSinkAsync* sink, std::int32_t value);
ZELK_EXPORT void SendAsyncDouble(AttributeEventSinkAsync* sink, const double& value);
ZELK_EXPORT void SendAsyncString(AttributeEventSinkAsync* sink, const std::wstring& value);
ZELK_EXPORT void SendAsyncItemReference(AttributeEventSinkAsync* sink, const ItemReference& value);
ZELK_EXPORT void SendAsyncLongArray(AttributeEventSinkAsync* sink, const LongArray& value);
ZELK_EXPORT void SendAsyncDoubleArray(AttributeEventSinkAsync* sink, const DoubleArray& value);
ZELK_EXPORT void SendAsyncStringArray(AttributeEventSinkAsync* sink, const StringArray& value);
ZELK_EXPORT void SendAsyncItemReferenceArray(AttributeEventSinkAsync* sink, const ItemReferenceArray& value);
ZELK_EXPORT void SendAsyncLongList(AttributeEventSinkAsync* sink, const LongList& value);
ZELK_EXPORT void SendAsyncDoubleList(AttributeEventSinkAsync* sink, const DoubleList& value);
ZELK_EXPORT void SendAsyncStringList(AttributeEventSinkAsync* sink, const StringList& value);

// Queue the event's own synchronous fire on the main thread (for a data event
// with a copy of the payload; for the one-shot timers, their check).
ZELK_EXPORT void FireAsync(events::StandardEvent* event, events::EventSink* originator);
ZELK_EXPORT void FireAsync(events::DataEvent* event, const events::LogmessageData& data);
ZELK_EXPORT void FireAsync(events::DataEvent* event, const events::StringData& data);
ZELK_EXPORT void FireAsync(events::DataEvent* event, const events::Data& data);
ZELK_EXPORT void FireAsync(events::TimerEvent* event);
ZELK_EXPORT void FireAsync(events::DirectoryChangeEvent* watch);
ZELK_EXPORT void FireAsync(events::OneTimeTimerEvents* timers);

// True exactly on the thread that loaded the library.
ZELK_EXPORT bool VerifyMainThread();

// Relay lifetime: Create stores a new relay with no subscribers in *out;
// Destroy deletes it (null is ignored). Messages already queued for an
// event relay are dropped once it is destroyed.
ZELK_EXPORT void CreateAsyncAttribute(AsyncAttribute** out);
ZELK_EXPORT void DestroyAsyncAttribute(AsyncAttribute* relay);
ZELK_EXPORT void CreateAsyncEvent(AsyncEvent** out);
ZELK_EXPORT void DestroyAsyncEvent(AsyncEvent* relay);
ZELK_EXPORT void CreateAsyncDataEvent(AsyncDataEvent** out);
ZELK_EXPORT void DestroyAsyncDataEvent(AsyncDataEvent* relay);

// Called by every object a message can name (attribute, event, one-shot
// timer collection; receivers and relays do it themselves) when it is
// destroyed: messages made for it before this call are dropped instead of
// run. Costs one atomic read while no message is on its way.
ZELK_EXPORT void RetireAsyncTarget(const void* target);

// Sets the library up on the calling thread, which becomes the main thread.
// Loading the library does this on the loading thread; later calls do
// nothing and return false.
ZELK_EXPORT bool InitializeAsyncAttributes();

// The period of the main thread's retry of waiting messages (500 ms unless
// changed; tests shorten it).
ZELK_EXPORT void SetAsyncRetryPeriod(std::uint32_t periodMs);

// How many messages may wait for full queues (100,000 unless changed; tests
// lower it).
ZELK_EXPORT void SetAsyncPendingLimit(std::size_t limit);

// Receives, on the main thread, the text of a report of refused crossings
// ("N asynchronous sets or fires were refused ..."), once the main thread
// runs again after them; the message log installs one while it runs. Null
// removes it (the report then only goes to the trace).
using AsyncFailureReporter = void (*)(void* context, const std::wstring& text);
ZELK_EXPORT void SetAsyncFailureReporter(AsyncFailureReporter reporter, void* context);

}  // namespace zelk
