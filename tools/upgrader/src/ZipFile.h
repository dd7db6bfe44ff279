#pragma once

// Zip packages through minizip, opened with the package password (traditional
// zip encryption; entries without encryption are read as they are).

#include <cstdint>
#include <optional>
#include <vector>

#include "upgrader/CompressedFile.h"

class OutputTree;

class ZipFile : public CompressedFile {
 public:
  explicit ZipFile(std::wstring password) : password_(std::move(password)) {}
  ~ZipFile() override;

  bool open(const std::wstring& archivePath, CompressedFileEventSink* sink) override;
  // True when an entry has exactly this name, compared without regard to case.
  bool contains(const std::wstring& name) const override;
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
  struct Entry {
    std::wstring name;
    bool isFolder = false;
    bool isPlain = true;  // a regular file or a folder: nothing else is taken out
    std::optional<unsigned> mode;  // permission bits of entries made on a POSIX system
    std::uint64_t position = 0;
    std::uint64_t number = 0;
  };

  void close();
  // Takes out one entry to the parts below the target; 0 or the error code.
  int extractEntry(const Entry& entry, const std::vector<std::string>& parts, OutputTree& tree);

  std::wstring password_;
  void* zip_ = nullptr;  // unzFile
  std::vector<Entry> entries_;
  CompressedFileEventSink* sink_ = nullptr;
};
