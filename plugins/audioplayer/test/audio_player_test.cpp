// The audio player's status rules over the real Status with a scripted
// player, the position timer ticked by hand and drives mapped to folders of
// the test's own; and the same rules with the GStreamer player playing a
// generated WAV file into fakesink.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "AudioPlayerImpl.h"
#include "WavFixture.h"
#include "events/Events.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelktest/manual_events.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/reset_hooks.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"

namespace {

namespace fs = std::filesystem;
using audioplayer::AudioPlayerImpl;
using audioplayer::MediaPlayer;

// A player whose files are those ending in ".wav"; its position and end are the test's.
class ScriptedPlayer final : public MediaPlayer {
 public:
  // The path is recorded even when the open fails, so a test can see what was asked for. The
  // length check keeps the subtraction from wrapping on short paths.
  bool open(const std::string& path) override {
    opened = path;
    state = State::stopped;
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0 && fs::exists(path);
  }
  void playFromStart() override {
    state = State::playing;
    at = 0;
  }
  void stop() override {
    state = State::stopped;
    at = 0;
  }
  bool togglePause() override {
    // The comma operator first stores the paused state and then returns true.
    if (state == State::playing) return state = State::paused, true;
    if (state == State::paused) state = State::playing;
    return false;
  }
  bool reachedEnd() override {
    // The end is reported once: the flag is cleared on reading, as a message taken from a real bus
    // would be gone.
    const bool end = ended;
    ended = false;
    if (end) stop();
    return end;
  }
  std::int32_t position() override { return at; }
  void setVolume(double value) override {
    // A level out of range leaves the old one in place, which lets a test see the refusal.
    if (value >= 0.0 && value <= 1.0) level = value;
  }
  void setMute(bool value) override { muted = value; }
  double volume() override { return level; }
  bool isMuted() override { return muted; }

  enum class State { stopped, playing, paused } state = State::stopped;
  std::string opened;
  std::int32_t at = 0;
  bool ended = false;
  // Neither start value is one the audio player sets at its start, so a test that finds 1.0 and
  // not muted knows that both were really written.
  double level = -1.0;
  bool muted = true;
};

// Runs the real status plug-in in a test host with timers moved by hand. A test first writes its
// demo files with demoOn and then makes the player with scripted or make, because the constructor
// of AudioPlayerImpl already looks for the demo. From there it sets attributes as a user would and
// reads the outcome from other attributes and from the player.
class AudioPlayerTest : public testing::Test {
 protected:
  AudioPlayerTest() {
    for (const char* drive : {"d", "e", "f"}) {
      fs::create_directories(drives_.path() / drive);
      // Points the drive letter, in upper case, at a folder of this test, for example ZELK_DRIVE_E
      // at the folder "e". All three are mapped, so no test depends on drives of the machine.
      zelktest::setEnvironmentForTest(std::string("ZELK_DRIVE_") + char(std::toupper(drive[0])),
                                      (drives_.path() / drive).c_str());
    }
    host_.product = L"Ke1k";
    host_.mainDirectory = program_.mainDirectory();
    host_.add(events_);
    // Created directly and handed to the player by make, since the plug-in class that normally
    // finds or creates the timer is not part of these tests.
    timer_ = events_.events().timerEvents().create("position", 1000);
    EXPECT_EQ(host_.startTestPlugins(), (std::vector<std::wstring>{L"Xml", L"Status"}));
  }
  ~AudioPlayerTest() override {
    // The player goes first because it holds pointers to attributes of the status and a reference
    // to the timer, both of which must outlive it.
    player_.reset();
    host_.releaseAll();
  }
  status::Category& category() { return status::findStatus(host_)->categories().find("AudioPlayer"); }
  zelk::Attribute& attribute(const char* parameter, const char* name) {
    return category().parameters().find(parameter).getAttributes().find(name);
  }
  std::int32_t number(const char* parameter, const char* name) { return attribute(parameter, name).getValueAsLong(); }
  std::wstring text(const char* parameter, const char* name) { return attribute(parameter, name).getValueAsString(); }
  void make(std::unique_ptr<MediaPlayer> player) {
    player_ = std::make_unique<AudioPlayerImpl>(category(), *timer_, std::move(player),
                                                [](const std::string& path) { return fs::exists(path); });
  }
  // The reference stays usable after the move, since only the ownership passes on; it is valid
  // until player_ is replaced or reset.
  ScriptedPlayer& scripted() {
    auto player = std::make_unique<ScriptedPlayer>();
    ScriptedPlayer& reference = *player;
    make(std::move(player));
    return reference;
  }
  void demoOn(const char* drive, double seconds = 1.0) {
    audiotest::writeWav(drives_.path() / drive / "Demo.wav", seconds);
  }

