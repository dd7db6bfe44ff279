#pragma once

// 7z packages through libarchive (ArchiveReading.h), linked into the
// program: no module is written or loaded at run time. Entry paths are reported with "\" between
// folders whatever the archive stores, so a package made on any system is
// matched the same way. Taking out a folder reads the archive once, so a solid
// archive is decoded once.

#include <chrono>
#include <optional>
#include <vector>

#include "ArchiveReading.h"
#include "upgrader/CompressedFile.h"

class SevenZipFile : public CompressedFile {
 public:
  bool open(const std::wstring& archivePath, CompressedFileEventSink* sink) override;
  // True when any entry's path contains the name (case-sensitive).
  bool contains(const std::wstring& name) const override;
  // The declared size of the entry extractFile takes.
  std::optional<std::uint64_t> fileSize(const std::wstring& name) const override;
  // The first entry whose path contains the name, with its full path below
  // the target. No match or any error: "Failed to unzip <name> to <target>".
  void extractFile(const std::wstring& name, const std::wstring& targetFolder) override;
  // The entries whose path begins with the folder name and "\", in archive
  // order, progress to the sink of open whatever the flag. An error: "Error
  // while unzipping to <target>".
  void extractDirectory(const std::wstring& folderName, const std::wstring& targetFolder,
                        bool reportProgress) override;
  std::vector<std::wstring> entryNames() const override;
  wchar_t pathSeparator() const override { return L'\\'; }

 private:
  struct Entry {
    std::wstring path;  // with "\"
    bool isFolder = false;
    bool isPlain = true;  // a regular file or a folder: nothing else is taken out
  };

  // Takes out the entries whose indices are selected (ascending), each
  // without the first strip characters of its path; false on any error.
  bool extract(const std::vector<std::size_t>& selected, std::size_t strip, const std::wstring& targetFolder,
               CompressedFileEventSink* sink) const;

  std::string path_;  // the Linux path of the open archive
  bool opened_ = false;
  std::vector<Entry> entries_;
  std::vector<archivereading::ListedEntry> listed_;  // the same entries as the archive lists them
  CompressedFileEventSink* sink_ = nullptr;
};
