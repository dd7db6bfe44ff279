// The library's exports: each makes one message and queues it, or manages a
// relay.

#include <cstring>
#include <memory>

#include "AsyncAttributeImpl.h"
#include "AsyncEventImpl.h"
#include "MessageKinds.h"
#include "Retirement.h"
#include "Windows.h"
#include "events/DataEvent.h"
#include "events/DirectoryChangeEvent.h"
#include "events/Events.h"
#include "events/StandardEvent.h"
#include "events/TimerEvent.h"
#include "zelk/AttributeTraits.h"

namespace zelk {
namespace {

// The first 32-bit word of the context's payload: the long itself for a long
// context, the low bits of a double or pointer otherwise. Only a long
// context crosses threads intact; a pointer context would name the caller's
// data long after the call returned.
std::int32_t firstWordOf(const Attribute::Value& context) {
  std::int32_t word = 0;
  // Copying bytes avoids reading the payload through a pointer of another type. On a little-endian
  // machine a long 7 gives 7, while a double 1.0 gives 0, because all its set bits lie in the
  // upper half.
  std::memcpy(&word, &context.payload, sizeof word);
  return word;
}

// Posts even though sender and receiver share a thread, so valueChanged runs when this thread next
// dispatches the message, not inside the call. The sink must therefore outlive the call.
template <class T>
void sendToOwnWindow(AttributeEventSinkAsync* sink, const T& value) {
  const plat::Hwnd window = async::currentThreadWindow();
  // Without a window there is nowhere to deliver, so the value is dropped and the caller is not
  // told.
  if (window != 0) {
    async::queueMessage(std::make_unique<async::UpdateAttributeMessage<T>>(window, sink, value));
  }
}

}  // namespace

// Type is named explicitly so that the message stores a Type of its own, whatever form Param has.
// The two Set forms go to the main window, Send to the calling thread's. A null attribute or sink
// is dropped by queueMessage.
#define ZELK_DEFINE_ASYNC_EXPORTS(Type, Name, Code, Param)                                              \
  void SetAsync##Name(Attribute* attribute, Param value) {                                              \
    async::queueMessage(std::make_unique<async::SetAttributeMessage<Type>>(attribute, value));          \
  }                                                                                                     \
  void SetAsync##Name(Attribute* attribute, Param value, const Attribute::Value& context) {             \
    async::queueMessage(                                                                                \
        std::make_unique<async::SetAttributeWithContextMessage<Type>>(attribute, value, firstWordOf(context))); \
  }                                                                                                     \
  void SendAsync##Name(AttributeEventSinkAsync* sink, Param value) { sendToOwnWindow<Type>(sink, value); }
ZELK_FOR_EACH_ATTRIBUTE_TYPE(ZELK_DEFINE_ASYNC_EXPORTS)
#undef ZELK_DEFINE_ASYNC_EXPORTS

void FireAsync(events::StandardEvent* event, events::EventSink* originator) {
  // The event is the message's target; the originator travels as a plain pointer and must still be
  // valid when the main thread runs fire.
  async::queueMessage(std::make_unique<async::CallEventMessage<events::StandardEvent, events::EventSink>>(event, originator));
}

void FireAsync(events::DataEvent* event, const events::LogmessageData& data) {
  async::queueMessage(std::make_unique<async::CallDataEventMessage<events::DataEvent, events::LogmessageData>>(event, data));
}

void FireAsync(events::DataEvent* event, const events::StringData& data) {
  async::queueMessage(std::make_unique<async::CallDataEventMessage<events::DataEvent, events::StringData>>(event, data));
}

void FireAsync(events::DataEvent* event, const events::Data& data) {
  async::queueMessage(std::make_unique<async::CallDataEventMessage<events::DataEvent, events::Data>>(event, data));
}

void FireAsync(events::TimerEvent* event) {
  using TimerEventMessage = async::CallWithoutPayloadMessage<events::TimerEvent, &events::TimerEvent::fire>;
  async::queueMessage(std::make_unique<TimerEventMessage>(event));
}

void FireAsync(events::DirectoryChangeEvent* watch) {
  using DirectoryChangeEventMessage =
      async::CallWithoutPayloadMessage<events::DirectoryChangeEvent, &events::DirectoryChangeEvent::fire>;
  async::queueMessage(std::make_unique<DirectoryChangeEventMessage>(watch));
}

// Runs checkTimers, not fire; the method is a template argument, so the message carries only its
// target.
void FireAsync(events::OneTimeTimerEvents* timers) {
  using OneTimeTimerEventsMessage =
      async::CallWithoutPayloadMessage<events::OneTimeTimerEvents, &events::OneTimeTimerEvents::checkTimers>;
  async::queueMessage(std::make_unique<OneTimeTimerEventsMessage>(timers));
}

bool VerifyMainThread() { return async::isMainThread(); }

void CreateAsyncAttribute(AsyncAttribute** out) { *out = new async::AsyncAttributeImpl; }
void DestroyAsyncAttribute(AsyncAttribute* relay) { delete relay; }
void CreateAsyncEvent(AsyncEvent** out) { *out = new async::AsyncEventImpl; }
// The relay's destructor retires it, which drops deliveries still on their way.
void DestroyAsyncEvent(AsyncEvent* relay) { delete relay; }
void CreateAsyncDataEvent(AsyncDataEvent** out) { *out = new async::AsyncDataEventImpl; }
void DestroyAsyncDataEvent(AsyncDataEvent* relay) { delete relay; }

// Targets are matched by address, so pass the pointer under the same type the message was made
// with; another base of the object may have a different address.
void RetireAsyncTarget(const void* target) { async::retireTarget(target); }

bool InitializeAsyncAttributes() { return async::initialize(); }

void SetAsyncRetryPeriod(std::uint32_t periodMs) { async::setRetryPeriod(periodMs); }

// With a limit of 0 nothing may wait: a message that meets a full queue is refused at once.
// Lowering the limit keeps messages already waiting.
void SetAsyncPendingLimit(std::size_t limit) { async::setPendingLimit(limit); }

// The reporter runs after its lock is released, so a replacement made off the main thread can
// return while the old reporter and context are still in use. A null reporter leaves only the
// stderr trace.
void SetAsyncFailureReporter(AsyncFailureReporter reporter, void* context) {
  async::setFailureReporter(reporter, context);
}

}  // namespace zelk
