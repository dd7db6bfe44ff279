#pragma once

// The kinds of message: what each one carries and what it does on the
// thread of its window.

#include <cstdint>

#include "Message.h"
#include "Windows.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/Attribute.h"

namespace zelk::async {

// A message whose target has the type Target.
template <class Target>
class MessageTo : public Message {
 public:
  MessageTo(plat::Hwnd window, Target* target) : Message(window, target), typed_(target) {}

 protected:
  Target* typedTarget() const { return typed_; }

 private:
  Target* typed_;
};

// Sets the attribute on the main thread, without context.
template <class T>
class SetAttributeMessage final : public MessageTo<Attribute> {
 public:
  SetAttributeMessage(Attribute* attribute, const T& value) : MessageTo(mainWindow(), attribute), value_(value) {}
  void execute() override { typedTarget()->setValue(value_); }

 private:
  T value_;
};

// Sets the attribute on the main thread with a long context.
template <class T>
class SetAttributeWithContextMessage final : public MessageTo<Attribute> {
 public:
  SetAttributeWithContextMessage(Attribute* attribute, const T& value, std::int32_t context)
      : MessageTo(mainWindow(), attribute), value_(value), context_(context) {}
  void execute() override { typedTarget()->setValue(value_, Attribute::Value(context_)); }

 private:
  T value_;
  std::int32_t context_;
};

// Hands a value to a receiver on the thread of the receiver's window.
template <class T>
class UpdateAttributeMessage final : public MessageTo<AttributeEventSinkAsync> {
 public:
  UpdateAttributeMessage(plat::Hwnd window, AttributeEventSinkAsync* sink, const T& value)
      : MessageTo(window, sink), value_(value) {}
  void execute() override { typedTarget()->valueChanged(value_); }

 private:
  T value_;
};

// The standard event's fire on the main thread, with the originator.
template <class E, class Sink>
class CallEventMessage final : public MessageTo<E> {
 public:
  CallEventMessage(E* event, Sink* originator) : MessageTo<E>(mainWindow(), event), originator_(originator) {}
  void execute() override { this->typedTarget()->fire(originator_); }

 private:
  Sink* originator_;
};

// The data event's fire of a copy of the payload, on the main thread.
template <class E, class D>
class CallDataEventMessage final : public MessageTo<E> {
 public:
  CallDataEventMessage(E* event, const D& data) : MessageTo<E>(mainWindow(), event), data_(data) {}
  void execute() override { this->typedTarget()->fire(data_); }

 private:
  D data_;
};

// An action without payload on the main thread: the timer event's and the
// watch's fire, the one-shot timers' check.
template <class E, void (E::*Action)()>
class CallWithoutPayloadMessage final : public MessageTo<E> {
 public:
  explicit CallWithoutPayloadMessage(E* target) : MessageTo<E>(mainWindow(), target) {}
  void execute() override { (this->typedTarget()->*Action)(); }
};

// An event relay's delivery to the sinks of one thread window.
template <class Relay, class Sink>
class SetEventMessage final : public MessageTo<Relay> {
 public:
  SetEventMessage(plat::Hwnd window, Relay* relay, Sink* originator)
      : MessageTo<Relay>(window, relay), originator_(originator) {}
  void execute() override { this->typedTarget()->deliver(this->window(), originator_); }

 private:
  Sink* originator_;
};

// A data-event relay's delivery of a copy of the payload to one thread window.
template <class Relay, class D>
class SetDataEventMessage final : public MessageTo<Relay> {
 public:
  SetDataEventMessage(plat::Hwnd window, Relay* relay, const D& data) : MessageTo<Relay>(window, relay), data_(data) {}
  void execute() override { this->typedTarget()->deliver(this->window(), data_); }

 private:
  D data_;
};

}  // namespace zelk::async
