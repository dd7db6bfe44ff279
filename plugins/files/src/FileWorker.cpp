/*
 * Runs folder requests on one thread of its own, fed through that thread's message queue. A posted
 * request is owned by its message until handle takes it back, runs it under failureOf and turns
 * the result into a completion text for the binding to carry away. The bindings are stored before
 * the thread starts and not changed afterwards, so the worker reads them without a lock.
 * Destruction posts the quit behind the requests already queued, so these still run.
 */
#include "FileWorker.h"

#include <optional>
#include <stdexcept>

#include "FolderOperations.h"
#include "Progress.h"
#include "messagelog/MessageLog.h"
#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"

namespace {

// Runs one operation; the message of what stopped it, none when it ended well.
// Nothing may end the worker thread, so every error is caught here.
std::optional<std::wstring> failureOf(const std::function<void()>& work) {
  // The work includes measuring the folder and setting up the progress, so a folder that cannot be
  // listed also ends as a message here.
  try {
    work();
    return std::nullopt;
  } catch (const zelk::Exception& error) {
    return error.getMessage();
  } catch (const std::exception& error) {
    return plat::fromUtf8(error.what());
  }
}

void showOperation(zelk::Attribute* attribute, const std::wstring& name) {
  if (attribute != nullptr) {
    attribute->setValueAsync(name);
  }
}

}  // namespace

FileWorker::FileWorker(WorkerBindings bindings) : bindings_(std::move(bindings)) {
  auto ready = plat::Event::create(plat::Event::Reset::automatic, false);
  thread_ = plat::Thread::start(L"ZelkFiles", [this, ready]() {
    // The queue must exist before the constructor returns, or a request posted at once could find
    // nowhere to go.
    plat::ensureMessageQueue();
    ready->set();
    return run();
  });
  plat::waitForSingleObject(*ready, plat::INFINITE);
}

FileWorker::~FileWorker() {
  // A full queue means the worker is busy, not gone: it drains, so the quit
  // is offered again until it fits; otherwise the join below would never end.
  constexpr std::uint32_t kRetryMs = 10;
  plat::PostResult posted;
  while ((posted = plat::postThreadMessage(thread_->id(), plat::WM_QUIT, 0, 0)) == plat::PostResult::queueFull) {
    thread_->join(kRetryMs);
  }
  // With any other result no quit was delivered, so a join could wait without end.
  if (posted == plat::PostResult::ok) {
    thread_->join();
  }
}

bool FileWorker::post(std::unique_ptr<CopyRequest> request) {
  return plat::postThreadOwned(thread_->id(), kMsgCopyDirectory, request) == plat::PostResult::ok;
}

// The message id picks the type that handle takes back from wParam, so it must be one of the three
// folder messages.
bool FileWorker::post(std::uint32_t message, std::unique_ptr<DirectoryRequest> request) {
  return plat::postThreadOwned(thread_->id(), message, request) == plat::PostResult::ok;
}

std::uint32_t FileWorker::run() {
  plat::Msg message;
  // WM_QUIT ends the loop.
  while (plat::getMessage(message)) {
    if (message.hwnd == 0) {
      handle(message);
    } else {
      plat::dispatchMessage(message);
    }
  }
  return 0;
}

void FileWorker::handle(const plat::Msg& message) {
  if (message.message == kMsgCopyDirectory) {
    if (std::unique_ptr<CopyRequest> request = plat::takeOwned<CopyRequest>(message.wParam)) {
      copy(*request);
    }
  } else if (message.message >= kMsgCreateDirectory && message.message <= kMsgClearDirectory) {
    if (std::unique_ptr<DirectoryRequest> request = plat::takeOwned<DirectoryRequest>(message.wParam)) {
      runDirectory(message.message, *request);
    }
  }
  showOperation(bindings_.operation, L"");
}

void FileWorker::copy(const CopyRequest& request) {
  showOperation(bindings_.operation, L"Copy Directory");
  const auto failure = failureOf([&] {
    // The source is measured before the destination is made, so an unlistable source leaves no new
    // empty folders behind.
    CopyProgress progress(bindings_.progress, fileops::directorySize(request.source));
    // The destination's missing levels are made first: an import into a
    // library or type folder not yet there lands in a new one.
    fileops::createDirectory(request.destination);
    fileops::copyDirectory(request.source, request.destination, request.extensions, request.filter,
                           request.removeReadOnly, progress);
  });
  if (failure && !request.quiet) {
    logError(*failure);
  }
  // A quiet copy still completes, since its waiter's place is taken only by a completion.
  complete(completionText(failure ? Completion::copyFailed : Completion::copyFinished, copyKey(request)));
}

void FileWorker::runDirectory(std::uint32_t message, const DirectoryRequest& request) {
  struct Kind {
    const wchar_t* name;
    Completion finished, failed;
  };
  static const Kind kinds[] = {
      {L"Create Directory", Completion::createFinished, Completion::createFailed},
      {L"Delete Directory", Completion::deleteFinished, Completion::deleteFailed},
      {L"Clear Directory", Completion::clearFinished, Completion::clearFailed},
  };
  // The rows stand in the order of the message ids, starting at kMsgCreateDirectory; handle has
  // already checked the range.
  const Kind& kind = kinds[message - kMsgCreateDirectory];
  showOperation(bindings_.operation, kind.name);
  const auto failure = failureOf([&] {
    // Creating has no content to measure, and the folder usually does not exist yet.
    if (message == kMsgCreateDirectory) {
      fileops::createDirectory(request.path);
      return;
    }
    DeleteProgress progress(bindings_.progress, fileops::directorySize(request.path), true);
    if (message == kMsgDeleteDirectory) {
      fileops::deleteDirectory(request.path, progress);
    } else {
      fileops::clearDirectory(request.path, request.filter, progress);
    }
  });
  if (failure) {
    logError(*failure);
  }
  // The path must go back exactly as it was requested, because the main thread finds the waiter by
  // it.
  complete(completionText(failure ? kind.failed : kind.finished, request.path));
}

void FileWorker::complete(const std::wstring& text) {
  if (bindings_.complete) {
    bindings_.complete(text);
  }
}

void FileWorker::logError(const std::wstring& text) {
  if (bindings_.post) {
    bindings_.post(messagelog::kError, L"Files", text);
  }
}
