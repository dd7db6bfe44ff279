#pragma once

// The requests the main thread hands the worker thread (which deletes them),
// the worker's message numbers, and the completion texts of the data event
// "FileOperation": one code digit followed by the copy key or the folder.

#include <cstdint>
#include <optional>
#include <string>

inline constexpr std::uint32_t kMsgCopyDirectory = 1025;
inline constexpr std::uint32_t kMsgCreateDirectory = 1026;
inline constexpr std::uint32_t kMsgDeleteDirectory = 1027;
inline constexpr std::uint32_t kMsgClearDirectory = 1028;

enum class Completion : int {
  copyFinished = 0,
  copyFailed = 1,
  createFinished = 2,
  createFailed = 3,
  deleteFailed = 4,
  deleteFinished = 5,
  clearFinished = 6,
  clearFailed = 7,
};

struct CopyRequest {
  std::wstring source, destination, extensions, filter;
  bool removeReadOnly = false;
  bool quiet = false;
};

struct DirectoryRequest {
  std::wstring path, filter;
};

// The fields joined by "%", an empty extension list or filter written
// "EMPTY", the flags as "true" or "false": C:\a%D:\b%xml|txt%EMPTY%false%false.
std::wstring copyKey(const CopyRequest& request);
// The request a copy key describes; none for a text of another shape.
std::optional<CopyRequest> parseCopyKey(const std::wstring& key);
// A field with "%" cannot travel in a copy key.
bool fitsCopyKey(const CopyRequest& request);

std::wstring completionText(Completion code, const std::wstring& key);
