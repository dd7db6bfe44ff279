#include "coredriver/LinkWords.h"

#include <algorithm>

namespace coredriver {

LinkWords::LinkWords(std::unique_ptr<WordImage> image) : image_(std::move(image)) {
  // A whole image never allocates after this.
  whole_.reserve(static_cast<std::size_t>(image_->wordCount()));
}

LinkWords::~LinkWords() = default;

bool LinkWords::push(const CoreParameterChange& change) {
  producer_.check("queue a parameter change");
  return ring_.push(Record{change, producing_});
}

void LinkWords::pushImage(std::span<const std::uint32_t> words) {
  producer_.check("hand on the whole image");
  const std::size_t count = std::min(words.size(), static_cast<std::size_t>(image_->wordCount()));
  std::lock_guard guard(wholeLock_);
  whole_.assign(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count));
  published_.store(++producing_, std::memory_order_release);
}

bool LinkWords::takeWhole() {
  if (published_.load(std::memory_order_acquire) == taken_) return false;
  std::lock_guard guard(wholeLock_);
  image_->assign(whole_);
  taken_ = published_.load(std::memory_order_relaxed);
  return true;
}

bool LinkWords::take() {
  consumer_.check("take the parameter changes");
  bool wrote = takeWhole();
  Record record;
  while (ring_.pop(record)) {
    // A record made after a whole image this side has not taken yet: the
    // image first. One made before the image taken is in it already.
    if (record.generation != taken_ && takeWhole()) wrote = true;
    if (record.generation != taken_) continue;
    image_->apply(record.change);
    wrote = true;
  }
  return wrote;
}

}  // namespace coredriver
