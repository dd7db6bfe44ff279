// The serial link's work without its thread: the receive parser, the
// wellness request, and the link against a simulated rack on a socket pair
// (readdressing, routing of the blocks to send, the send queue, wellness,
// silence, reopen and hibernation).

#include <fcntl.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Q47TestSupport.h"
#include "coredriver/CoreStatus.h"
#include "coredriverusb/Q47Link.h"
#include "coredriverusb/Q47Parser.h"
#include "q47/Q47Frame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using coredriverusb::Q47Link;
using coredriverusb::Q47Parser;

// The frame comes as a span, which owns nothing, so the bytes are copied before the call returns.
class FrameRecorder final : public coredriverusb::Q47SerialDataEventSink {
 public:
  void frameReceived(std::uint8_t address, std::span<const std::uint8_t> frame) override {
    addresses.push_back(address);
    frames.emplace_back(frame.begin(), frame.end());
  }
  std::vector<std::uint8_t> addresses;
  std::vector<Bytes> frames;
};

// Puts several pieces into one feed, so a case can show what the parser does at the seam between
// them.
Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The value of a byte tells its role: below 0x80 it is data, 0x80 to 0xBF an address, 0xC0 and up
// a checksum. That is how the parser finds the next frame again after garbage, and why an address
// byte in the middle starts a new one.
TEST(Q47Parser, FramesAreFoundCheckedAndReaddressed) {
  struct Case {
    const char* name;
    std::uint8_t ownAddress;
    Bytes wire;
    std::vector<Bytes> expected;
  };
  // The checksum is the complement of the sum from the command on, with the two top bits set: 0x78
  // + 0 + 0 gives 0xC7. The address is not in it, so it can be replaced without a new checksum.
  const Bytes wellnessAnswer = {0x80, 0x78, 0x00, 0x00, 0xC7};
  // In the case {0x80, 0xFF} no command byte was sent, yet the frame delivered holds a 0 in its
  // place; 0xFF is the complement of a sum of 0, and 0xC0 is not.
  const std::vector<Case> cases = {
      {"the wire address gives way to the port's; the checksum byte is unchanged", 5, wellnessAnswer,
       {{0x85, 0x78, 0x00, 0x00, 0xC7}}},
      {"address 63 on the wire too", 2, {0xBF, 0x01, 0x00, 0x18, 0xE6}, {{0x82, 0x01, 0x00, 0x18, 0xE6}}},
      {"a wrong checksum drops the frame silently", 0, {0x80, 0x78, 0x00, 0x00, 0xC8}, {}},
      {"data before the first address byte belongs to no frame", 0, joined({{0x01, 0x78, 0x05}, wellnessAnswer}),
       {wellnessAnswer}},
      {"a second checksum byte in a row delivers nothing again", 0, joined({wellnessAnswer, {0xC7, 0xC7}}),
       {wellnessAnswer}},
      {"an address byte restarts a frame under way", 0, joined({{0x80, 0x78, 0x01}, wellnessAnswer}), {wellnessAnswer}},
      {"frames back to back", 6, joined({wellnessAnswer, {0x83, 0x54, 0x13, 0xD8}}),
       {{0x86, 0x78, 0x00, 0x00, 0xC7}, {0x86, 0x54, 0x13, 0xD8}}},
      {"a checksum right after the address closes a frame with command 0", 1, {0x80, 0xFF}, {{0x81, 0x00, 0xFF}}},
      {"... and only when it is the complement of 0", 1, {0x80, 0xC0}, {}},
      {"a command without data", 0, {0x80, 0x7F, 0xC0}, {{0x80, 0x7F, 0xC0}}},
  };
  for (const Case& c : cases) {
    FrameRecorder recorder;
    Q47Parser parser(c.ownAddress, &recorder);
    parser.feed(c.wire);
    EXPECT_EQ(recorder.frames, c.expected) << c.name;
    for (std::uint8_t address : recorder.addresses) EXPECT_EQ(address, c.ownAddress) << c.name;
    // States are compared by address, as there is one object for each. After every case the parser
    // has to be waiting for an address again, whether the frame was delivered or dropped.
    EXPECT_EQ(&parser.state(), &coredriverusb::Q47SerialDataState::waitAddress()) << c.name;
  }
}

