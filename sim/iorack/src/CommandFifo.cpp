/*
 * Drains a non-blocking fifo on each call and hands out the finished lines, keeping an unfinished
 * tail in partial_ for the next call.
 */
#include "iorack/CommandFifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iorack {

namespace {

constexpr std::size_t kMaxLine = 4096;

}  // namespace

bool CommandFifo::open(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode)) return false;
  fd_ = plat::UniqueFd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  return static_cast<bool>(fd_);
}

std::vector<std::string> CommandFifo::lines() {
  std::vector<std::string> complete;
  if (!fd_) return complete;
  char buffer[1024];
  for (;;) {
    const ssize_t got = ::read(fd_.get(), buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        // partial_ stops growing at 4097 characters, one past the limit, and that size marks the
        // line as too long: 4096 characters are delivered, 4097 or more are dropped whole.
        if (partial_.size() <= kMaxLine) complete.push_back(partial_);
        partial_.clear();
      } else if (c != '\r' && partial_.size() <= kMaxLine) {
        partial_ += c;
      }
    }
  }
  return complete;
}

}  // namespace iorack
