#pragma once

// The file service: the synchronous operations on the caller's thread, the
// asynchronous folder operations through the worker thread with their waiters,
// the completion handler and the removable-drive watch. Everything but the
// worker runs on the main thread and takes no lock.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Drives.h"
#include "FileWorker.h"
#include "Requests.h"
#include "events/EventSinks.h"
#include "files/Files.h"
#include "zelk/ListenerList.h"

class FilesImpl final : public files::Files, public events::DataEventSink, public events::EventSink {
 public:
  struct Bindings {
    WorkerBindings worker;
    // Subscribes (true) or unsubscribes (false) the service to the 2.5 s tick.
    std::function<void(bool)> ticks;
  };

  explicit FilesImpl(MachinePaths machine = {}) : machine_(std::move(machine)) {}
  ~FilesImpl() { stop(); }

  // Starts the worker; the service takes requests from then on.
  void start(Bindings bindings);
  // Ends the watch, lets the worker finish what it was given and forgets every
  // waiter: completions that arrive later tell nobody.
  void stop();

  void unsubscribe(files::FilesEventSink* sink) override;
  bool isReadOnly(const std::wstring& path) override;
  bool fileExists(const std::wstring& path) override;
  bool directoryExists(const std::wstring& path) override { return fileExists(path); }
  std::uint64_t directorySize(const std::wstring& folder) override;
  std::wstring volumeName(const std::wstring& path) override;
  void copyDirectory(const std::wstring& source, const std::wstring& destination, const std::wstring& extensions,
                     const std::wstring& filter, bool removeReadOnly) override;
  void createDirectory(const std::wstring& path) override;
  void deleteDirectory(const std::wstring& folder) override;
  void clearDirectory(const std::wstring& folder, const std::wstring& filter) override;
  void renameFile(const std::wstring& oldPath, const std::wstring& newPath) override;
  void copyFile(const std::wstring& source, const std::wstring& destination, bool removeReadOnly) override;
  void createFile(const std::wstring& path) override;
  void deleteFile(const std::wstring& path) override;
  void splitPath(const std::wstring& path, std::vector<std::wstring>& parts) override;
  void modificationTime(const std::wstring& path, std::wstring& text) override;
  double freeSpace(const std::wstring& path) override;
  void fileName(const std::wstring& path, std::wstring& name) override;

  void copyDirectoryAsync(const std::wstring& source, const std::wstring& destination, const std::wstring& extensions,
                          const std::wstring& filter, bool removeReadOnly, files::FilesEventSink* sink,
                          bool quiet) override;
  void copyDirectoryAsync(const std::wstring& source, const std::wstring& destination, const std::wstring& extensions,
                          bool removeReadOnly, files::FilesEventSink* sink, bool quiet) override;
  void createDirectoryAsync(const std::wstring& path, files::FilesEventSink* sink) override;
  void deleteDirectoryAsync(const std::wstring& path, files::FilesEventSink* sink) override;
  void clearDirectoryAsync(const std::wstring& path, const std::wstring& filter, files::FilesEventSink* sink) override;
  void clearDirectoryAsync(const std::wstring& path, files::FilesEventSink* sink) override;
  void watchRemovableDrives(bool on, files::FilesEventSink* sink) override;
  const std::vector<std::wstring>& removableDrives() override { return drives_; }
  std::vector<std::wstring> listRemovableDrives() override { return writableRemovableDrives(machine_); }

  // The completion of a worker's request: code digit and key.
  void onData(const events::StringData& data) override;
  void onData(const events::LogmessageData&) override {}
  void onData(const events::Data&) override {}
  // A tick of the removable-drive watch.
  void onEvent(events::EventSink* originator) override;

 private:
  enum Table { copyTable = 0, createTable = 1, deleteTable = 2, clearTable = 3 };
  using Waiters = std::multimap<std::wstring, files::FilesEventSink*>;

  // Logs the request, adds its waiter and hands it to the worker; a request
  // the worker cannot take is refused at once with the sink's failure call.
  void request(Table table, const std::wstring& key, files::FilesEventSink* sink, const std::wstring& logText,
               const std::function<bool(FileWorker&)>& handOver, Completion failed);
  void startCopy(CopyRequest copy, files::FilesEventSink* sink, const std::wstring& logText);
  void tell(Completion code, const std::wstring& key, files::FilesEventSink& sink);
  void post(std::int32_t type, const std::wstring& text);

  MachinePaths machine_;
  Bindings bindings_;
  std::unique_ptr<FileWorker> worker_;
  std::array<Waiters, 4> waiters_;
  std::vector<std::wstring> drives_;
  bool drivesPresent_ = false;
  bool watching_ = false;
  zelk::detail::ListenerList<files::FilesEventSink> watchers_;  // each sink once
};
