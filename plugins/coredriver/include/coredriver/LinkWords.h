#pragma once

// One link's side of the parameter words: the word image the link sends,
// owned by the link's context, and the ring that feeds it. The driver's
// table (main thread) is the ring's one producer, the link's thread its one
// consumer. A change travels as a plain record in the ring, with no heap
// record and no thread message; the link takes what waits when it is about
// to send. When the ring is full the table hands on every word at once
// instead, which the link sends whole anyway: nothing is lost, and a change
// made before that is never written over a newer value.
//
// Threads: push and pushImage on the thread that built the object (the main
// thread); take, image and adoptConsumer on the link's thread once it has
// adopted the consumer side (the building thread until then). The debug
// build checks both rules.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include <boost/lockfree/spsc_queue.hpp>

#include "coredriver/Words.h"
#include "zelk/ThreadOwnership.h"

namespace coredriver {

class LinkWords {
 public:
  // Records the ring holds: a burst of that many changes between two sends
  // still travels change by change.
  static constexpr std::size_t kRingCapacity = 4096;

  // The image is the link's (a parameter message, or the USB shared section).
  explicit LinkWords(std::unique_ptr<WordImage> image);
  ~LinkWords();
  LinkWords(const LinkWords&) = delete;
  LinkWords& operator=(const LinkWords&) = delete;

  // Producer: queues one change; false, with nothing queued, when the ring
  // is full.
  bool push(const CoreParameterChange& change);
  // Producer: every word at once, word i at index i (words beyond the image
  // are dropped); what the ring still holds from before is superseded.
  void pushImage(std::span<const std::uint32_t> words);

  // The link's thread takes the consumer side over.
  void adoptConsumer() { consumer_.adopt(); }
  // Consumer: writes what waits into the image, in the order it was made.
  // True when anything was written.
  bool take();
  WordImage& image() { return *image_; }
  const WordImage& image() const { return *image_; }

 private:
  // A change and the number of the last whole image before it.
  struct Record {
    CoreParameterChange change;
    std::uint32_t generation = 0;
  };

  bool takeWhole();

  boost::lockfree::spsc_queue<Record, boost::lockfree::capacity<kRingCapacity>> ring_;
  std::unique_ptr<WordImage> image_;
  // The last whole image, under the lock, and its number.
  std::mutex wholeLock_;
  std::vector<std::uint32_t> whole_;
  std::atomic<std::uint32_t> published_{0};
  std::uint32_t producing_ = 0;  // producer: the number its records carry
  std::uint32_t taken_ = 0;      // consumer: the number of the whole image in the image
  zelk::ThreadOwner producer_;
  zelk::ThreadOwner consumer_;
};

}  // namespace coredriver
