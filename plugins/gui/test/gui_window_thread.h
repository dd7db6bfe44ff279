#pragma once

// A stand-in for a bay window in the GUI model's tests: a message-only window
// on a thread of its own, which runs the GUI messages it receives on a
// recording control entry per control and writes one line per message (the
// add, initialise and remove messages with their control's name, the add
// message with its placement). Its
// thread pumps only when the test asks (pump), so its queue can be filled to
// the limit; destroy() ends the window on its thread, dropping what waits.
//
//   GuiWindowThread window;
//   guimessage::postOrQueue(std::make_unique<guimessage::RedrawControlsMessage>(window.hwnd()));
//   window.pump();
//   EXPECT_EQ(window.lines(), (std::vector<std::string>{"1029"}));

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "guimessage/Messages.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "platform/window.h"

namespace guitest {

// What a control entry was told, one text per call: "set <id> <value>",
// "entry <name> <value>", "dirty", "visible <0|1>".
class RecordingEntry final : public guimessage::ControlEntry {
 public:
  std::vector<std::string> calls;

  void setAttribute(std::int16_t id, std::int32_t value) override { set(id, std::to_string(value)); }
  void setAttribute(std::int16_t id, const double& value) override { set(id, number(value)); }
  void setAttribute(std::int16_t id, const std::wstring& value) override { set(id, plat::toUtf8(value)); }
  void setAttribute(std::int16_t id, const zelk::LongArray& value) override { set(id, list(value)); }
  void setAttribute(std::int16_t id, const zelk::DoubleArray& value) override { set(id, list(value)); }
  void setAttribute(std::int16_t id, const zelk::StringArray& value) override { set(id, list(value)); }
  void setAttribute(std::int16_t id, const zelk::LongList& value) override { set(id, list(value)); }
  void setAttribute(std::int16_t id, const zelk::DoubleList& value) override { set(id, list(value)); }
  void setAttribute(std::int16_t id, const zelk::StringList& value) override { set(id, list(value)); }

  void setEntryAttribute(const std::string& name, std::int32_t value) override { entry(name, std::to_string(value)); }
  void setEntryAttribute(const std::string& name, const double& value) override { entry(name, number(value)); }
  void setEntryAttribute(const std::string& name, const std::wstring& value) override {
    entry(name, plat::toUtf8(value));
  }
  void setEntryAttribute(const std::string& name, const zelk::LongArray& value) override { entry(name, list(value)); }
  void setEntryAttribute(const std::string& name, const zelk::DoubleArray& value) override { entry(name, list(value)); }
  void setEntryAttribute(const std::string& name, const zelk::StringArray& value) override { entry(name, list(value)); }
  void setEntryAttribute(const std::string& name, const zelk::LongList& value) override { entry(name, list(value)); }
  void setEntryAttribute(const std::string& name, const zelk::DoubleList& value) override { entry(name, list(value)); }
  void setEntryAttribute(const std::string& name, const zelk::StringList& value) override { entry(name, list(value)); }

  void markDirty() override { calls.push_back("dirty"); }
  void setVisible(bool visible) override { calls.push_back(visible ? "visible 1" : "visible 0"); }

 private:
  static std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
  }
  static std::string text(std::int32_t value) { return std::to_string(value); }
  static std::string text(double value) { return number(value); }
  static std::string text(const std::wstring& value) { return plat::toUtf8(value); }
  template <class List>
  static std::string list(const List& values) {
    std::string out = "{";
    for (const auto& value : values)
      out += (out.size() > 1 ? "|" : "") + text(value);
    return out + "}";
  }
  void set(std::int16_t id, const std::string& value) { calls.push_back("set " + std::to_string(id) + " " + value); }
  void entry(const std::string& name, const std::string& value) { calls.push_back("entry " + name + " " + value); }
};

