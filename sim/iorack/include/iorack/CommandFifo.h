#pragma once

// The command lines of a simulated rack's operator, read from a fifo
// (mkfifo) without ever waiting: `echo 'gpi 0 1 1' > FIFO`. The fifo stays
// open for writing here too, so a writer that comes and goes never ends it.
// Threads: one.

#include <string>
#include <vector>

#include "platform/handle.h"

namespace iorack {

class CommandFifo {
 public:
  // False when the path cannot be opened (no fifo there).
  bool open(const std::string& path);
  bool isOpen() const { return static_cast<bool>(fd_); }
  // The whole lines that have arrived, without their line ends; a line
  // longer than 4 KiB is dropped.
  std::vector<std::string> lines();

 private:
  plat::UniqueFd fd_;
  std::string partial_;
};

}  // namespace iorack
