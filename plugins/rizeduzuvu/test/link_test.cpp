// The USB link of a bay: report handling, sends and their failures, refused
// reads and restarts, the port search; and the threads of a started manager:
// coalesced writes, the write period, the desk emulation.

#include <gtest/gtest.h>

#include <atomic>

#include "SurfaceFixture.h"
#include "messagelog/MessageLog.h"

namespace rizeduzuvutest {
namespace {

using rizeduzuvu::SurfaceBay;
namespace usb = plat::surfaceusb;

// Takes both kinds of notice a bay gives. Records are kept as kind and value in order of arrival,
// the first argument is dropped, and the counters let a test check how often it was told and not
// just that it was told.
struct Recorder : rizeduzuvu::EventLogSink, rizeduzuvu::BayStateSink {
  void logRecord(std::uint8_t, std::uint8_t kind, std::uint16_t value) override { records.emplace_back(kind, value); }
  void bayStateChanged() override { ++stateChanges; }
  void bayWentAway() override { ++wentAway; }
  std::vector<Record> records;
  int stateChanges = 0;
  int wentAway = 0;
};

// Drives one bay by hand on the test's own thread: reports, reads and sends are plain calls, and
// work handed to the links runs at once inside the call. So a test can check messages and state
// right after a call, without waiting.
class Link : public testing::Test {
 protected:
  // The bay sits on port 2 but its descriptor says address 3. Calls on the simulated surface
  // therefore take 2, while the message texts say bay 3.
  void SetUp() override {
    surface_.addBay(2, L"Mirak dazedazo address 3 revision 0102AABB");
    bay_ = std::make_unique<SurfaceBay>(L"Di6", links_);
    ASSERT_TRUE(bay_->open(2));
  }
  // Filters by type but keeps the order of posting, so comparing with a whole vector checks order
  // and count as well as wording.
  std::vector<std::wstring> messages(std::int32_t type) {
    std::vector<std::wstring> texts;
    for (const auto& [t, text] : messages_)
      if (t == type)
        texts.push_back(text);
    return texts;
  }
  // Counts images of every code that reached port 2, so a zero means that nothing at all was
  // transferred.
  std::size_t imageCount() { return surface_.record(2).images.size(); }

