#pragma once

// Reading an update package: a 7z archive or a password-protected zip
// archive. A package is never unpacked as a whole; single files or whole
// folders are taken out of it. Failures to take something out are thrown as
// deskupdater::CompressedFileException, a volume without room for them as
// deskupdater::NoSpaceException; opening never throws.
//
// Threads: one reader is used by one thread at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "upgrader/Exceptions.h"

class CompressedFileEventSink {
 public:
  virtual ~CompressedFileEventSink() = default;
  // A fraction from 0.0 to 1.0 of the folder being taken out.
  virtual void progress(double fraction) = 0;
};

class CompressedFile {
 public:
  // True when the archive is open and its entries are known; a missing or
  // unreadable file gives false. The sink (may be null) must outlive the reader.
  virtual bool open(const std::wstring& archivePath, CompressedFileEventSink* sink) = 0;
  // Whether the archive has an entry that matches the name (the kinds differ:
  // a substring of the path for 7z, the whole name in any case for zip).
  virtual bool contains(const std::wstring& name) const = 0;
  // The size the archive declares for the entry extractFile takes (none
  // without a match or a declared size), known before anything is taken out.
  virtual std::optional<std::uint64_t> fileSize(const std::wstring& name) const = 0;
  // Takes out the matching entry with its path below the target folder.
  virtual void extractFile(const std::wstring& name, const std::wstring& targetFolder) = 0;
  // Takes out every entry below the folder into the target folder, without
  // the folder's own part of the path. A folder the archive lacks gives
  // nothing and no failure.
  virtual void extractDirectory(const std::wstring& folderName, const std::wstring& targetFolder,
                                bool reportProgress) = 0;
  // The character between folders in entry names: "\" for 7z, "/" for zip.
  virtual wchar_t pathSeparator() const = 0;
  virtual ~CompressedFile() = default;
  // Every entry's name as contains sees it, in archive order (for the package tool).
  virtual std::vector<std::wstring> entryNames() const = 0;
};

// The package kinds, as the package search answers them.
enum ArchiveKind { zipArchive = 0, sevenZipArchive = 1 };

// The kind a package's name gives: a name ending in ".7z" (in any case) is a
// 7z archive, any other a zip archive.
ArchiveKind archiveKindOf(const std::wstring& packagePath);

// A reader for the kind; the zip reader opens with the package password.
std::unique_ptr<CompressedFile> createCompressedFile(int archiveKind, const std::wstring& zipPassword);
