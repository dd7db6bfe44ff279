#pragma once

// The GUI messages: everything the GUI model on the main thread tells the GUI
// thread crosses as one of these heap objects, posted to a bay window (or to
// the GUI thread) with the message's own number and the object as an owned
// payload (platform/owned_post.h). The receiver takes it back with receive(),
// runs it and lets it go; the sender never touches it again once it handed it
// to postOrQueue.
//
//   1025 UpdateTypeAttributeMessage<T>        one property value of a control
//   1026 AddControlMessage                    host a new control
//   1027 InitializeControlMessage             initialise a hosted control
//   1028 RemoveControlMessage                 remove a hosted control
//   1029 RedrawControlsMessage                repaint the controls marked dirty
//   1030 EraseUncoveredBackgroundMessage      erase what no control covers
//   1031 GuiSettingChangedMessage<T>          a GUI setting (thread message)
//   1032 ChangeHelpTextMessage                the help window's text
//   1033 BulkUpdateTypeAttributeMessage<T>    (id, value) pairs of one control
//   1034 UpdateTypeControlAttributeMessage<T> the hosting entry's own attribute
//   1035 SetControlVisibilityMessage          show or hide a hosted control
//
// T of 1025 and 1034 is one of the nine value types of a control property
// (ValueType below); T of 1033 is std::int32_t or double; T of 1031 is
// std::int32_t or zelk::LongArray.
//
// Messages reach the GUI side in the order of their postOrQueue calls, across
// all kinds and targets (see postOrQueue).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "platform/messages.h"
#include "platform/owned_post.h"
#include "zelk/Attribute.h"

namespace guimessage {

// The nine value types a control property takes.
template <class T>
inline constexpr bool isValueType =
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, double> || std::is_same_v<T, std::wstring> ||
    std::is_same_v<T, zelk::LongArray> || std::is_same_v<T, zelk::DoubleArray> ||
    std::is_same_v<T, zelk::StringArray> || std::is_same_v<T, zelk::LongList> || std::is_same_v<T, zelk::DoubleList> ||
    std::is_same_v<T, zelk::StringList>;

// The entry of one hosted control on the GUI thread, as the update messages
// see it: the control's typed property setter, the entry's own attributes by
// name, its repaint mark and its visibility.
class ControlEntry {
 public:
  virtual void setAttribute(std::int16_t id, std::int32_t value) = 0;
  virtual void setAttribute(std::int16_t id, const double& value) = 0;
  virtual void setAttribute(std::int16_t id, const std::wstring& value) = 0;
  virtual void setAttribute(std::int16_t id, const zelk::LongArray& value) = 0;
  virtual void setAttribute(std::int16_t id, const zelk::DoubleArray& value) = 0;
  virtual void setAttribute(std::int16_t id, const zelk::StringArray& value) = 0;
  virtual void setAttribute(std::int16_t id, const zelk::LongList& value) = 0;
  virtual void setAttribute(std::int16_t id, const zelk::DoubleList& value) = 0;
  virtual void setAttribute(std::int16_t id, const zelk::StringList& value) = 0;

  virtual void setEntryAttribute(const std::string& name, std::int32_t value) = 0;
  virtual void setEntryAttribute(const std::string& name, const double& value) = 0;
  virtual void setEntryAttribute(const std::string& name, const std::wstring& value) = 0;
  virtual void setEntryAttribute(const std::string& name, const zelk::LongArray& value) = 0;
  virtual void setEntryAttribute(const std::string& name, const zelk::DoubleArray& value) = 0;
  virtual void setEntryAttribute(const std::string& name, const zelk::StringArray& value) = 0;
  virtual void setEntryAttribute(const std::string& name, const zelk::LongList& value) = 0;
  virtual void setEntryAttribute(const std::string& name, const zelk::DoubleList& value) = 0;
  virtual void setEntryAttribute(const std::string& name, const zelk::StringList& value) = 0;

  // The control is repainted at the next redraw.
  virtual void markDirty() = 0;
  virtual void setVisible(bool visible) = 0;

 protected:
  ~ControlEntry() = default;
};

// Where a message goes: a window, or a thread's own queue.
struct Target {
  bool thread = false;
  std::uint64_t id = 0;  // the window handle or the thread id
  bool operator==(const Target&) const = default;
};

// A GUI message. The object itself travels as the posted payload.
class Message : public plat::Parcel {
 public:
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  // The message number, 1025 to 1035.
  virtual std::uint32_t kind() const = 0;
  virtual Target target() const = 0;

  // Posts the message owned by `message` to its target. On ok the receiver
  // owns it and `message` is empty; otherwise `message` still holds it.
  static plat::PostResult post(std::unique_ptr<Message>& message) { return message->postSelf(message); }

 protected:
  Message() = default;

