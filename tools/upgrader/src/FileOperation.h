#pragma once

// The upgrader's file and folder operations: copying and deleting trees and
// files, folder paths, listings, empty marker files and a file's time as text.
// Paths are in the system's form and joined with "\"; platform/fs maps them.
// Every failure throws deskupdater::FileException with a text naming the
// path; nothing is rolled back. A symbolic link is never followed into: a
// tree operation handles the link itself, so it never reaches outside the tree.
//
// Threads: no state; any instance on the calling thread.

#include <cstdint>
#include <string>
#include <vector>

#include "upgrader/Exceptions.h"

class FileOperation {
 public:
  enum Kinds { files = 1, folders = 2 };

  // Whether the file or folder exists.
  bool pathExists(const std::wstring& path) const;
  // Creates every missing folder along the path and takes their read-only
  // attribute away. "Cannot create directory <path so far>".
  void createFolderPath(const std::wstring& folderPath) const;
  // Copies the tree below the source into the target folder (which must
  // exist), replacing files, read-only ones too. A target volume with less
  // free space than the tree's size, or full at a copy: "not enough space
  // on <volume>" (deskupdater::NoSpaceException).
  void copyFolder(const std::wstring& source, const std::wstring& target) const;
  // Replaces the target with a copy of the source. "Cannot get file
  // attributes <source>" when the source is missing.
  void copyFile(const std::wstring& source, const std::wstring& target) const;
  // Deletes the tree and the folder itself.
  void deleteFolder(const std::wstring& folder) const;
  void deleteFile(const std::wstring& file) const;
  // Deletes every file in the tree whose name matches the pattern (* and ?);
  // folders stay. A folder that cannot be listed is passed over.
  void deleteMatchingFiles(const std::wstring& folder, const std::wstring& pattern) const;
  // An empty read-only file, replacing one that is there (a read-only one too).
  // "Failed to create file <path>".
  void createMarkerFile(const std::wstring& path) const;
  // Full paths (folder + "\" + name) of the matching entries of the asked
  // kinds, in listing order; with folders asked, "." and ".." when they
  // match. A folder that cannot be listed gives an empty list.
  std::vector<std::wstring> listFolder(const std::wstring& folder, const std::wstring& pattern, int kinds) const;
  // The last-write time (UTC) as day "." month " " hour ":" minutes, e.g.
  // "9.3 8:05"; empty when the file cannot be read or has no time.
  std::wstring fileTimeText(const std::wstring& path) const;

 private:
  void removeReadOnly(const std::wstring& path) const;
  std::uint64_t directorySize(const std::wstring& folder) const;
  // One copy; a full volume throws deskupdater::NoSpaceException.
  void copyOneFile(const std::wstring& source, const std::wstring& target) const;
  void copyTree(const std::wstring& source, const std::wstring& target) const;
};
