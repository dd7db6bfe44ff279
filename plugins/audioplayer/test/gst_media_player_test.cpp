// The GStreamer player on its own: files that open and files that do not,
// the position and the end of a short file in fakesink, pausing, and the
// volume's range; and the leak checker over a process that played a file.

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "MediaPlayer.h"
#include "WavFixture.h"
#include "zelktest/message_pump.h"
#include "zelktest/reset_hooks.h"
#include "zelktest/scratch_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZELK_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELK_LEAK_CHECKER 1
#endif
#endif

namespace {

using audioplayer::MediaPlayer;

// How long a short file may take to start and to play to its end on a
// loaded machine (it plays in real time).
constexpr std::chrono::seconds kPlayWait{30};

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
  // The pipeline plays when the machine gets to it.
  EXPECT_TRUE(zelktest::pumpUntil([&] { return player->position() > 0; }, kPlayWait));
  EXPECT_TRUE(player->togglePause());
  const std::int32_t paused = player->position();
  EXPECT_GT(paused, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(player->position(), paused);
  EXPECT_FALSE(player->togglePause()) << "resumed";
  EXPECT_TRUE(zelktest::pumpUntil([&] { return player->reachedEnd(); }, kPlayWait));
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

// The program's GStreamer loads only the plug-in set the tests are written
// for (GST_PLUGIN_LOADING_WHITELIST of its environment): with the larger
// registry of a machine that has more of Debian's plug-ins, glib drops a
// block of its own on purpose, which the leak checker reports. The narrowing
// hides no leak of ours: in a process that has played a file, a block of
// GLib's allocator that our code forgets is reported, and is the only leak.
TEST(GstMediaPlayer, ALeakOfOursBesideThePlayerIsTheOneReported) {
#if !defined(ZELK_LEAK_CHECKER)
  GTEST_SKIP() << "this build has no leak checker";
#else
  constexpr std::size_t kPlanted = 4321;
  // The child is the program started anew for this test alone, not a fork
  // of a process with GStreamer's threads, and it checks for leaks.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  zelktest::addResetHook([style] { GTEST_FLAG_SET(death_test_style, style); });
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* options = std::getenv("ASAN_OPTIONS");
  zelktest::setEnvironmentForTest("ASAN_OPTIONS",
                                  (std::string(options != nullptr ? options : "") + ":detect_leaks=1").c_str());
  const auto failed = [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; };
  EXPECT_EXIT(
      {
        std::filesystem::path scratch;
        {
          zelktest::ScratchFolder folder("gst-leak");
          scratch = folder.path();
          audiotest::writeWav(folder.path() / "short.wav", 0.2);
          auto player = audioplayer::makeGstMediaPlayer({});
          if (player && player->open((folder.path() / "short.wav").string())) {
            player->playFromStart();
            zelktest::pumpUntil([&] { return player->reachedEnd(); }, kPlayWait);
          }
        }
        // Forgotten on a thread of its own, whose stack holds no copy of
        // the address when the checker looks.
        std::thread([] { std::memset(g_malloc(kPlanted), 1, kPlanted); }).join();
        std::exit(0);
      },
      failed,
      "Direct leak of " + std::to_string(kPlanted) + " byte\\(s\\) in 1 object.*SUMMARY: AddressSanitizer: " +
          std::to_string(kPlanted) + " byte\\(s\\) leaked in 1 allocation");
#endif
}

}  // namespace
