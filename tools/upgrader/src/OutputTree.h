#pragma once

// Where the archive layer writes what it takes out of a package. Entry names
// come from a package nobody has checked, so every name is checked here before
// anything is written: an absolute name, a drive letter, a ".." part, a link,
// a device or any other special entry is refused, and every file and folder is
// made below the target folder without following a link that already lies
// inside it. Both archive kinds use this one door.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The folders of an entry name below the target, split at "\" and "/" with
// empty and "." parts dropped; none for a name that could leave the target
// (absolute, a drive letter, a ".." part) or that names nothing.
std::optional<std::vector<std::string>> safeEntryParts(const std::wstring& name);

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // False when the bytes cannot be written; error() then tells why.
  virtual bool write(const void* data, std::size_t size) = 0;
  // The system error code of the write that failed, else 0.
  virtual int error() const = 0;
  // Sets the permission bits (only the 0777 part) and the modification time
  // when given, and closes the file; false when that fails.
  virtual bool finish(std::optional<unsigned> mode, std::optional<std::chrono::system_clock::time_point> modified) = 0;
};

class OutputTree {
 public:
  // The target folder in the system's form ("D:\TempZip"); it is made, with
  // all missing parents, when the first item is written into it.
  explicit OutputTree(const std::wstring& targetFolder);

  // Makes the folder with all missing parents; false when a part is a file
  // or a link, or a folder cannot be made.
  bool createFolder(const std::vector<std::string>& parts);
  // Makes the parent folders, deletes an item that is already at the path (a
  // file or a link; a folder there fails) and creates the file anew. None on
  // failure.
  std::unique_ptr<OutputFile> createFile(const std::vector<std::string>& parts);

 private:
  // An open descriptor of the folder made of the first count parts, or -1.
  int openFolder(const std::vector<std::string>& parts, std::size_t count);

  std::string root_;
};
