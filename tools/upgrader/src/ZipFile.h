#pragma once

// Zip packages through libarchive (ArchiveReading.h): zip64 sizes, and the
// package password for entries with the traditional zip encryption; entries
// without encryption are read as they are.

#include <cstdint>
#include <optional>
#include <vector>

#include "ArchiveReading.h"
#include "upgrader/CompressedFile.h"

class ZipFile : public CompressedFile {
 public:
  // The zip reader's result codes that extraction failures carry.
  static constexpr int errorWriting = -1;
  static constexpr int errorBadZip = -103;

  explicit ZipFile(std::wstring password) : password_(std::move(password)) {}

  bool open(const std::wstring& archivePath, CompressedFileEventSink* sink) override;
  // True when an entry has exactly this name, compared without regard to case.
  bool contains(const std::wstring& name) const override;
  // The declared size of the entry extractFile takes.
  std::optional<std::uint64_t> fileSize(const std::wstring& name) const override;
  // That entry under its own name below the target. Not found or any error:
  // "Failed to unzip <name> to <target>".
  void extractFile(const std::wstring& name, const std::wstring& targetFolder) override;
  // The entries whose name begins with the folder name and "/" (case-sensitive),
  // each to target + "\" + the rest of its name; with the flag the sink hears
  // k / count after the k-th. An error e: "Error while unzipping <path>:Error Code <e>".
  void extractDirectory(const std::wstring& folderName, const std::wstring& targetFolder,
                        bool reportProgress) override;
  std::vector<std::wstring> entryNames() const override;
  wchar_t pathSeparator() const override { return L'/'; }

 private:
  std::optional<std::size_t> find(const std::wstring& name) const;
  archivereading::Setup setup() const;

  std::wstring password_;
  std::string path_;  // the Linux path of the open archive; empty when none is open
  std::vector<archivereading::ListedEntry> entries_;
  CompressedFileEventSink* sink_ = nullptr;
};
