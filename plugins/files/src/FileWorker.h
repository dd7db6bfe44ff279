#pragma once

// The worker thread of the file service: it takes folder requests as thread
// messages, runs them one at a time in the order they came, shows the running
// operation and its progress in the status attributes, and hands each outcome
// back as a completion text. It owns the requests posted to it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Requests.h"
#include "platform/messages.h"
#include "platform/thread.h"

namespace zelk {
class Attribute;
}

// Posts a user-visible message: type code, category, text (from any thread).
using MessagePoster = std::function<void(std::int32_t, const std::wstring&, const std::wstring&)>;

struct WorkerBindings {
  zelk::Attribute* progress = nullptr;   // "Files\Progress" Value, double
  zelk::Attribute* operation = nullptr;  // "Files\File Operation" Value, text
  // Carries a completion text to the main thread (the data event's asynchronous fire).
  std::function<void(const std::wstring&)> complete;
  MessagePoster post;
};

class FileWorker {
 public:
  // Starts the thread and returns once its queue takes messages.
  explicit FileWorker(WorkerBindings bindings);
  // Lets the thread finish every request posted before, then ends it.
  ~FileWorker();
  FileWorker(const FileWorker&) = delete;
  FileWorker& operator=(const FileWorker&) = delete;

  // False (the request is freed) when the thread's queue does not take it.
  bool post(std::unique_ptr<CopyRequest> request);
  bool post(std::uint32_t message, std::unique_ptr<DirectoryRequest> request);

 private:
  std::uint32_t run();
  void handle(const plat::Msg& message);
  void copy(const CopyRequest& request);
  void runDirectory(std::uint32_t message, const DirectoryRequest& request);
  void complete(const std::wstring& text);
  void logError(const std::wstring& text);

  WorkerBindings bindings_;
  std::unique_ptr<plat::Thread> thread_;
};
