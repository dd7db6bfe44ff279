// Gain compensation on the real Status and Mixer plug-ins with a small mixer
// of the test's own: mono input "1", stereo input "2" and bus "1 Bus". A table
// of moves and the trim and direct-output gain they leave; the start's
// failure on an incomplete channel; a stop that lets the channels go.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "status/Status.h"
#include "zelk/Exception.h"
#include "zelktest/program_folder.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace {

// Repeats the constant of InputChannel.cpp, which is local to that file; the two must change
// together.
constexpr std::int32_t kSystemChange = 100;

// Starts the real plug-ins for each test. Channels a test adds come after VAZI's first start, so
// it has to be stopped and started again to watch them.
class VaziTest : public testing::Test {
 public:
  void SetUp() override {
    // Written before the plug-ins start, because VAZI's start looks up these three attributes and
    // throws if one is missing.
    zelktest::writeStatusTable(program_.path(), {{"Settings", "VAZI", "On/Off", "Long", {"0"}},
                                                 {"Settings", "VAZI", "Mode Selection", "Long", {"1"}},
                                                 {"Snapshot", "Snapshot Being Recalled", "Value", "Long", {"0"}}});
    host_.mainDirectory = program_.mainDirectory();
    // Checks the order as well as the set: Mixer and Status must come ahead of VAZI, which depends
    // on both.
    ASSERT_EQ(host_.startTestPlugins(), (std::vector<std::wstring>{L"Mixer", L"Xml", L"Status", L"VAZI"}));
    mixer_ = mixer::findMixer(host_);
    vazi_ = host_.getPlugin(L"VAZI");
    ASSERT_NE(vazi_, nullptr);
  }
  // Runs before the members are destroyed, so the plug-ins are released while the host and the
  // program folder still exist.
  ~VaziTest() override { host_.releaseAll(); }

  // An input channel as the mixer descriptions make one, with the
  // parameters compensation reads and writes.
  mixer::Channel& input(const std::string& name, std::int32_t width, bool withDirectOut = true) {
    mixer::Channel& channel = mixer_->channels().add(name);
    channel.getAttributes().add("Type", std::wstring(L"Input"));
    channel.getAttributes().add("Width", width);
    mixer::Function& stage = channel.functions().add("Input");
    stage.parameters().add("Mic Gain").getAttributes().add("AudioValue", 20.0);
    stage.parameters().add("Corvel Gain").getAttributes().add("AudioValue", 0.0);
    stage.parameters().add("Pad").getAttributes().add("AudioValue", std::int32_t{0});
    stage.parameters().add("Trim").getAttributes().add("AudioValue", 0.0);
    // Without this function InputChannel's constructor throws at its last lookup, which the
    // failing-start test uses.
    if (withDirectOut)
      channel.functions().add("Direct Out").parameters().add("Gain").getAttributes().add("AudioValue", 0.0);
    return channel;
  }

  // The usual mixer, with VAZI started again on it (a start takes the
  // channels it finds).
  void restartOnMixer() {
    input("1", 1);
    input("2", 2);
    // The bus gets a type and nothing else. Building an InputChannel on it would throw, so a start
    // that succeeds also shows that buses are passed over.
    mixer_->channels().add("1 Bus").getAttributes().add("Type", std::wstring(L"Bus"));
    vazi_->stop();
    ASSERT_TRUE(vazi_->start(host_));
  }

  zelk::Attribute& vazi(const char* name) {
    return status::findStatus(host_)
        ->categories()
        .find("Settings")
        .parameters()
        .find("VAZI")
        .getAttributes()
        .find(name);
  }
  zelk::Attribute& recalling() {
    return status::findStatus(host_)
        ->categories()
        .find("Snapshot")
        .parameters()
        .find("Snapshot Being Recalled")
        .getAttributes()
        .find("Value");
  }
  zelk::Attribute& value(const std::string& channel, const char* function, const char* parameter) {
    return mixer_->channels()
        .find(channel)
        .functions()
        .find(function)
        .parameters()
        .find(parameter)
        .getAttributes()
        .find("AudioValue");
  }
  // These shortcuts default to "1", the mono input that most moves act on.
  zelk::Attribute& mic(const std::string& channel = "1") { return value(channel, "Input", "Mic Gain"); }
  zelk::Attribute& trim(const std::string& channel = "1") { return value(channel, "Input", "Trim"); }
  zelk::Attribute& directOut(const std::string& channel = "1") { return value(channel, "Direct Out", "Gain"); }

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  mixer::Mixer* mixer_ = nullptr;
  zelk::Plugin* vazi_ = nullptr;
};