// The input comes in several feeds, so the parser has to keep its state between them. Once a frame
// exceeds kMaxData it is given up, and only the next address byte starts a new one.
TEST(Q47Parser, AFrameThatNeverEndsIsDroppedAndTheNextOneCounts) {
  FrameRecorder recorder;
  Q47Parser parser(0, &recorder);
  parser.feed(Bytes{0x80, 0x50});
  parser.feed(Bytes(Q47Parser::kMaxData + 10, 0x11));
  parser.feed(Bytes{0xC0});  // would close the long frame: ignored
  EXPECT_TRUE(recorder.frames.empty());
  parser.feed(Bytes{0x80, 0x78, 0x00, 0x00, 0xC7});
  EXPECT_EQ(recorder.frames, (std::vector<Bytes>{{0x80, 0x78, 0x00, 0x00, 0xC7}}));

  // The longest frame allowed still arrives whole.
  Bytes longest{0x80, 0x51};
  // Keeps the address and the command and fills up with kMaxData bytes of 1, so the data adds
  // exactly kMaxData to the checksum.
  longest.resize(2 + Q47Parser::kMaxData, 0x01);
  // The sum is cut to eight bits before it is complemented; the two top bits are then set to mark
  // the byte as a checksum.
  longest.push_back(static_cast<std::uint8_t>(~static_cast<std::uint8_t>(0x51 + Q47Parser::kMaxData) | 0xC0));
  parser.feed(longest);
  ASSERT_EQ(recorder.frames.size(), 2u);
  EXPECT_EQ(recorder.frames[1], longest);
}

// 0x45 keeps its low six bits, 0x05, and gives the address byte 0x85. In the slot request 0xC3
// becomes 0x83 and 0xD1 becomes 0x51; the sum 0x01 + 0x50 + 0x51 = 0xA2 makes the checksum 0xDD.
TEST(Q47Messages, WellnessRequestsAndTheByteRules) {
  const std::vector<std::pair<std::uint8_t, Bytes>> requests = {
      {0, {0x80, 0x01, 0x78, 0xC6}}, {2, {0x82, 0x01, 0x78, 0xC6}}, {6, {0x86, 0x01, 0x78, 0xC6}},
      {0x45, {0x85, 0x01, 0x78, 0xC6}}};
  for (const auto& [address, bytes] : requests) {
    EXPECT_EQ(q47::Q47ReqWellnessMessage(address).bytes(), bytes) << int(address);
  }
  // The address keeps its low six bits, a data byte its low seven.
  EXPECT_EQ(q47::Q47ReqSlotStatusMessage(0xC3, 0xD1).bytes(),
            (Bytes{0x83, 0x01, 0x50, 0x51, static_cast<std::uint8_t>(0xC0 | (~(0x01 + 0x50 + 0x51) & 0x3F))}));
}

// The link of EXT1 (address 5) with a rack that puts 0 on the wire.
class Q47LinkTest : public ::testing::Test {
 protected:
  explicit Q47LinkTest(std::int32_t address = 5) : settings_(q47test::portSettings(address)) {}

  // Active, the SPI link "Started", the port opened.
  void openLink() {
    // The port does not open by itself: activation, the start of the SPI link and reopen() are
    // separate calls, which here come from the test in place of the thread.
    link_.activate();
    link_.spiStarted();
    link_.reopen();
    ASSERT_TRUE(link_.portOpen());
    rack_ = source_.rack();
    // What the opening reported is cleared, so a test's journal begins with its own steps.
    outlets_.journal.clear();
  }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) link_.tick();
  }
  // What the rack got since the last look.
  std::vector<Bytes> rackFrames() {
    // Serving with 0 takes what has already arrived without waiting for more. It also makes the
    // rack answer a wellness request, and the link reads that answer on its next tick.
    rack_->serve(0);
    std::vector<Bytes> frames;
    // The swap empties the rack's list, so the next look shows only newer frames.
    frames.swap(rack_->received);
    return frames;
  }

  coredriverusb::PortSettings settings_;
  q47test::RackSource source_{0};
  q47test::RecordingOutlets outlets_;
  // Declared after the settings, source and outlets it is built from, so it is also destroyed
  // before them.
  Q47Link link_{settings_, source_, outlets_};
  std::shared_ptr<iorack::IoRackSimulator> rack_;
};

// One tick handles everything that has arrived. send() adds the address and the checksum,
// sendRaw() puts the bytes on the wire as they are. Each good frame sets the flag and the state;
// the one with 0xE7 in place of 0xE6 does neither.
TEST_F(Q47LinkTest, TheRacksFramesAreFiredUnderThePortsAddress) {
  openLink();
  rack_->send(Bytes{0x78, 0x00, 0x00});
  rack_->sendRaw(Bytes{0x80, 0x01, 0x00, 0x18, 0xE7});  // a wrong checksum
  rack_->send(Bytes{0x01, 0x00, 0x18});
  link_.tick();
  EXPECT_EQ(outlets_.frames, (std::vector<Bytes>{{0x85, 0x78, 0x00, 0x00, 0xC7}, {0x85, 0x01, 0x00, 0x18, 0xE6}}));
  EXPECT_EQ(outlets_.journal, (std::vector<std::string>{"flag 5=1", "state 5=2", "flag 5=1", "state 5=2"}));
  EXPECT_EQ(source_.serialNumbers, std::vector<std::wstring>{L"FT1C"});
}

