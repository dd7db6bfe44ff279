#pragma once

// The update handler's sink as a test sees it: every text in order, errors
// marked, progress, and core actions posted to a window thread.

#include <mutex>
#include <string>
#include <vector>

#include "UpdateHandler.h"
#include "platform/event.h"
#include "platform/message_queue.h"

namespace upgradertest {

class RecordingSink : public UpdateHandlerEventSink {
 public:
  explicit RecordingSink(plat::ThreadId window = 0) : window_(window) {}

  void showMessage(const std::wstring& text) override { add(text); }
  void showError(const std::wstring& text) override { add(L"error: " + text); }
  void saveMessage() override { add(L"(save)"); }
  void restoreMessage() override { add(L"(restore)"); }
  void setProgress(double fraction) override {
    const std::lock_guard<std::mutex> hold(lock_);
    progress_.push_back(fraction);
  }
  void refresh() override { refreshed->set(); }
  void postCoreAction(Action* action) override { (void)UpdateHandler::postCoreActionToThread(window_, action); }
  void finished() override { add(L"(finished)"); }

  std::vector<std::wstring> texts() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return texts_;
  }
  std::vector<std::wstring> errors() const {
    std::vector<std::wstring> errors;
    for (const std::wstring& text : texts()) {
      if (text.rfind(L"error: ", 0) == 0) errors.push_back(text.substr(7));
    }
    return errors;
  }
  std::wstring last() const {
    const auto all = texts();
    return all.empty() ? std::wstring() : all.back();
  }
  std::vector<double> progress() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return progress_;
  }

  std::shared_ptr<plat::Event> refreshed = plat::Event::create(plat::Event::Reset::automatic, false);

 private:
  void add(const std::wstring& text) {
    const std::lock_guard<std::mutex> hold(lock_);
    texts_.push_back(text);
  }
  plat::ThreadId window_;
  mutable std::mutex lock_;
  std::vector<std::wstring> texts_;
  std::vector<double> progress_;
};

class FakePinger : public Pinger {
 public:
  explicit FakePinger(bool echo = true) : echo(echo) {}
  bool ping(const std::wstring&) override { return echo.load(); }
  std::atomic<bool> echo;
};

}  // namespace upgradertest