// One row of the table: the test writes the mode and the two starting values, calls act, then
// compares both parameters with the After values.
struct Move {
  const char* what;
  std::int32_t mode;
  double trimBefore;
  double directOutBefore;
  std::function<void(VaziTest&)> act;
  double trimAfter;
  double directOutAfter;
};

TEST_F(VaziTest, EachMoveLeavesTheCompensatingParameterWhereTheTableSays) {
  restartOnMixer();
  // Each row begins with mic gain 20, corvel gain 0 and the pad off, so the expected values count
  // from there. For example, mic gain 5 is a step of -15, and a trim of 10 would reach 25 but
  // stops at 18.
  const std::vector<Move> moves = {
      {"mode 0: mic gain 20 to 30 lowers the trim by 10", 0, 0, 0, [](VaziTest& t) { t.mic().setValue(30.0); }, -10, 0},
      {"a pad switched on raises the trim by 20", 0, -10, 0,
       [](VaziTest& t) { t.value("1", "Input", "Pad").setValue(std::int32_t{1}); }, 10, 0},
      {"a pad switched off lowers it by 20", 0, 0, 0,
       [](VaziTest& t) {
         // The system context keeps this first switch uncompensated. Only the switch off counts:
         // its step is 0 - 0 + 20 = 20, so the trim goes from 0 to -20.
         t.value("1", "Input", "Pad").setValue(std::int32_t{1}, kSystemChange);
         t.value("1", "Input", "Pad").setValue(std::int32_t{0});
       },
       -20, 0},
      {"the trim stops at 18", 0, 10, 0, [](VaziTest& t) { t.mic().setValue(5.0); }, 18, 0},
      {"the trim stops at -36", 0, -30, 0, [](VaziTest& t) { t.mic().setValue(40.0); }, -36, 0},
      {"a corvel gain step is compensated as well", 0, 0, 0,
       [](VaziTest& t) { t.value("1", "Input", "Corvel Gain").setValue(-6.0); }, 6, 0},
      {"mode 1 moves the direct-output gain and stops it at -90", 1, 0, -85,
       [](VaziTest& t) { t.mic().setValue(30.0); }, 0, -90},
      {"mode 1 stops the direct-output gain at 10", 1, 0, 5, [](VaziTest& t) { t.mic().setValue(10.0); }, 0, 10},
      {"a stereo input is not compensated", 0, 0, 0, [](VaziTest& t) { t.mic("2").setValue(30.0); }, 0, 0},
      {"an input made stereo after the start is not compensated", 0, 0, 0,
       [](VaziTest& t) {
         // The width is followed while VAZI runs, so the sink stays subscribed but the mic move is
         // ignored.
         t.mixer_->channels().find("1").getAttributes().find("Width").setValue(std::int32_t{2});
         t.mic().setValue(30.0);
       },
       0, 0},
      {"a change with context 100 is not compensated; the next is measured from it", 0, 0, 0,
       [](VaziTest& t) {
         // The move to 30 is remembered but not answered, so the move to 35 is a step of 5.
         // Measured from 20 it would be 15 and leave the trim at -15.
         t.mic().setValue(30.0, kSystemChange);
         t.mic().setValue(35.0);
       },
       -5, 0},
      {"a change with another long context is compensated", 0, 0, 0,
       [](VaziTest& t) { t.mic().setValue(30.0, std::int32_t{101}); }, -10, 0},
      {"nothing moves while a snapshot is recalled", 0, 0, 0,
       [](VaziTest& t) {
         t.recalling().setValue(std::int32_t{1});
         t.mic().setValue(30.0);
       },
       0, 0},
      {"a recall flag set with a long context is not taken", 0, 0, 0,
       [](VaziTest& t) {
         // The second argument is the context. Its being a long is what makes InputChannel ignore
         // the flag, whatever the number, so the mic move is still compensated.
         t.recalling().setValue(std::int32_t{1}, std::int32_t{0});
         t.mic().setValue(30.0);
       },
       -10, 0},
      {"mode 2 does nothing", 2, 0, 0, [](VaziTest& t) { t.mic().setValue(30.0); }, 0, 0},
      {"mode -1 does nothing", -1, 0, 0, [](VaziTest& t) { t.mic().setValue(30.0); }, 0, 0},
      {"switched off, nothing moves", 0, 0, 0,
       [](VaziTest& t) {
         t.vazi("On/Off").setValue(std::int32_t{0});
         t.mic().setValue(30.0);
       },
       0, 0},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    // Back to the starting point without compensation.
    vazi("On/Off").setValue(std::int32_t{0});
    // Written without a long context, since InputChannel would otherwise not take it and the 1 of
    // an earlier row would stay in force.
    recalling().setValue(std::int32_t{0});
    mixer_->channels().find("1").getAttributes().find("Width").setValue(std::int32_t{1});
    for (const char* channel : {"1", "2"}) {
      // Even while switched off, InputChannel remembers this gain, so the row's own move is
      // measured from 20 and not from where the last row ended.
      mic(channel).setValue(20.0);
      value(channel, "Input", "Corvel Gain").setValue(0.0);
      value(channel, "Input", "Pad").setValue(std::int32_t{0});
      trim(channel).setValue(0.0);
      directOut(channel).setValue(0.0);
    }
    // Set after the gains are back in place; neither write is watched by VAZI.
    trim().setValue(move.trimBefore);
    directOut().setValue(move.directOutBefore);
    vazi("Mode Selection").setValue(move.mode);
    // Switched on last, so that none of the writes above is compensated and act makes the first
    // move that counts.
    vazi("On/Off").setValue(std::int32_t{1});
    move.act(*this);
    EXPECT_DOUBLE_EQ(trim().getValueAsDouble(), move.trimAfter);
    EXPECT_DOUBLE_EQ(directOut().getValueAsDouble(), move.directOutAfter);
    // Input "2" is stereo, so its trim must stay at 0 in each row, even in the one that moves its
    // own mic gain.
    EXPECT_DOUBLE_EQ(trim("2").getValueAsDouble(), 0.0) << "the other input stays";
  }
}