class GuiWindowThread {
 public:
  GuiWindowThread() : thread_([this] { run(); }) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return hwnd_ != 0; });
  }
  ~GuiWindowThread() {
    command([](GuiWindowThread&) {}, true);
    thread_.join();
  }
  GuiWindowThread(const GuiWindowThread&) = delete;
  GuiWindowThread& operator=(const GuiWindowThread&) = delete;

  plat::Hwnd hwnd() const { return hwnd_; }
  plat::ThreadId threadId() const { return threadId_; }

  // Runs every message waiting in the window thread's queue; returns when
  // they ran.
  void pump() {
    command([](GuiWindowThread& self) { self.drain(); });
  }
  // Destroys the window on its thread; what waits for it is dropped.
  void destroy() {
    command([](GuiWindowThread& self) { plat::destroyWindow(self.hwnd_); });
  }
  // Fills the thread's queue with plain messages until it refuses one; pump
  // empties it again (they are not recorded).
  void fill() {
    while (plat::postMessage(hwnd_, plat::WM_USER, 0, 0) == plat::PostResult::ok) {
    }
  }

  // One line per GUI message received, in order: the kind, then for a message
  // of a control the control's name and what its entry was told, for 1031
  // the setting number.
  std::vector<std::string> lines() {
    const std::lock_guard<std::mutex> hold(lock_);
    return lines_;
  }
  void clear() {
    const std::lock_guard<std::mutex> hold(lock_);
    lines_.clear();
  }

 private:
  static constexpr const wchar_t* className = L"GuiModelTestWindow";

  static std::intptr_t procedure(plat::Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message >= 1025 && message <= 1035) {
      auto* self = reinterpret_cast<GuiWindowThread*>(plat::windowUserData(hwnd));
      self->record(guimessage::receive(message, wParam));
      return 0;
    }
    return plat::defWindowProc(hwnd, message, wParam, lParam);
  }
  static void discard(const plat::Msg& msg) {
    if (msg.message >= 1025 && msg.message <= 1035) plat::dropOwned(msg.wParam);
  }

  // A control's name as its add message told it (its item may be gone by
  // the time its remove message arrives), else its item's.
  std::string nameOf(const graphicalui::ControlReference& control, bool alive = true) {
    for (const auto& [reference, name] : names_)
      if (reference == control) return name;
    const zelk::GenericItem* item = alive ? control.getItem() : nullptr;
    if (item == nullptr) return "-";
    names_.emplace_back(control, item->getName());
    return item->getName();
  }

  void record(std::unique_ptr<guimessage::Message> message) {
    if (!message) return;
    std::string line = std::to_string(message->kind());
    if (const auto* control = dynamic_cast<const guimessage::ControlMessage*>(message.get())) {
      RecordingEntry entry;
      control->execute(entry);
      const zelk::GenericItem* item = control->control().getItem();
      line += " " + (item != nullptr ? item->getName() : std::string("-"));
      for (const std::string& call : entry.calls)
        line += "; " + call;
    } else if (const auto* add = dynamic_cast<const guimessage::AddControlMessage*>(message.get())) {
      const guimessage::ControlPlacement& p = add->placement();
      line += " " + nameOf(add->control()) + " " + p.typeName + " " + std::to_string(p.left) + "," +
              std::to_string(p.top) + "," + std::to_string(p.width) + "," + std::to_string(p.height) + " top " +
              std::to_string(p.topOffset) + (p.ellipticRegion ? " elliptic" : "") + (p.overlay ? " overlay" : "");
    } else if (const auto* init = dynamic_cast<const guimessage::InitializeControlMessage*>(message.get())) {
      line += " " + nameOf(init->control());
    } else if (const auto* remove = dynamic_cast<const guimessage::RemoveControlMessage*>(message.get())) {
      line += " " + nameOf(remove->control(), false);
    } else if (const auto* setting = dynamic_cast<const guimessage::GuiSettingChangedMessageBase*>(message.get())) {
      line += " setting " + std::to_string(setting->setting());
    }
    const std::lock_guard<std::mutex> hold(lock_);
    lines_.push_back(line);
  }

  void drain() {
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      if (msg.hwnd == 0 && msg.message >= 1025 && msg.message <= 1035) {
        record(guimessage::receive(msg.message, msg.wParam));
      } else {
        plat::dispatchMessage(msg);
      }
    }
  }

  void command(std::function<void(GuiWindowThread&)> work, bool stop = false) {
    std::unique_lock<std::mutex> hold(lock_);
    commands_.push_back(std::move(work));
    stop_ = stop_ || stop;
    changed_.notify_all();
    changed_.wait(hold, [&] { return commands_.empty() && !busy_; });
  }

  void run() {
    plat::registerClass(plat::WindowClass{className, &procedure, &discard});
    const plat::Hwnd window = plat::createWindow(className);
    plat::setWindowUserData(window, reinterpret_cast<std::intptr_t>(this));
    {
      const std::lock_guard<std::mutex> hold(lock_);
      threadId_ = plat::currentThreadId();
      hwnd_ = window;
    }
    changed_.notify_all();
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      changed_.wait(hold, [&] { return !commands_.empty() || stop_; });
      while (!commands_.empty()) {
        std::function<void(GuiWindowThread&)> work = std::move(commands_.front());
        commands_.pop_front();
        busy_ = true;
        hold.unlock();
        work(*this);
        hold.lock();
        busy_ = false;
      }
      changed_.notify_all();
      if (stop_) break;
    }
    hold.unlock();
    if (plat::isWindow(window)) plat::destroyWindow(window);
    drain();
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::function<void(GuiWindowThread&)>> commands_;
  bool busy_ = false;
  bool stop_ = false;
  plat::Hwnd hwnd_ = 0;
  plat::ThreadId threadId_ = 0;
  std::vector<std::string> lines_;
  std::vector<std::pair<graphicalui::ControlReference, std::string>> names_;  // window thread only
  std::thread thread_;
};

}  // namespace guitest