  surfacesim::SimulatedSurface surface_;
  rizeduzuvu::Timing timing_;
  Recorder recorder_;
  std::vector<std::pair<std::int32_t, std::wstring>> messages_;
  // The links are built from the members above and bay_ is built from the links. Keep this order
  // of declaration: members are destroyed in reverse, so the bay goes before what it uses.
  rizeduzuvu::BayLinks links_{
      surface_,
      timing_,
      [this](std::int32_t type, const std::wstring& text) { messages_.emplace_back(type, text); },
      &recorder_,
      &recorder_,
      nullptr,
      [](std::function<void()> f) { f(); }};
  std::unique_ptr<SurfaceBay> bay_;
  // No test here signals this event, so a readInput given it comes back because of a report or a
  // refused read.
  plat::Event never_{plat::Event::Reset::manual, false};
};

TEST_F(Link, EveryRecordIsLoggedWhateverItsKind) {
  // Three records are given but 20 are logged: a report is 60 bytes, which makes 20 records of
  // three bytes, and the unused places are logged too. None of the kinds given here may post a
  // message.
  bay_->handleReport(report({{0, 0x1234}, {7, 1}, {255, 2}}), nullptr);
  ASSERT_EQ(recorder_.records.size(), 20u);
  EXPECT_EQ(recorder_.records[0], (Record{0, 0x1234}));
  EXPECT_EQ(recorder_.records[2], (Record{255, 2}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Link, StatusRecordPostsEachFailedPartInOrder) {
  // 0x0114 has three bits set, 0x100, 0x10 and 0x04, and gives three messages. The gateware
  // message belongs to 0x10, as the tests below show, and comes first although 0x04 is the lower
  // bit.
  bay_->handleReport(report({{6, 0x0114}}), nullptr);
  EXPECT_EQ(messages(messagelog::kError), (std::vector<std::wstring>{L"Bay Id 3 : Failed to load FPGA Gateware !",
                                                                     L"Bay Id 3 : Failed to erase or write FLASH !",
                                                                     L"Bay Id 3 : Flash Test failed !"}));
}

TEST_F(Link, ShortReportIsDroppedAndReadingGoesOn) {
  surface_.queueInputReport(2, std::vector<std::uint8_t>(30, 1));
  surface_.queueInputReport(2, report({{6, 0x10}}));
  // True means that reading may go on, not that a report was decoded: the 30-byte report gives
  // true and leaves no record. Each call takes one queued report, so the second call gets the full
  // one.
  EXPECT_TRUE(bay_->readInput(nullptr, never_));
  EXPECT_TRUE(recorder_.records.empty());
  EXPECT_TRUE(bay_->readInput(nullptr, never_));
  EXPECT_EQ(recorder_.records.size(), 20u);
}

// A report longer than 60 bytes is dropped whole, not cut to 60 and decoded;
// every dropped report is counted, and reading goes on.
TEST_F(Link, ReportsOfAnotherLengthAreDroppedWholeAndCounted) {
  // The first 60 bytes are a valid fault report. Had the bay cut the 64 bytes to 60, the gateware
  // message would appear, so the empty message list below tells dropping from cutting.
  std::vector<std::uint8_t> longer = report({{6, 0x10}});
  longer.resize(64, 0);
  surface_.queueInputReport(2, longer);
  surface_.queueInputReport(2, std::vector<std::uint8_t>(30, 1));
  surface_.queueInputReport(2, std::vector<std::uint8_t>(1000, 6));
  surface_.queueInputReport(2, report({{6, 0x10}}));
  // Three reads use up the 64, 30 and 1000 byte reports, which gives the count of 3. The fourth
  // read gets the good report and decodes it.
  for (int n = 0; n < 3; ++n)
    EXPECT_TRUE(bay_->readInput(nullptr, never_)) << n;
  EXPECT_TRUE(recorder_.records.empty());
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(bay_->droppedReports(), 3u);
  EXPECT_TRUE(bay_->inputActive());
  EXPECT_TRUE(bay_->readInput(nullptr, never_));
  EXPECT_EQ(recorder_.records.size(), 20u);
  EXPECT_EQ(messages(messagelog::kError), std::vector<std::wstring>{L"Bay Id 3 : Failed to load FPGA Gateware !"});
}

// A bay that keeps reporting the same fault is told once; a flag that goes
// and comes again is told again.
TEST_F(Link, AFaultThatDoesNotChangeIsToldOnce) {
  // 50 reports of 20 records repeat the same three bits 1000 times, and only the first record
  // finds them newly set.
  for (int n = 0; n < 50; ++n)
    bay_->handleReport(report(std::vector<Record>(20, {6, 0x0114})), nullptr);
  EXPECT_EQ(messages(messagelog::kError).size(), 3u);
  // Traced from 0x0114: 0x0104 drops 0x10, 0x0004 drops 0x100, and 0x0014 sets 0x10 again. Only
  // that last step raises a bit, so one message is added and the total is four.
  bay_->handleReport(report({{6, 0x0104}, {6, 0x0004}, {6, 0x0014}}), nullptr);
  EXPECT_EQ(messages(messagelog::kError),
            (std::vector<std::wstring>{
                L"Bay Id 3 : Failed to load FPGA Gateware !", L"Bay Id 3 : Failed to erase or write FLASH !",
                L"Bay Id 3 : Flash Test failed !", L"Bay Id 3 : Failed to load FPGA Gateware !"}));
}

// A fault that comes and goes in every record is told a few times a second;
// the records held back beyond that are summed up in one line once the
// summary period has passed, and the next second tells again.
TEST_F(Link, AStormOfFaultRecordsIsHeldToAFewASecondAndSummed) {
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  // The clock reads the local variable by reference, so time stands still for the bay until the
  // test adds to it. All 250 reports below thus fall into the same instant.
  timing_.clock = [&now] { return now; };
  std::vector<Record> flapping;
  // Each report holds ten rises and ten falls and ends on 0, so the next one begins with a rise
  // again. 250 reports make 2500 rises.
  for (int r = 0; r < 20; ++r)
    flapping.emplace_back(6, r % 2 == 0 ? 0x0010 : 0);
  for (int n = 0; n < 250; ++n)
    bay_->handleReport(report(flapping), nullptr);
  EXPECT_EQ(messages(messagelog::kError).size(), 2u);
  now += std::chrono::seconds(9);
  // This record carries no fault. It gives the bay a chance to look at the clock, which at 9 s is
  // still short of the 10 s period.
  bay_->handleReport(report({{6, 0}}), nullptr);
  EXPECT_EQ(messages(messagelog::kError).size(), 2u) << "summed up before the period";
  now += std::chrono::seconds(1);
  bay_->handleReport(report({{6, 0}}), nullptr);
  ASSERT_EQ(messages(messagelog::kError).size(), 3u);
  // Of the 2500 rises two were told at once, so 2500 - 2 = 2498 are summed up. The two records of
  // value 0 sent since then add nothing to the count.
  EXPECT_EQ(messages(messagelog::kError)[2], L"bay 3: 2,498 fault records in 10 s");
  // The last value seen was 0, so this is a new rise, and it is told at once because the clock has
  // moved on. Nothing is held back, so no summary is left waiting.
  bay_->handleReport(report({{6, 0x0010}}), nullptr);
  EXPECT_EQ(messages(messagelog::kError).size(), 4u);
  std::chrono::steady_clock::time_point due;
  EXPECT_FALSE(bay_->summaryWaits(&due));
}

// The first failure marks the bay failed, the second makes it stop sending. Only restart clears
// that; a device that works again is not noticed, because no send is attempted any more.
TEST_F(Link, TwoFailedSendsDarkenTheBayUntilItIsRestarted) {
  const std::vector<std::uint8_t> image(160, 0);
  surface_.failSends(2, ETIMEDOUT);
  bay_->send(usb::kOutputReport, image);
  EXPECT_EQ(bay_->state.load(), rizeduzuvu::kFailed);
  EXPECT_EQ(messages(messagelog::kSysError),
            std::vector<std::wstring>{L"Sending USB message failed - timeout on ERROR_IO_PENDING !\n"});
  // A timeout has a wording of its own, while another error is given by number in hex together
  // with the control code of the image: EIO is 5, hence 0x5.
  surface_.failSends(2, EIO);
  bay_->send(usb::kMeterImage, image);
  EXPECT_EQ(messages(messagelog::kSysError).back(),
            L"Sending USB message failed ! Error 0x5 IO Control Code:80002C00\n");
  EXPECT_EQ(messages(messagelog::kError), std::vector<std::wstring>{L"Bay Id 3 failed !\n"});
  // The surface would accept images again from here on, so the count of 0 shows that the bay
  // itself held the send back.
  surface_.failSends(2, 0);
  bay_->send(usb::kOutputReport, image);  // not attempted
  EXPECT_EQ(imageCount(), 0u);

  bay_->restart();
  EXPECT_EQ(bay_->state.load(), rizeduzuvu::kConnected);
  EXPECT_EQ(bay_->sendFailures(), 0u);
  bay_->send(usb::kOutputReport, image);
  EXPECT_EQ(imageCount(), 1u);
}

TEST_F(Link, SendThatWorksAgainSetsTheBayOk) {
  surface_.failSends(2, ETIMEDOUT);
  bay_->send(usb::kOutputReport, std::vector<std::uint8_t>(160, 0));
  surface_.failSends(2, 0);
  // Taken after the failed send, which may have told of a change itself, so that only the recovery
  // is counted. One failure does not stop sending, and the next success leads to kOk, not to the
  // kConnected that a restart gives.
  const int told = recorder_.stateChanges;
  bay_->send(usb::kOutputReport, std::vector<std::uint8_t>(160, 0));
  EXPECT_EQ(bay_->state.load(), rizeduzuvu::kOk);
  EXPECT_EQ(bay_->sendFailures(), 0u);
  EXPECT_EQ(recorder_.stateChanges, told + 1);
}

TEST_F(Link, RefusedReadStopsInputUntilRestart) {
  // An input/output error leaves the device in its place: input stops and the state is failed, but
  // the bay is not marked away and the sink is not told. Compare the next test, where the device
  // is gone.
  surface_.failReads(2, EIO);
  EXPECT_FALSE(bay_->readInput(nullptr, never_));
  EXPECT_FALSE(bay_->inputActive());
  EXPECT_EQ(bay_->state.load(), rizeduzuvu::kFailed);
  EXPECT_EQ(messages(messagelog::kSysError),
            std::vector<std::wstring>{
                L"bay 3 cannot be read (its input reports): input/output error; it is read again after a resume"});
  EXPECT_FALSE(bay_->away());
  EXPECT_EQ(recorder_.wentAway, 0);
  surface_.failReads(2, 0);
  bay_->restart();
  EXPECT_TRUE(bay_->inputActive());
  surface_.queueInputReport(2, report({}));
  EXPECT_TRUE(bay_->readInput(nullptr, never_));
}

// A device that has gone is told of once, by its meaning, and marked away,
// so its manager looks for it; it is back once a port answers with its id.
TEST_F(Link, AReadRefusedBecauseTheBayWentMarksItAway) {
  surface_.removeBay(2);
  EXPECT_FALSE(bay_->readInput(nullptr, never_));
  EXPECT_TRUE(bay_->away());
  EXPECT_EQ(recorder_.wentAway, 1);
  EXPECT_EQ(messages(messagelog::kSysError),
            std::vector<std::wstring>{L"bay 3 went away: no such device; it is read again when it comes back"});
  EXPECT_FALSE(bay_->isBack());
  // The same address turns up on another port. isBack only reports this; it is restart that moves
  // portId from 2 to 9 and clears the away mark.
  surface_.addBay(9, L"Mirak dazedazo address 3 revision 0102AABB");
  EXPECT_TRUE(bay_->isBack());
  bay_->restart();
  EXPECT_FALSE(bay_->away());
  EXPECT_EQ(bay_->portId, 9);
  surface_.queueInputReport(9, report({}));
  EXPECT_TRUE(bay_->readInput(nullptr, never_));
}

TEST_F(Link, PortSearchReachesPortFifteen) {
  surface_.removeBay(2);
  surface_.addBay(15, L"Mirak dazedazo address 3 revision 0102AABB");
  // Port 4 answers as well, but with address 8. The search must pass it by and go on to 15, so it
  // goes by the bay's id and not by the first port that answers.
  surface_.addBay(4, L"Mirak dazedazo address 8 revision 0102AABB");
  int port = -1;
  EXPECT_TRUE(bay_->findPort(port));
  EXPECT_EQ(port, 15);
  bay_->restart();
  EXPECT_EQ(bay_->portId, 15);

  surface_.removeBay(15);
  // Port 4 still answers, but no port has address 3. A restart that finds no port ends in
  // kNotConnected, which is distinct from kFailed.
  bay_->restart();
  EXPECT_EQ(bay_->state.load(), rizeduzuvu::kNotConnected);
}

TEST_F(Link, DescriptorWithoutAnswerFailsTheOpen) {
  surface_.addBay(6, L"Mirak dazedazo address 4 revision 0102AABB");
  // The port exists but its description is held back, so open has to give up by itself and return
  // false.
  surface_.holdDescription(6, true);
  SurfaceBay other(L"Di6", links_);
  EXPECT_FALSE(other.open(6));
}

// The threads of a started manager over a hardware fader bay (id 1).
class Threads : public SurfaceFixture {
 protected:
  void SetUp() override {
    surface_.addBay(0, descriptor(L"Mirak", L"dazedazo", 1));
    startHost(L"Di6");
    ASSERT_TRUE(startBays());
  }
  // Picks the images of one code from port 0, because the bay's record mixes all codes.
  std::vector<std::vector<std::uint8_t>> images(std::uint32_t code) {
    std::vector<std::vector<std::uint8_t>> found;
    for (const auto& [c, image] : surface_.record(0).images)
      if (c == code)
        found.push_back(image);
    return found;
  }
  zelk::Attribute& lamp(const std::string& bay, int strip, const std::string& name) {
    return attribute("PhysicalDesk\\Bays\\" + bay + "\\Strips\\Strip " + std::to_string(strip) + "\\Leds\\" + name +
                     "\\Attributes\\Value");
  }
  // Counts set bits over the whole image, so a test can check how many LEDs are lit without
  // knowing their numbers.
  static int litCount(const std::vector<std::uint8_t>& image) {
    int count = 0;
    for (const std::uint8_t byte : image)
      count += __builtin_popcount(byte);
    return count;
  }
};

TEST_F(Threads, TenLedChangesInOnePeriodGiveOneTransfer) {
  status("Desk", "Write Update Time", "Value").setValue(std::int32_t{100});
  // Longer than one period of 100 ms, so that a write still due from the start is out before the
  // transfers are counted.
  zelktest::pumpFor(std::chrono::milliseconds(150));
  const std::size_t before = images(usb::kOutputReport).size();
  for (int strip = 1; strip <= 5; ++strip) {
    lamp("Dazedazo 1", strip, "F").setValue(std::int32_t{1});
    lamp("Dazedazo 1", strip, "ISO").setValue(std::int32_t{1});
  }
  ASSERT_TRUE(zelktest::pumpUntil([&] { return images(usb::kOutputReport).size() > before; }));
  // Two more periods pass, in which a second transfer would show up. Five strips with two lamps
  // each must give one image with ten bits set.
  zelktest::pumpFor(std::chrono::milliseconds(250));
  const auto sent = images(usb::kOutputReport);
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(sent.back().size(), 160u);
  EXPECT_EQ(litCount(sent.back()), 10);
}

TEST_F(Threads, WithoutWritePeriodChangesLeaveOnlyAtTheEnd) {
  lamp("Dazedazo 1", 1, "F").setValue(std::int32_t{1});
  zelktest::pumpFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(images(usb::kOutputReport).empty());
  // Destroying the manager sends what is still pending. The lamp set above therefore arrives here,
  // in a single image.
  bays_.reset();
  const auto sent = images(usb::kOutputReport);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(litCount(sent[0]), 1);
}

TEST_F(Threads, ReleasedWriteTimeSendsAtOnce) {
  bays_->releaseWriteTime();
  // A write time of 0 means sending at once. It is not the same as leaving the time unset, where
  // changes stay pending as in the test above.
  EXPECT_EQ(status("Desk", "Write Update Time", "Value").getValueAsLong(), 0);
  lamp("Dazedazo 1", 2, "ON green").setValue(std::int32_t{1});
  EXPECT_TRUE(zelktest::pumpUntil([&] { return !images(usb::kOutputReport).empty(); }));
}

TEST_F(Threads, EmulatedFaderBayTakesTheHardwareFadersInput) {
  status("Gui", "DisplayMode", "EmulationEnabled").setValue(std::int32_t{1});
  // The index counts from 0, so 1 means the bay with id 2.
  status("Gui", "DisplayMode", "EmulationBayIndex").setValue(std::int32_t{1});  // id 2, no hardware
  zelk::Attribute& emulated =
      attribute("PhysicalDesk\\Bays\\Dazedazo 2\\Strips\\Strip 1\\Faders\\FADER\\Attributes\\Value");
  zelk::Attribute& own = attribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Faders\\FADER\\Attributes\\Value");
  // A kind 1 record carries the position in the upper twelve bits and the strip, counted from 0,
  // in the lower four: 2000 << 4 | 0 is position 2000 on Strip 1.
  surface_.queueInputReport(0, report({{1, static_cast<std::uint16_t>(2000 << 4 | 0)}}));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return emulated.getValueAsLong() == 2000; }));
  EXPECT_EQ(own.getValueAsLong(), 0);

