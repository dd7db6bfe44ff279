// A link's word image and its ring: order, whole images, a full ring, and
// the two threads of the running link.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "coredriver/LinkWords.h"

using namespace coredriver;

namespace {

std::vector<std::uint32_t> wordsOf(const WordImage& image) {
  std::vector<std::uint32_t> words;
  for (std::int32_t i = 0; i < image.wordCount(); ++i)
    words.push_back(image.word(i));
  return words;
}

}  // namespace

// A whole image carries every value: changes that waited before it are
// dropped, changes after it follow it in order.
TEST(LinkWordsOrder, AnImageReplacesWhatWaitedBeforeItAndLaterChangesFollow) {
  LinkWords link(WordImage::inMemory(WordImage::Form::parameterMessage, 3));
  ASSERT_TRUE(link.push({0, 0, 0xFF, 1}));
  ASSERT_TRUE(link.push({1, 0, 0xFF, 2}));
  link.pushImage(std::vector<std::uint32_t>{7, 8, 9, 10});  // the word beyond the image is dropped
  ASSERT_TRUE(link.push({2, 0, 0xFF, 4}));
  ASSERT_TRUE(link.push({2, 8, 0xFF00, 5}));
  EXPECT_TRUE(link.take());
  EXPECT_EQ(wordsOf(link.image()), (std::vector<std::uint32_t>{7, 8, 0x504}));
  EXPECT_FALSE(link.take());

  // Changes only: in the order they were made.
  for (std::int32_t v = 1; v <= 100; ++v)
    ASSERT_TRUE(link.push({1, 0, 0xFFFF, v}));
  EXPECT_TRUE(link.take());
  EXPECT_EQ(link.image().word(1), 100U);
}

TEST(LinkWordsOrder, AFullRingRefusesTheChangeUntilTheLinkTakes) {
  LinkWords link(WordImage::inMemory(WordImage::Form::littleEndian, 1));
  std::size_t queued = 0;
  while (link.push({0, 0, 0xFFFFFFFF, static_cast<std::int32_t>(queued + 1)}))
    ++queued;
  EXPECT_EQ(queued, LinkWords::kRingCapacity);
  // What the producer does then: every word at once, which the records before it cannot overwrite.
  link.pushImage(std::vector<std::uint32_t>{0xABCD});
  EXPECT_TRUE(link.take());
  EXPECT_EQ(link.image().word(0), 0xABCDU);
  EXPECT_TRUE(link.push({0, 0, 0xFF, 1}));
  link.take();
  EXPECT_EQ(link.image().word(0), 0xAB01U);
}

// The running link: the main thread makes changes (falling back to the whole
// image when the ring is full), the link's thread takes them while it runs.
// What the link holds at the end is what the main thread made, and every
// word the link saw on the way was one the main thread had made.
TEST(LinkWordsThreads, TheLinkEndsWithTheMainThreadsWords) {
  constexpr std::int32_t kWords = 8;
  LinkWords link(WordImage::inMemory(WordImage::Form::parameterMessage, kWords));
  std::vector<std::uint32_t> words(kWords, 0);
  std::atomic<bool> done{false};
  std::atomic<bool> backwards{false};
  std::thread consumer([&] {
    link.adoptConsumer();
    std::vector<std::uint32_t> seen(kWords, 0);
    const auto check = [&] {
      // Each word only ever grows on the producer's side.
      for (std::int32_t w = 0; w < kWords; ++w) {
        const std::uint32_t now = link.image().word(w);
        if (now < seen[static_cast<std::size_t>(w)]) backwards = true;
        seen[static_cast<std::size_t>(w)] = now;
      }
    };
    while (!done.load()) {
      link.take();
      check();
    }
    link.take();
    check();
  });
  for (std::int32_t i = 1; i <= 200000; ++i) {
    const CoreParameterChange change{i % kWords, 0, 0xFFFFFFFF, i};
    words[static_cast<std::size_t>(change.word)] = static_cast<std::uint32_t>(i);
    if (!link.push(change)) link.pushImage(words);
  }
  done = true;
  consumer.join();
  EXPECT_FALSE(backwards.load());
  EXPECT_EQ(wordsOf(link.image()), words);
}
