// The GStreamer player on its own: files that open and files that do not,
// the position and the end of a short file in fakesink, pausing, and the
// volume's range.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "MediaPlayer.h"
#include "WavFixture.h"
#include "zelktest/scratch_folder.h"

namespace {

using audioplayer::MediaPlayer;

TEST(GstMediaPlayer, OpensAudioFilesOnlyAndPlaysToTheEnd) {
  zelktest::ScratchFolder folder("gst-player");
  audiotest::writeWav(folder.path() / "short.wav", 0.6);
  std::ofstream(folder.path() / "notes.txt") << "not audio";
  std::atomic<int> changes{0};
  auto player = audioplayer::makeGstMediaPlayer([&](double, bool) { ++changes; });
  ASSERT_TRUE(player);
  EXPECT_FALSE(player->open((folder.path() / "notes.txt").string()));
  EXPECT_FALSE(player->open((folder.path() / "missing.wav").string()));
  ASSERT_TRUE(player->open((folder.path() / "short.wav").string()));
  EXPECT_FALSE(player->togglePause()) << "stopped: nothing";
  EXPECT_EQ(player->position(), 0);
  player->playFromStart();
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_TRUE(player->togglePause());
  const std::int32_t paused = player->position();
  EXPECT_GT(paused, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(player->position(), paused);
  EXPECT_FALSE(player->togglePause()) << "resumed";
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ended = player->reachedEnd();
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(player->position(), 0) << "rewound";

  const int before = changes;
  player->setVolume(1.5);
  EXPECT_DOUBLE_EQ(player->volume(), 1.0) << "refused";
  player->setVolume(0.25);
  EXPECT_DOUBLE_EQ(player->volume(), 0.25);
  player->setMute(true);
  EXPECT_TRUE(player->isMuted());
  EXPECT_GT(changes.load(), before);
}

}  // namespace