// 0xBF carries address 63, which stands for every address. The block for address 0 is not sent,
// although this rack puts 0 on the wire: what counts is the address of the port. An empty block is
// dropped as well, and nothing stays queued.
TEST_F(Q47LinkTest, BlocksReachTheRackOnlyForItsAddressOrEveryAddress) {
  openLink();
  const Bytes forEvery = {0xBF, 0x00, 0xFF};
  const Bytes forThisPort = {0x85, 0x01, 0x01, 0xFD};
  const Bytes forAnother = {0x86, 0x01, 0x01, 0xFD};
  const Bytes forTheLocalRack = {0x80, 0x01, 0x01, 0xFD};
  for (const Bytes& block : {forEvery, forAnother, Bytes{}, forThisPort, forTheLocalRack}) link_.send(block);
  EXPECT_EQ(rackFrames(), (std::vector<Bytes>{forEvery, forThisPort}));
  EXPECT_EQ(link_.queued(), 0u);
}

// The fiftieth block empties the queue and is lost with the other 49, so the block after it is the
// first of a new queue.
TEST_F(Q47LinkTest, BlocksWaitWhileTheSpiLinkIsDownAndTheFiftiethDropsThemAll) {
  const Bytes block = {0x85, 0x01, 0x01, 0xFD};
  link_.send(block);
  EXPECT_EQ(link_.queued(), 0u) << "not active: discarded";

  link_.activate();
  for (int i = 0; i < 49; ++i) link_.send(block);
  EXPECT_EQ(link_.queued(), 49u);
  link_.send(block);
  EXPECT_EQ(link_.queued(), 0u);
  link_.send(block);
  EXPECT_EQ(link_.queued(), 1u);

  // Enabled with the port still closed: the queue empties, nothing is written.
  link_.spiStarted();
  link_.send(block);
  EXPECT_EQ(link_.queued(), 0u);
  link_.reopen();
  rack_ = source_.rack();
  EXPECT_TRUE(rackFrames().empty());
  link_.send(block);
  EXPECT_EQ(rackFrames(), std::vector<Bytes>{block});
}

// 51 quiet ticks pass without a request, and the next one sends it. The answer is read one tick
// later and sets the count back to 0.
TEST_F(Q47LinkTest, ASilentRackIsAskedForItsWellnessOnTheFiftySecondTickAndItsAnswerCounts) {
  openLink();
  ticks(51);
  EXPECT_TRUE(rackFrames().empty());
  link_.tick();
  EXPECT_EQ(rackFrames(), std::vector<Bytes>{Bytes({0x85, 0x01, 0x78, 0xC6})});
  EXPECT_EQ(rack_->wellnessRequests, 1u);

  link_.tick();  // the rack's answer
  EXPECT_EQ(outlets_.frames, std::vector<Bytes>{Bytes({0x85, 0x78, 0x00, 0x00, 0xC7})});
  EXPECT_EQ(link_.wellnessCount(), 0u);

  // Any byte restarts the count, also one that makes no frame.
  ticks(40);
  rack_->sendRaw(Bytes{0x33});
  link_.tick();
  ticks(51);
  EXPECT_TRUE(rackFrames().empty());
  link_.tick();
  EXPECT_EQ(rackFrames().size(), 1u);
  EXPECT_EQ(rack_->wellnessRequests, 2u);
}

// Sixty ticks are more than the 52 that lead to a request, so a count that ran in either state
// would show. The port can be opened without activation; it is the work of the ticks that needs
// it.
TEST_F(Q47LinkTest, NoTicksWorkBeforeActivationOrWhileTheSpiLinkIsDown) {
  link_.spiStarted();
  link_.reopen();
  rack_ = source_.rack();
  ticks(60);
  EXPECT_EQ(link_.wellnessCount(), 0u);
  link_.activate();
  link_.spiStopped();
  ticks(60);
  EXPECT_TRUE(rackFrames().empty());
  EXPECT_EQ(link_.silenceCount(), 0u);
}

