#pragma once

// A text log of time-stamped lines in the folder "Logfiles" of the data
// folder, with an optional line limit: when the limit is reached the older
// half of the lines is dropped before the next line is written. Opening
// empties the file. Lines are 8-bit text: characters up to U+00FF are written
// as the byte of the same value, any other as '?', and every line ends in a
// carriage return and a line feed. Every line is flushed at once. The object
// serialises its own writes, so several threads may write to one log.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

class LogFile {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // What an open does with the log a session before wrote: drops it, or
  // keeps it beside the new one as "<fileName>.1" (a start: after a crash or
  // a power cut it is the only record of the session that stopped).
  enum class Earlier { drop, keep };

  // The clock gives the time of each line's stamp (local time).
  explicit LogFile(Clock clock = std::chrono::system_clock::now);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Opens dataDirectory\Logfiles\fileName for writing, emptied. Missing
  // folders of that path are created level by level, each made writable; the
  // first level that cannot be created stops the creation. A file that cannot
  // be opened leaves the log closed: isOpen() is false and writes do nothing.
  // An empty dataDirectory leaves the log closed as well. A lineLimit of 0
  // means no limit. An open log is closed first. With Earlier::keep a log
  // that holds anything becomes "<fileName>.1" first, replacing the one kept
  // before; when that cannot be done the log is emptied as without it.
  void open(const std::wstring& dataDirectory, const std::wstring& fileName, std::uint32_t lineLimit,
            Earlier earlier = Earlier::drop);
  bool isOpen() const;
  // Each byte becomes one character, then as writeLine.
  void write(const std::string& text);
  // Writes "DD.MM.YYYY HH:MM:SS", four blanks, the line and the line end.
  void writeLine(const std::wstring& line);
  void close();

  // The full path of the last open; empty before, or without a data folder.
  std::wstring path() const;
  // Lines written since the last open or trim.
  std::uint32_t lineCount() const;

 private:
  void trim();
  void closeFile();
  void keepEarlier() const;

  Clock clock_;
  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::wstring path_;
  std::uint32_t lineLimit_ = 0;
  std::uint32_t lineCount_ = 0;
};

// The stamp of a line: local date and time as "07.03.2024 09:05:01".
std::string logTimeStamp(std::chrono::system_clock::time_point time);