  zelktest::ScratchFolder drives_{"audioplayer-drives"};
  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  zelktest::ManualEvents events_;
  // Not owned here: the timer belongs to events_.
  events::TimerEvent* timer_ = nullptr;
  std::unique_ptr<AudioPlayerImpl> player_;
};

// No attribute is set here: all that is checked comes from constructing the player.
TEST_F(AudioPlayerTest, StartOpensTheDemoOfDriveEAndSetsTheSession) {
  demoOn("e");
  ScriptedPlayer& player = scripted();
  EXPECT_EQ(text("FileControl", "Filename"), L"e:\\Demo.wav");
  EXPECT_EQ(number("Status", "Filestatus"), 1);
  EXPECT_EQ(text("Status", "FilestatusDesc"), L"Valid");
  EXPECT_EQ(player.level, 1.0);
  EXPECT_FALSE(player.muted);
}

// With no demo on any drive nothing is opened. The command then keeps its 1, whereas a Play that
// is carried out goes back to 0.
TEST_F(AudioPlayerTest, WithoutAFilePlayDoesNothingAndStaysSet) {
  scripted();
  EXPECT_EQ(number("Status", "Filestatus"), 0);
  EXPECT_EQ(text("Status", "FilestatusDesc"), L"") << "left as it was";
  attribute("PlayControl", "Play").setValue(1);
  EXPECT_EQ(number("PlayControl", "Play"), 1);
  EXPECT_EQ(number("Status", "Playstatus"), 0);
}

// Follows "Playstatus" through its three values: 2 playing, 1 paused, 0 stopped.
TEST_F(AudioPlayerTest, PlayPauseContinueAndTheEndOfTheFile) {
  demoOn("e");
  ScriptedPlayer& player = scripted();
  attribute("PlayControl", "Play").setValue(1);
  EXPECT_EQ(number("PlayControl", "Play"), 0);
  EXPECT_EQ(number("Status", "Playstatus"), 2);
  EXPECT_EQ(text("Status", "PlaystatusDesc"), L"Playing");
  player.at = 400;
  // The player's own position does not reach the attribute until the timer fires; one full period
  // of 1000 ms brings one tick.
  events_.advance(1000);
  EXPECT_EQ(number("FileControl", "Position"), 400);

  attribute("PlayControl", "PauseContinue").setValue(1);
  EXPECT_EQ(number("Status", "Playstatus"), 1);
  EXPECT_EQ(text("Status", "PlaystatusDesc"), L"Paused");
  EXPECT_EQ(number("PlayControl", "PauseContinue"), 0);
  player.at = 500;
  // The player is at 500 by now, so a tick that still came through would show up as 500 instead of
  // 400.
  events_.advance(1000);
  EXPECT_EQ(number("FileControl", "Position"), 400) << "the timer is off while paused";
  attribute("PlayControl", "PauseContinue").setValue(1);
  EXPECT_EQ(number("Status", "Playstatus"), 2);
  EXPECT_EQ(number("PlayControl", "PauseContinue"), 0);

  // The end is noticed on the next tick only. That tick finds the player rewound, so "Position"
  // goes from 400 to 0 along with the status.
  player.ended = true;
  events_.advance(1000);
  EXPECT_EQ(number("Status", "Playstatus"), 0);
  EXPECT_EQ(text("Status", "PlaystatusDesc"), L"Stopped");
  EXPECT_EQ(number("FileControl", "Position"), 0);
}

// A command that has no effect in the present state is still acknowledged by going back to 0.
TEST_F(AudioPlayerTest, PauseContinueWhileStoppedIsIgnoredAndStopRewinds) {
  demoOn("e");
  ScriptedPlayer& player = scripted();
  attribute("PlayControl", "PauseContinue").setValue(1);
  EXPECT_EQ(number("Status", "Playstatus"), 0);
  EXPECT_EQ(number("PlayControl", "PauseContinue"), 0);
  EXPECT_EQ(player.state, ScriptedPlayer::State::stopped);
  attribute("PlayControl", "Play").setValue(1);
  player.at = 700;
  attribute("PlayControl", "Stop").setValue(1);
  EXPECT_EQ(number("PlayControl", "Stop"), 0);
  EXPECT_EQ(number("Status", "Playstatus"), 0);
  EXPECT_EQ(number("FileControl", "Position"), 0);
  attribute("PlayControl", "Play").setValue(1);
  // The call made before a hibernation has the same outcome as the "Stop" command, without any
  // attribute being set from outside.
  player_->stopPlayback();
  EXPECT_EQ(player.state, ScriptedPlayer::State::stopped);
  EXPECT_EQ(number("Status", "Playstatus"), 0);
}

// "Volume" is a whole percentage and the player's level a fraction, so 37 becomes 0.37. A value of
// 150 becomes 1.5, which the player refuses, leaving 0.37.
TEST_F(AudioPlayerTest, VolumeAndMuteReachThePlayerAndOutsideChangesComeBack) {
  ScriptedPlayer& player = scripted();
  attribute("AudioControl", "Volume").setValue(37);
  EXPECT_DOUBLE_EQ(player.level, 0.37);
  attribute("AudioControl", "Volume").setValue(150);
  EXPECT_DOUBLE_EQ(player.level, 0.37) << "refused";
  attribute("AudioControl", "Mute").setValue(1);
  EXPECT_TRUE(player.muted);
  // Only 1 mutes; 2 takes the mute off again.
  attribute("AudioControl", "Mute").setValue(2);
  EXPECT_FALSE(player.muted);
  // Called on another thread, as the sound server would. The callback sets the attributes
  // asynchronously, so the main thread has to pump its messages before the values arrive. The
  // level 0.375 is 37.5 percent and is cut to 37.
  std::thread([&] { AudioPlayerImpl::outsideChangeTo(category())(0.375, true); }).join();
  ASSERT_TRUE(zelktest::pumpUntil([&] { return number("AudioControl", "Mute") == 1; }));
  EXPECT_EQ(number("AudioControl", "Volume"), 37);
  // The outside mute also passes through the attribute to the player, which was not muted before.
  EXPECT_TRUE(player.muted);
}

// The drives are tried in the order F, E, D. F has no file, so E wins although D has one as well.
TEST_F(AudioPlayerTest, PlayDemoTakesTheFirstDriveOfFED) {
  demoOn("d");
  demoOn("e");
  ScriptedPlayer& player = scripted();
  attribute("PlayDemo", "Value").setValue(2);
  EXPECT_EQ(number("PlayDemo", "Value"), 2) << "only 1 asks";
  attribute("PlayDemo", "Value").setValue(1);
  EXPECT_EQ(number("PlayDemo", "Value"), 0);
  EXPECT_EQ(player.opened, (drives_.path() / "e" / "Demo.wav").string());
  EXPECT_EQ(number("Status", "Playstatus"), 2);
  EXPECT_EQ(text("FileControl", "Filename"), L"e:\\Demo.wav") << "the file name stays";
}

TEST_F(AudioPlayerTest, AFileThatDoesNotPlayIsNotValid) {
  demoOn("e");
  scripted();
  // The file exists, so it is the player's refusal that makes it not valid and not a missing path.
  // Playback is running when the name changes, and the last check shows that it has ended.
  std::ofstream(drives_.path() / "e" / "notes.txt") << "text";
  attribute("PlayControl", "Play").setValue(1);
  attribute("FileControl", "Filename").setValue(std::wstring(L"e:\\notes.txt"));
  EXPECT_EQ(number("Status", "Filestatus"), 0);
  EXPECT_EQ(text("Status", "FilestatusDesc"), L"Not valid");
  EXPECT_EQ(number("Status", "Playstatus"), 0);
}

// The GStreamer player into fakesink (ZELK_AUDIO_SINK of the test).
TEST_F(AudioPlayerTest, TheDemoPlaysThroughGStreamerToItsEnd) {
  demoOn("e", 1.0);
  auto made = audioplayer::makeGstMediaPlayer(AudioPlayerImpl::outsideChangeTo(category()));
  ASSERT_TRUE(made) << "GStreamer could not be set up";
  // Taken before the pointer is moved away; the player itself stays where it is and is owned by
  // the fixture from then on.
  MediaPlayer& media = *made;
  make(std::move(made));
  attribute("PlayDemo", "Value").setValue(1);
  EXPECT_EQ(number("Status", "Playstatus"), 2);
  // The position timer's ticks, until the pipeline (started when the machine
  // gets to it) has moved, then until it has played to the end.
  const auto tickUntil = [&](const std::function<bool()>& done) {
    // The pipeline plays in real time but the position timer stands still unless moved, so each
    // round of the wait gives it one tick. Without the ticks nobody would read the bus and the end
    // would go unnoticed.
    return zelktest::pumpUntil(
        [&] {
          events_.advance(1000);
          return done();
        },
        std::chrono::seconds(30));
  };
  // Waiting for movement first shows that the file really played; the second wait then ends only
  // when the status leaves 2. The demo lasts one second, and the long limit is there for a slow
  // machine.
  EXPECT_TRUE(tickUntil([&] { return number("FileControl", "Position") > 0; }));
  EXPECT_EQ(number("Status", "Playstatus"), 2);
  EXPECT_TRUE(tickUntil([&] { return number("Status", "Playstatus") == 0; }));
  EXPECT_EQ(number("FileControl", "Position"), 0);

  // The change travels all the way round: the player's notification posts 37 to "Volume", and that
  // attribute's change sets the player to 0.37. The thread can be joined before pumping because
  // the callback does not wait for the main thread.
  std::thread([&] { media.setVolume(0.375); }).join();  // the sound server's mixer
  ASSERT_TRUE(zelktest::pumpUntil([&] { return number("AudioControl", "Volume") == 37; }));
  EXPECT_NEAR(media.volume(), 0.37, 1e-6) << "set back to the whole percentage";
}

}  // namespace