// The rack is never served during these ticks, so the wellness requests stay unanswered and the
// silence lasts. Address 0 also gets state 3, while an external port only loses its flag. The
// silence count then starts again from 0.
TEST(Q47LinkSilence, MoreThanTwoHundredQuietTicksClearTheFlagAndFailTheLocalRack) {
  struct Case {
    std::int32_t address;
    std::vector<std::string> after201;
  };
  for (const Case& c : {Case{0, {"flag 0=0", "state 0=3"}}, Case{5, {"flag 5=0"}}}) {
    const coredriverusb::PortSettings settings = q47test::portSettings(c.address);
    q47test::RackSource source;
    q47test::RecordingOutlets outlets;
    Q47Link link(settings, source, outlets);
    link.activate();
    link.spiStarted();
    link.reopen();
    outlets.journal.clear();
    for (int i = 0; i < 200; ++i) link.tick();
    EXPECT_TRUE(outlets.journal.empty()) << c.address;
    link.tick();
    EXPECT_EQ(outlets.journal, c.after201) << c.address;
    EXPECT_EQ(link.silenceCount(), 0u);
    EXPECT_TRUE(link.portOpen()) << "the link goes on polling";
    // The rack talks again.
    source.rack()->send(Bytes{0x78, 0x00, 0x00});
    // The last entry is state 2 for both addresses, so the local rack leaves its failed state with
    // the first good frame.
    link.tick();
    EXPECT_EQ(outlets.journal.back(), "state " + std::to_string(c.address) + "=2");
  }
}

// Each reopen makes 20 attempts and logs one message for all of them. A pause lies between two
// attempts but not after the last, which gives 19; when the device is not found there is no pause
// at all.
TEST_F(Q47LinkTest, AChannelThatCannotBeHadIsTriedTwentyTimesAndReported) {
  struct Case {
    std::int32_t result;
    std::size_t pauses;
    std::wstring message;
  };
  const std::wstring identity = L"SN='FT1C' PID='6011' Merger port: 5";
  const std::vector<Case> cases = {
      {plat::ftdi::kDeviceNotFound, 0, L"Q47: USB Error, FTDI device not present, " + identity + L" Error code: 2\n"},
      {plat::ftdi::kDeviceNotOpened, 19, L"Q47: USB Error, FTDI device not opened, " + identity + L" Error code: 3\n"},
      {plat::ftdi::kInvalidHandle, 19,
       L"Q47: USB Error, FTDI device not opened, " + identity + L" Error code: Invalid Handle 1\n"},
  };
  link_.spiStarted();
  for (const Case& c : cases) {
    source_.result = c.result;
    source_.opens = 0;
    outlets_.pauses.clear();
    outlets_.errors.clear();
    outlets_.journal.clear();
    // Read before the reopen, which begins by reporting state 3 after an earlier failure and state
    // 1 otherwise. Only the first case therefore starts with state 1.
    const bool failedBefore = link_.errorReported();
    link_.reopen();
    EXPECT_EQ(source_.opens, 20) << c.result;
    EXPECT_EQ(outlets_.pauses, std::vector<std::chrono::milliseconds>(c.pauses, Q47Link::kOpenPause)) << c.result;
    EXPECT_EQ(outlets_.errors, std::vector<std::wstring>{c.message});
    // The reopen first reports what the last attempt gave.
    EXPECT_EQ(outlets_.journal, (std::vector<std::string>{"flag 5=0", failedBefore ? "state 5=3" : "state 5=1", "state 5=3"}));
    EXPECT_TRUE(link_.errorReported());
    EXPECT_FALSE(link_.portOpen());
  }
  // The next "Started" of the SPI link clears the failure; the channel is back.
  source_.result = plat::ftdi::kOk;
  link_.spiStarted();
  outlets_.journal.clear();
  link_.reopen();
  EXPECT_EQ(outlets_.journal, (std::vector<std::string>{"flag 5=0", "state 5=1", "state 5=2"}));
  EXPECT_FALSE(link_.errorReported());
}

// The stop comes in the pause after the first attempt, so there is no second one. Giving up
// because of a stop is not a failure: no message and no state 3.
TEST_F(Q47LinkTest, AStopDuringTheOpenAttemptsEndsThemWithoutAReport) {
  source_.result = plat::ftdi::kDeviceNotOpened;
  outlets_.stopAtPause = true;
  link_.spiStarted();
  link_.reopen();
  EXPECT_EQ(source_.opens, 1);
  EXPECT_TRUE(outlets_.errors.empty());
  EXPECT_EQ(outlets_.journal, (std::vector<std::string>{"flag 5=0", "state 5=1"}));
}

