#include "Progress.h"

#include <algorithm>

#include "zelk/Attribute.h"

Progress::~Progress() {
  if (attribute_ != nullptr) {
    attribute_->setValueAsync(0.0);
  }
}

void Progress::write(std::uint64_t done, bool fromAnyThread) {
  if (attribute_ == nullptr) {
    return;
  }
  // An extension list that names a file twice copies it twice; the bar still ends at 1.
  const double fraction = total_ == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(total_));
  if (fromAnyThread) {
    attribute_->setValueAsync(fraction);
  } else {
    attribute_->setValue(fraction);
  }
}

void DeleteProgress::fileDeleted(std::uint64_t bytes) {
  done_ += bytes;
  write(done_, fromWorker_);
}

void CopyProgress::chunkCopied(std::uint64_t bytesOfFile) {
  current_ = bytesOfFile;
  write(finished_ + current_, true);
}

void CopyProgress::nextFile() {
  finished_ += current_;
  current_ = 0;
}