  // Its output goes to the first connected fader bay, all of it once.
  status("Desk", "Write Update Time", "Value").setValue(std::int32_t{0});
  // This lamp belongs to a bay without hardware, and images looks at port 0, so an image found
  // there was passed on to the hardware bay.
  lamp("Dazedazo 2", 1, "F").setValue(std::int32_t{1});
  ASSERT_TRUE(zelktest::pumpUntil([&] { return !images(usb::kOutputReport).empty(); }));
}

// A bay unplugged and plugged again is found by itself: its input is read
// and it is given every image again, without a resume.
TEST_F(Threads, UnpluggedBayIsFoundAgainWhenPluggedInAndRead) {
  bays_->releaseWriteTime();
  // Set once, before the unplugging, and not touched again, so the lamp checked at the end relies
  // on the state the desk has kept.
  lamp("Dazedazo 1", 3, "F").setValue(std::int32_t{1});
  ASSERT_TRUE(zelktest::pumpUntil([&] { return !images(usb::kOutputReport).empty(); }));
  surface_.removeBay(0);
  ASSERT_TRUE(
      zelktest::pumpUntil([&] { return bayStates()[0] == L"failed" && deskStatus() == 0; }, std::chrono::seconds(30)));
  surface_.addBay(0, descriptor(L"Mirak", L"dazedazo", 1));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return bayStates()[0] == L"connected"; }, std::chrono::seconds(30)));
  surface_.queueInputReport(0, report({{1, static_cast<std::uint16_t>(300 << 4 | 0)}}));
  zelk::Attribute& fader =
      attribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Faders\\FADER\\Attributes\\Value");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return fader.getValueAsLong() == 300; }, std::chrono::seconds(30)));
  // The new bay has its lamp again.
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        const auto sent = images(usb::kOutputReport);
        return !sent.empty() && litCount(sent.back()) == 1;
      },
      std::chrono::seconds(30)));
}

TEST_F(Threads, UnpluggedBayFailsAndResumeBringsItBack) {
  surface_.removeBay(0);
  // The reading thread posts the bay's state and then the desk's status: the
  // two arrive one after the other.
  ASSERT_TRUE(
      zelktest::pumpUntil([&] { return bayStates()[0] == L"failed" && deskStatus() == 0; }, std::chrono::seconds(30)));
  surface_.addBay(0, descriptor(L"Mirak", L"dazedazo", 1));
  bays_->resume();
  // Checked without pumping: the state has to be up to date when resume returns.
  EXPECT_EQ(bayStates()[0], L"connected");
  surface_.queueInputReport(0, report({{1, static_cast<std::uint16_t>(300 << 4 | 0)}}));
  zelk::Attribute& fader =
      attribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Faders\\FADER\\Attributes\\Value");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return fader.getValueAsLong() == 300; }, std::chrono::seconds(30)));
}

}  // namespace
}  // namespace rizeduzuvutest