 private:
  virtual plat::PostResult postSelf(std::unique_ptr<Message>& self) = 0;
};

// A message that runs on the entry of the control it names (1025, 1033,
// 1034, 1035).
class ControlMessage {
 public:
  virtual const graphicalui::ControlReference& control() const = 0;
  virtual void execute(ControlEntry& entry) const = 0;

 protected:
  ~ControlMessage() = default;
};

// A message to a window.
template <std::uint32_t N>
class MessageBase : public Message {
 public:
  static constexpr std::uint32_t number = N;
  explicit MessageBase(plat::Hwnd window) : window_(window) {}
  std::uint32_t kind() const final { return N; }
  Target target() const final { return Target{false, window_}; }
  plat::Hwnd window() const { return window_; }

 private:
  plat::PostResult postSelf(std::unique_ptr<Message>& self) final { return plat::postOwned(window_, N, self); }
  plat::Hwnd window_;
};

// A message to a thread's queue.
template <std::uint32_t N>
class ThreadMessageBase : public Message {
 public:
  static constexpr std::uint32_t number = N;
  explicit ThreadMessageBase(plat::ThreadId thread) : thread_(thread) {}
  std::uint32_t kind() const final { return N; }
  Target target() const final { return Target{true, thread_}; }
  plat::ThreadId thread() const { return thread_; }

 private:
  plat::PostResult postSelf(std::unique_ptr<Message>& self) final { return plat::postThreadOwned(thread_, N, self); }
  plat::ThreadId thread_;
};

// --- 1025: one property value ---
class UpdateAttributeMessage : public MessageBase<1025>, public ControlMessage {
 public:
  UpdateAttributeMessage(plat::Hwnd window, std::int16_t id, graphicalui::ControlReference control)
      : MessageBase(window), id_(id), control_(std::move(control)) {}
  std::int16_t id() const { return id_; }
  const graphicalui::ControlReference& control() const final { return control_; }

 private:
  std::int16_t id_;
  graphicalui::ControlReference control_;
};

template <class T>
class UpdateTypeAttributeMessage final : public UpdateAttributeMessage {
  static_assert(isValueType<T>);

 public:
  UpdateTypeAttributeMessage(plat::Hwnd window, std::int16_t id, graphicalui::ControlReference control, T value)
      : UpdateAttributeMessage(window, id, std::move(control)), value_(std::move(value)) {}
  const T& value() const { return value_; }
  void execute(ControlEntry& entry) const override {
    entry.setAttribute(id(), value_);
    entry.markDirty();
  }

 private:
  T value_;
};

// --- 1026: host a new control ---
struct ControlPlacement {
  std::string typeName;  // the control library that draws the control
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t topOffset = 0;
  bool ellipticRegion = false;
  bool overlay = false;
  std::string label;  // "BAY/CONTROL (DEFINITION)", as the checking mode names it
};

class AddControlMessage final : public MessageBase<1026> {
 public:
  AddControlMessage(plat::Hwnd window, ControlPlacement placement, graphicalui::ControlReference control)
      : MessageBase(window), placement_(std::move(placement)), control_(std::move(control)) {}
  const ControlPlacement& placement() const { return placement_; }
  const graphicalui::ControlReference& control() const { return control_; }

 private:
  ControlPlacement placement_;
  graphicalui::ControlReference control_;
};

// --- 1027, 1028: initialise, remove a hosted control ---
template <std::uint32_t N>
class ControlReferenceMessage : public MessageBase<N> {
 public:
  ControlReferenceMessage(plat::Hwnd window, graphicalui::ControlReference control)
      : MessageBase<N>(window), control_(std::move(control)) {}
  const graphicalui::ControlReference& control() const { return control_; }

 private:
  graphicalui::ControlReference control_;
};

class InitializeControlMessage final : public ControlReferenceMessage<1027> {
 public:
  using ControlReferenceMessage::ControlReferenceMessage;
};

class RemoveControlMessage final : public ControlReferenceMessage<1028> {
 public:
  using ControlReferenceMessage::ControlReferenceMessage;
};

// --- 1029, 1030: no payload ---
class RedrawControlsMessage final : public MessageBase<1029> {
 public:
  using MessageBase::MessageBase;
};

class EraseUncoveredBackgroundMessage final : public MessageBase<1030> {
 public:
  using MessageBase::MessageBase;
};

// --- 1031: a GUI setting, to the GUI thread ---
class GuiSettingChangedMessageBase : public ThreadMessageBase<1031> {
 public:
  GuiSettingChangedMessageBase(plat::ThreadId thread, std::int32_t setting)
      : ThreadMessageBase(thread), setting_(setting) {}
  // The setting's number (guisettings::settingKeys).
  std::int32_t setting() const { return setting_; }

 private:
  std::int32_t setting_;
};

template <class T>
class GuiSettingChangedMessage final : public GuiSettingChangedMessageBase {
  static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, zelk::LongArray>);

