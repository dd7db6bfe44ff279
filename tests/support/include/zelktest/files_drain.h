#pragma once

// Waits until the Files worker has done everything asked of it so far and
// every completion of it has been told: its requests run, and complete, in
// the order they were made, so a folder created now completes after them.
// The folder is the caller's (a new name each time). A test using it links
// zelk_door_Files.

#include <chrono>
#include <filesystem>
#include <string>

#include "files/Files.h"
#include "platform/text.h"
#include "zelktest/message_pump.h"

namespace zelktest {

// False when the worker did not get there within the limit.
inline bool drainFiles(files::Files& files, const std::filesystem::path& sentinelFolder,
                       std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  struct Sentinel final : files::FilesEventSink {
    bool done = false;
    void copyDirectoryFinished(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                               bool) override {}
    void copyDirectoryFailed(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                             bool) override {}
    void createDirectoryFinished(const std::wstring&) override { done = true; }
    void createDirectoryFailed(const std::wstring&) override { done = true; }
    void deleteDirectoryFinished(const std::wstring&) override {}
    void deleteDirectoryFailed(const std::wstring&) override {}
    void clearDirectoryFinished(const std::wstring&) override {}
    void clearDirectoryFailed(const std::wstring&) override {}
    void removableDrivesChanged(bool) override {}
  } sentinel;
  files.createDirectoryAsync(plat::fromUtf8(sentinelFolder.string()), &sentinel);
  const bool told = pumpUntil([&] { return sentinel.done; }, limit);
  files.unsubscribe(&sentinel);
  return told;
}

}  // namespace zelktest
