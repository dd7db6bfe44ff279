#pragma once

// Writes cut off part-way by a limit on the size of the files this process
// writes (RLIMIT_FSIZE), for the tests of what a write leaves behind:
// - WriteLimit: while it lives, a write beyond the limit fails with EFBIG
//   (SIGXFSZ ignored), as on a full disk;
// - killedPartWay: the write runs in a child process that dies of SIGXFSZ
//   as it writes past the limit, as a crash or power loss cuts a write off.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace zelktest {

class WriteLimit {
 public:
  explicit WriteLimit(rlim_t bytes) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous_);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~WriteLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::sigaction(SIGXFSZ, &previous_, nullptr);
  }
  WriteLimit(const WriteLimit&) = delete;
  WriteLimit& operator=(const WriteLimit&) = delete;

 private:
  struct sigaction previous_ = {};
  rlimit saved_ = {};
};

// Whether the child running write died of SIGXFSZ (it ends normally when
// the write stayed within the limit or was never made).
inline bool killedPartWay(const std::function<void()>& write, rlim_t bytes = 4096) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      write();
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

}  // namespace zelktest
