#pragma once

// Progress of one recursive operation, written into the status attribute
// "Files\Progress\Value" as the fraction of bytes done (1.0 for an empty
// total). Whatever way the operation ends, the reporter's destruction sets
// the attribute back to 0.0. A null attribute makes a silent reporter.

#include <cstdint>

namespace zelk {
class Attribute;
}

class Progress {
 public:
  Progress(zelk::Attribute* attribute, std::uint64_t total) : attribute_(attribute), total_(total) {}
  virtual ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

 protected:
  void write(std::uint64_t done, bool fromAnyThread);

 private:
  zelk::Attribute* attribute_;
  std::uint64_t total_;
};

// A delete or clear: each deleted file adds its size. The direct calls write
// on the calling (main) thread; the worker's through the asynchronous set.
class DeleteProgress final : public Progress {
 public:
  DeleteProgress(zelk::Attribute* attribute, std::uint64_t total, bool fromWorker)
      : Progress(attribute, total), fromWorker_(fromWorker) {}
  void fileDeleted(std::uint64_t bytes);

 private:
  bool fromWorker_;
  std::uint64_t done_ = 0;
};

// A folder copy: the file copy reports the bytes of the current file after
// every chunk; always written through the asynchronous set.
class CopyProgress final : public Progress {
 public:
  using Progress::Progress;
  void chunkCopied(std::uint64_t bytesOfFile);
  // The current file is done (or given up); its bytes count as finished.
  void nextFile();

 private:
  std::uint64_t finished_ = 0;
  std::uint64_t current_ = 0;
};