TEST_F(VaziTest, ItStartsSwitchedOffInMode1AndMovesNothing) {
  restartOnMixer();
  // Moves nothing while switched off, yet 30 becomes the remembered gain that the last expectation
  // depends on.
  mic().setValue(30.0);
  EXPECT_DOUBLE_EQ(trim().getValueAsDouble(), 0.0);
  EXPECT_DOUBLE_EQ(directOut().getValueAsDouble(), 0.0);
  vazi("On/Off").setValue(std::int32_t{1});
  mic().setValue(26.0);
  // From 30 to 26 is a step of -4, which raises the direct output by 4. Measured from the original
  // 20, the step would be 6 and the result -6.
  EXPECT_DOUBLE_EQ(directOut().getValueAsDouble(), 4.0) << "mode 1, measured from the uncompensated 30";
}

// The constructor does all its lookups before it subscribes, so the throw leaves no sink on the
// mic gain.
TEST_F(VaziTest, AChannelMissingAParameterFailsTheStartWithoutWatchingAnything) {
  input("1", 1, false);
  vazi_->stop();
  EXPECT_THROW(vazi_->start(host_), zelk::NotFoundException);
  // On and in mode 0, a sink left behind would show itself by moving the trim to -10.
  vazi("On/Off").setValue(std::int32_t{1});
  vazi("Mode Selection").setValue(std::int32_t{0});
  mic().setValue(30.0);
  EXPECT_DOUBLE_EQ(trim().getValueAsDouble(), 0.0);
}

TEST_F(VaziTest, AStopLetsTheChannelsGoAndLaterChannelsAreNotWatched) {
  restartOnMixer();
  // Complete and mono, so it would be compensated if it were watched; a start walks the mixer's
  // channels just once.
  input("3", 1);
  vazi("On/Off").setValue(std::int32_t{1});
  vazi("Mode Selection").setValue(std::int32_t{0});
  mic("3").setValue(30.0);
  EXPECT_DOUBLE_EQ(trim("3").getValueAsDouble(), 0.0) << "added after the start";
  // Destroys the InputChannel objects, whose destructors unsubscribe. The switch stays on and the
  // mode 0, so a remaining sink would lower the trim of "1" to -10.
  vazi_->stop();
  mic().setValue(30.0);
  EXPECT_DOUBLE_EQ(trim().getValueAsDouble(), 0.0);
}

}  // namespace
