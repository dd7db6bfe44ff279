#pragma once

// An attribute's relay to receivers on other threads: for each thread window,
// the receivers subscribed on that thread, in subscription order. The lists
// are changed from the subscribing threads and from any thread that destroys
// a receiver, and walked by the notifying thread, so no thread owns them:
// every operation runs under the relay's own lock, and no receiver runs under
// it (notify only queues, relay lock then pending-queue lock).

#include <map>

#include "platform/critical_section.h"
#include "platform/messages.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/ListenerList.h"

namespace zelk::async {

class AsyncAttributeImpl final : public AsyncAttribute {
 public:
  AsyncAttributeImpl();
  ~AsyncAttributeImpl() override;

  void subscribe(AttributeEventSinkAsync* sink) override;
  void unsubscribe(AttributeEventSinkAsync* sink) override;
  void notify(const StringList& value) override { notifyAll(value); }
  void notify(const DoubleList& value) override { notifyAll(value); }
  void notify(const LongList& value) override { notifyAll(value); }
  void notify(const ItemReferenceArray& value) override { notifyAll(value); }
  void notify(const StringArray& value) override { notifyAll(value); }
  void notify(const DoubleArray& value) override { notifyAll(value); }
  void notify(const LongArray& value) override { notifyAll(value); }
  void notify(const ItemReference& value) override { notifyAll(value); }
  void notify(const std::wstring& value) override { notifyAll(value); }
  void notify(const double& value) override { notifyAll(value); }
  void notify(const std::int32_t& value) override { notifyAll(value); }

  // Takes every entry of a receiver that is being destroyed out of every
  // relay, on every thread.
  static void forgetReceiver(const AttributeEventSinkAsync* sink);

 private:
  template <class T>
  void notifyAll(const T& value);
  void forget(const AttributeEventSinkAsync* sink);

  using Receivers = detail::ListenerList<AttributeEventSinkAsync, NoThreadOwner>;
  std::map<plat::Hwnd, Receivers> subscribers_;
  plat::CriticalSection lock_;
};

}  // namespace zelk::async