 public:
  GuiSettingChangedMessage(plat::ThreadId thread, std::int32_t setting, T value)
      : GuiSettingChangedMessageBase(thread, setting), value_(std::move(value)) {}
  const T& value() const { return value_; }

 private:
  T value_;
};

// --- 1032: the help text ---
class ChangeHelpTextMessage final : public MessageBase<1032> {
 public:
  ChangeHelpTextMessage(plat::Hwnd window, std::string text) : MessageBase(window), text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// --- 1033: the long or double values of one control, in order ---
class BulkUpdateAttributeMessage : public MessageBase<1033>, public ControlMessage {
 public:
  BulkUpdateAttributeMessage(plat::Hwnd window, graphicalui::ControlReference control)
      : MessageBase(window), control_(std::move(control)) {}
  const graphicalui::ControlReference& control() const final { return control_; }
  virtual bool empty() const = 0;

 private:
  graphicalui::ControlReference control_;
};

template <class T>
class BulkUpdateTypeAttributeMessage final : public BulkUpdateAttributeMessage {
  static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, double>);

 public:
  using Pair = std::pair<std::int16_t, T>;
  using BulkUpdateAttributeMessage::BulkUpdateAttributeMessage;

  void add(std::int16_t id, T value) { pairs_.emplace_back(id, value); }
  bool empty() const override { return pairs_.empty(); }
  const std::vector<Pair>& pairs() const { return pairs_; }
  // Each pair through the control's single typed setter, in order.
  void execute(ControlEntry& entry) const override {
    for (const Pair& pair : pairs_)
      entry.setAttribute(pair.first, pair.second);
    entry.markDirty();
  }

 private:
  std::vector<Pair> pairs_;
};

// --- 1034: an attribute of the hosting entry, by name ---
class UpdateControlAttributeMessage : public MessageBase<1034>, public ControlMessage {
 public:
  UpdateControlAttributeMessage(plat::Hwnd window, std::string name, graphicalui::ControlReference control)
      : MessageBase(window), name_(std::move(name)), control_(std::move(control)) {}
  const std::string& name() const { return name_; }
  const graphicalui::ControlReference& control() const final { return control_; }

 private:
  std::string name_;
  graphicalui::ControlReference control_;
};

template <class T>
class UpdateTypeControlAttributeMessage final : public UpdateControlAttributeMessage {
  static_assert(isValueType<T>);

 public:
  UpdateTypeControlAttributeMessage(plat::Hwnd window, std::string name, graphicalui::ControlReference control, T value)
      : UpdateControlAttributeMessage(window, std::move(name), std::move(control)), value_(std::move(value)) {}
  const T& value() const { return value_; }
  void execute(ControlEntry& entry) const override {
    entry.setEntryAttribute(name(), value_);
    entry.markDirty();
  }

 private:
  T value_;
};

// --- 1035: show or hide a hosted control ---
class SetControlVisibilityMessage final : public MessageBase<1035>, public ControlMessage {
 public:
  SetControlVisibilityMessage(plat::Hwnd window, graphicalui::ControlReference control, bool visible)
      : MessageBase(window), control_(std::move(control)), visible_(visible) {}
  const graphicalui::ControlReference& control() const override { return control_; }
  bool visible() const { return visible_; }
  void execute(ControlEntry& entry) const override {
    entry.setVisible(visible_);
    entry.markDirty();
  }

 private:
  graphicalui::ControlReference control_;
  bool visible_;
};

// --- Sending and receiving ---

// The one way every part of the system sends a GUI message; takes it over.
// First the waiting messages are posted in order until one finds its queue
// full; when none waits any more the new message is posted, otherwise (or
// when its own queue is full) it waits behind them. A message whose target is
// gone is freed, with every waiting message for that target. At most
// kPendingLimit messages wait: one beyond is refused and freed, counted in
// refusedCount() and traced. One lock is held for the whole call, so any
// thread may call it.
void postOrQueue(std::unique_ptr<Message> message);

inline constexpr std::size_t kPendingLimit = 100000;

// How many messages wait; how many were refused since the process started.
std::size_t pendingCount();
std::uint64_t refusedCount();

// Frees every waiting message (unload, and tests).
void discardPending();

// What wakes the model's refresh: the hook is called, on the thread that set
// it and only for that thread's calls, for every message it sends and every
// change it leaves for the next refresh (changeWaiting), with true for what a
// refresh could not send and leaves to the next one (refreshAgain). An empty
// hook takes it away; a hook set later replaces it.
void setRefreshHook(std::function<void(bool again)> hook);
void changeWaiting();
void refreshAgain();

// Sets the limit of waiting messages (tests); kPendingLimit by default.
void setPendingLimit(std::size_t limit);

// The GUI message a window or thread received with that number and wParam,
// owned from here; null when the number is not a GUI message's or the payload
// is not one (then it was freed).
std::unique_ptr<Message> receive(std::uint32_t number, std::uintptr_t wParam);

}  // namespace guimessage
