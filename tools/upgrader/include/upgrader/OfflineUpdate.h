#pragma once

// One offline update run as the PC installer has the upgrader make it, but
// without its window: the package's description is read first, then the run
// installs what the package holds for the model into the drives (C and D as
// the upgrader maps them). No DSP core answers and no surface bay is
// reached. For benchmarks and tools that link the upgrader's library.

#include <memory>
#include <string>

class OfflineUpdate {
 public:
  // Reads the description of the package (archiveKind: an ArchiveKind of
  // upgrader/CompressedFile.h), unpacking below unpackFolder. Throws
  // deskupdater::Exception when the package cannot be read.
  OfflineUpdate(const std::wstring& package, int archiveKind, const std::wstring& unpackFolder,
                const std::wstring& model);
  ~OfflineUpdate();
  OfflineUpdate(const OfflineUpdate&) = delete;
  OfflineUpdate& operator=(const OfflineUpdate&) = delete;

  // The whole run; false when it failed, with the error text it showed.
  bool run();
  const std::wstring& error() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
