#include "logfile/LogFile.h"

#include <ctime>
#include <filesystem>
#include <string_view>

#include "platform/fs.h"
#include "platform/text.h"

namespace {

// Latin-1 bytes, '?' for what Latin-1 cannot hold.
std::string latin1(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (wchar_t c : text) {
    bytes.push_back(static_cast<std::uint32_t>(c) <= 0xFF ? static_cast<char>(c) : '?');
  }
  return bytes;
}

// Creates the missing levels of the folder from the top down; stops at the
// first that cannot be created or made writable.
void createMissingFolders(const std::wstring& folder) {
  std::filesystem::path level;
  for (const auto& part : std::filesystem::path(plat::toUtf8(plat::fs::mapPath(folder)))) {
    level /= part;
    const std::wstring path = plat::fromUtf8(level.string());
    if (plat::fs::exists(path)) {
      continue;
    }
    if (!plat::fs::createFolder(path).ok() || !plat::fs::setReadOnly(path, false).ok()) {
      return;
    }
  }
}

std::string nativeName(const std::wstring& path) { return plat::toUtf8(plat::fs::pathToCreate(path)); }

}  // namespace

std::string logTimeStamp(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

LogFile::LogFile(Clock clock) : clock_(std::move(clock)) {}

LogFile::~LogFile() { closeFile(); }

void LogFile::open(const std::wstring& dataDirectory, const std::wstring& fileName, std::uint32_t lineLimit,
                   Earlier earlier) {
  std::lock_guard<std::mutex> lock(mutex_);
  closeFile();
  lineLimit_ = lineLimit;
  // The file starts empty, so the count does too.
  lineCount_ = 0;
  if (dataDirectory.empty()) {
    // Without a data folder the path would name the root of the file system.
    path_.clear();
    return;
  }
  const std::wstring folder = dataDirectory + L"\\Logfiles";
  if (!plat::fs::isFolder(folder)) {
    createMissingFolders(folder);
  }
  path_ = folder + L"\\" + fileName;
  if (earlier == Earlier::keep) {
    keepEarlier();
  }
  file_ = std::fopen(nativeName(path_).c_str(), "wb");
}

// The log as it is becomes the kept one; an empty log (a session that wrote
// nothing) leaves the one kept before.
void LogFile::keepEarlier() const {
  const auto info = plat::fs::fileInfo(path_);
  if (!info || info->isFolder || info->size == 0) {
    return;
  }
  const std::wstring kept = path_ + L".1";
  if (plat::fs::exists(kept)) {
    (void)plat::fs::deleteFile(kept);
  }
  (void)plat::fs::rename(path_, kept);
}

bool LogFile::isOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return file_ != nullptr;
}

void LogFile::write(const std::string& text) { writeLine(plat::widenBytes(text)); }

void LogFile::writeLine(const std::wstring& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lineLimit_ != 0 && lineCount_ >= lineLimit_) {
    trim();
  }
  if (file_ == nullptr) {
    return;
  }
  const std::string bytes = logTimeStamp(clock_()) + "    " + latin1(line) + "\r\n";
  std::fwrite(bytes.data(), 1, bytes.size(), file_);
  std::fflush(file_);
  ++lineCount_;
}

void LogFile::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  closeFile();
}

std::wstring LogFile::path() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

std::uint32_t LogFile::lineCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lineCount_;
}

void LogFile::closeFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

// Keeps the lines after the first half of the limit. The shortened log
// replaces the old one in a single step, so a crash leaves one or the other;
// when it cannot be read or written the log keeps its lines and count, and
// the next line tries again.
void LogFile::trim() {
  closeFile();
  if (const auto content = plat::fs::readFile(path_)) {
    std::size_t start = 0;
    for (std::uint32_t skipped = 0; skipped < lineLimit_ / 2 && start < content->size(); ++skipped) {
      const std::size_t end = content->find('\n', start);
      start = end == std::string::npos ? content->size() : end + 1;
    }
    const std::string_view kept = std::string_view(*content).substr(start);
    if (plat::fs::writeFileAtomically(path_, kept).ok()) {
      lineCount_ = 0;
      for (char c : kept) {
        lineCount_ += c == '\n' ? 1 : 0;
      }
    }
  }
  file_ = std::fopen(nativeName(path_).c_str(), "ab");
}
