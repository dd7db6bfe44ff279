#pragma once

// File transfer to and from the DSP core: FTP, passive, binary, as the user
// and with the password of the upgrader's settings. Every operation opens its
// own session and closes it at its end, and answers whether it worked; no
// failure is thrown. Remote paths are the core's ("/" between folders).
//
// Threads: no shared state; used by the update thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CoreFtpSettings {
  std::uint16_t port = 21;
  std::wstring user = L"root";
  std::wstring password;  // a secret: never traced
};

class CoreFileTransfer {
 public:
  struct Entry {
    std::wstring name;
    bool directory = false;
  };
  virtual ~CoreFileTransfer() = default;
  // The local file (a system path) to the remote file, replacing it.
  virtual bool put(const std::wstring& localFile, const std::wstring& remoteFile) = 0;
  // The remote file into the local file, replacing it.
  virtual bool get(const std::wstring& remoteFile, const std::wstring& localFile) = 0;
  // "SITE " + the text; true for a positive completion reply.
  virtual bool site(const std::wstring& text) = 0;
  // The entries of a remote folder; none when it cannot be listed.
  virtual std::optional<std::vector<Entry>> list(const std::wstring& folder) = 0;
  virtual bool makeDirectory(const std::wstring& folder) = 0;
  virtual bool removeDirectory(const std::wstring& folder) = 0;
  virtual bool removeFile(const std::wstring& file) = 0;
};

// FTP to the host (dotted IPv4) with the settings.
std::unique_ptr<CoreFileTransfer> createCoreFtp(const std::wstring& host, const CoreFtpSettings& settings);

// A line of a Unix "LIST" answer as an entry ("d" first for a folder); none
// for a line that is not one ("total 3", blank).
std::optional<CoreFileTransfer::Entry> readListLine(const std::string& line);