TEST_F(Q47LinkTest, AFailedWriteClosesThePortAndAsksForOneReopen) {
  openLink();
  source_.dropRack();
  // The test shares ownership of the rack, so its pointer has to go as well before the far end of
  // the connection closes and the write can fail.
  rack_.reset();
  const Bytes block = {0x85, 0x01, 0x01, 0xFD};
  link_.send(block);
  EXPECT_TRUE(link_.errorReported());
  EXPECT_FALSE(link_.portOpen());
  EXPECT_EQ(outlets_.reopenRequests, 1);
  // The block is dropped without a second request; otherwise each block sent before the reopen
  // would ask for another.
  link_.send(block);  // the port is closed: dropped
  EXPECT_EQ(outlets_.reopenRequests, 1);

  link_.reopen();
  // The failed write leaves no entry of its own. The state 3 comes from the reopen, which first
  // reports the failure and then the open port.
  EXPECT_EQ(outlets_.journal, (std::vector<std::string>{"flag 5=0", "state 5=3", "state 5=2"}));
  rack_ = source_.rack();
  link_.send(block);
  EXPECT_EQ(rackFrames(), std::vector<Bytes>{block});
}

// Hibernation reports state 1, not the failed state 3. A reopen that arrives before resume() must
// not reach the source, so the number of opens stays the same.
TEST_F(Q47LinkTest, HibernationClosesThePortAndIgnoresReopensUntilResumed) {
  openLink();
  link_.prepareHibernate();
  EXPECT_EQ(outlets_.journal, (std::vector<std::string>{"flag 5=0", "state 5=1"}));
  EXPECT_FALSE(link_.portOpen());
  EXPECT_FALSE(link_.enabled());
  const int opens = source_.opens;
  link_.reopen();
  EXPECT_EQ(source_.opens, opens);

  link_.resume();
  link_.spiStarted();
  link_.reopen();
  EXPECT_EQ(source_.opens, opens + 1);
  EXPECT_TRUE(link_.portOpen());
}

// A pseudo terminal stands in for the serial adapter: the rack holds the master side, and the link
// opens the other side by its path. That path comes from an environment variable whose name ends
// in the port's serial number.
TEST(Q47SerialPortSource, TheChannelIsTheTtyItsSerialNumberNames) {
  plat::UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  ASSERT_TRUE(master);
  ASSERT_EQ(::grantpt(master.get()), 0);
  ASSERT_EQ(::unlockpt(master.get()), 0);
  // Copied into a string because ptsname() returns a buffer that later calls may overwrite, and
  // taken before the descriptor moves into the rack.
  const std::string terminal = ::ptsname(master.get());
  iorack::IoRackSimulator rack(std::move(master), 0);

  struct Case {
    const char* setting;
    std::int32_t result;
  };
  const coredriverusb::PortSettings settings = q47test::portSettings(5, L"QX9C");
  // The folder does not exist, so the environment variable is the only thing that can lead to a
  // terminal.
  coredriverusb::SerialPortSource source(::testing::TempDir() + "no-such-folder");
  // An unset variable and a path that does not exist both count as device not found. The path "/"
  // exists but cannot be opened as a terminal, which is the other error.
  for (const Case& c : {Case{nullptr, plat::ftdi::kDeviceNotFound}, Case{"/nonexistent/ttyUSB7", plat::ftdi::kDeviceNotFound},
                        Case{"/", plat::ftdi::kDeviceNotOpened}, Case{terminal.c_str(), plat::ftdi::kOk}}) {
    if (c.setting != nullptr) {
      ::setenv("ZELK_SERIAL_QX9C", c.setting, 1);
    } else {
      ::unsetenv("ZELK_SERIAL_QX9C");
    }
    std::unique_ptr<coredriverusb::Q47Port> port;
    EXPECT_EQ(source.open(settings, port), c.result) << (c.setting ? c.setting : "unset");
    EXPECT_EQ(port != nullptr, c.result == plat::ftdi::kOk);
  }
  ::unsetenv("ZELK_SERIAL_QX9C");

  q47test::RecordingOutlets outlets;
  ::setenv("ZELK_SERIAL_QX9C", terminal.c_str(), 1);
  // The variable has to stay set until reopen() has run, because the terminal is looked up there.
  // It is removed afterwards, since the environment is shared by the whole process.
  Q47Link link(settings, source, outlets);
  link.activate();
  link.spiStarted();
  link.reopen();
  ::unsetenv("ZELK_SERIAL_QX9C");
  ASSERT_TRUE(link.portOpen());
  link.send(Bytes{0x85, 0x01, 0x01, 0xFD});
  for (int i = 0; i < 20 && rack.received.empty(); ++i) rack.serve(100);
  EXPECT_EQ(rack.received, std::vector<Bytes>{Bytes({0x85, 0x01, 0x01, 0xFD})});
}

}  // namespace
