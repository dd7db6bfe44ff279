// The SPI link with its control thread against the simulated core: the
// test drives the thread's tick itself and moves a virtual clock 20 ms per
// tick, so a second of frames runs in no time and every count is exact.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "coredriver/CoreStatus.h"
#include "coredriverusb/SPICommunication.h"
#include "platform/text.h"
#include "spicore/SpiCoreSimulator.h"
#include "zelktest/attribute_item.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"

using namespace coredriverusb;
using namespace std::chrono_literals;

namespace {

// The status attributes the link and its parts bind, named
// "category|parameter|name" in one item; the core root in another.
class LinkTree final : public zelktest::AttributeItem {
 public:
  LinkTree() : AttributeItem("Status") {
    for (const char* name : {"Display Service Changes", "Sample Rate", "Clock Sync Source", "Word Clock Connected",
                             "Word Clock Sample Rate", "Dante Set As Master", "Dante Clock Sample Rate", "Status"}) {
      add("System Information", "Core", name, std::int32_t{0});
    }
    for (const char* name : {"SPI Communication", "Q47Int Communication", "Q47Service", "Q47BackService",
                             "Q47Ext Communication"}) {
      add("System Information", "Core", name, std::wstring());
    }
    add("System Information", "Core", "Card Types", zelk::StringArray{});
    add("System Information", "Core", "Card States", zelk::StringArray{});
    add("System Information", "Core", "Card Revisions", zelk::LongArray{});
    add("System Information", "Core", "Q47 Communication", zelk::LongArray{});
    add("System Information", "OS Information", "Embedded", std::int32_t{1});
    add("Core", "FX Card", "Count", std::int32_t{0});
    add("Mirroring", "Status", "Meter Mode", std::int32_t{0});
    add("Mirroring", "Status", "Enabled", std::int32_t{0});
    add("Core", "Q47 Reconfig", "Value", std::int32_t{0});
    add("Core", "Audio Mute", "Value", std::int32_t{0});
    const char* pc = "Parameter Communication";
    for (int n = 1; n <= 4; ++n) {
      add("Core", pc, "FW DSP" + std::to_string(n), std::int32_t{0});
      add("Core", pc, "HEAD DSP" + std::to_string(n), std::wstring());
    }
    add("Core", pc, "HibernateMode", std::wstring());
    for (const char* name : {"FW FPGA", "RestartCoreCount", "FPGA Read Fail", "DSP Read Fail", "TimeoutCount",
                             "BlockTransferFailCount", "CRCFailCount", "BlockTransferRate", "BlockTransferTime"}) {
      add("Core", pc, name, std::int32_t{0});
    }
    add("Core", pc, "SendCoreStatus", std::int32_t{-1});
    add("Core", pc, "ShutdownMode", std::int32_t{-1});
  }
  template <class T>
  void add(const std::string& category, const std::string& parameter, const std::string& name, T value) {
    getAttributes().add(category + "|" + parameter + "|" + name, value);
  }
  zelk::Attribute& operator()(const std::string& category, const std::string& parameter, const std::string& name) {
    return getAttributes().find(category + "|" + parameter + "|" + name);
  }
  zelk::Attribute& link(const std::string& name) { return (*this)("Core", "Parameter Communication", name); }
  std::int32_t counter(const std::string& name) { return link(name).getValueAsLong(); }
  coredriver::StatusLookup lookup() {
    return [this](const std::string& c, const std::string& p, const std::string& n) -> zelk::Attribute& {
      return (*this)(c, p, n);
    };
  }
};

class CoreRoot final : public zelktest::AttributeItem {
 public:
  CoreRoot() : AttributeItem("Core") {
    getAttributes().add("ComThreadStatus", std::int32_t{0});
    getAttributes().add("MeterValue", zelk::LongArray{});
  }
};

// A clock that moves only when the test or a wait moves it; any thread may read it.
class SharedVirtualTiming final : public Timing {
 public:
  void wait(std::chrono::nanoseconds period) override { nanoseconds_ += period.count(); }
  std::chrono::steady_clock::time_point now() override {
    return std::chrono::steady_clock::time_point{} + std::chrono::nanoseconds(nanoseconds_.load());
  }
  void advance(std::chrono::milliseconds period) { nanoseconds_ += std::chrono::nanoseconds(period).count(); }

 private:
  std::atomic<std::int64_t> nanoseconds_{0};
};

// A driver whose open throws, as a fault deep in a back end would.
class ThrowingDriver final : public plat::ftdi::Driver {
 public:
  plat::ftdi::Status createDeviceInfoList(std::uint32_t& count) override {
    count = 0;
    return plat::ftdi::kOk;
  }
  plat::ftdi::Status getDeviceInfoList(std::vector<plat::ftdi::DeviceInfo>&) override { return plat::ftdi::kOk; }
  plat::ftdi::Status openBySerialNumber(const std::string&, std::unique_ptr<plat::ftdi::Channel>&) override {
    throw std::runtime_error("the USB stack went away");
  }
};

class SpiLinkTest : public ::testing::Test {
 protected:
  SpiLinkTest() {
    std::filesystem::create_directories(folder.path() / "system" / "core");
    file("Ke1Fpga_01_000.bin", 4000);
    port.configFiles[0] = L"Ke1Fpga_01_000.bin";
    for (int n = 1; n <= 4; ++n) {
      const std::string name = "Ke1Dsp" + std::to_string(n) + "_01_000.ldr";
      file(name, 3000);
      port.configFiles[n] = plat::fromUtf8(name);
      core.setFirmwareWord(n, 65536);
      ranges.push_back(coredriver::dspRange(n - 1, 100 * (n - 1), 100, 3 * (n - 1), 3));
    }
    core.setMeters(1, {0.5F, 0.25F, 1.0F});
    port.serialNumber = L"FT1A";
    port.productId = L"6011";
    port.spiClockDivisor = 1;
    driver.addDevice({0, 7, 0x04036011, 0, "FT1A", ""}, &core);
    status.init(tree.lookup());
  }
  ~SpiLinkTest() override {
    link.reset();
    zelktest::pumpMessages();
    status.unsubscribe();
  }
  void file(const std::string& name, std::size_t size) {
    std::ofstream(folder.path() / "system" / "core" / name, std::ios::binary) << std::string(size, 'x');
  }
  SpiLinkEnvironment environment() {
    SpiLinkEnvironment env;
    env.lookup = tree.lookup();
    env.coreRoot = &root;
    env.meterValue = &root["MeterValue"];
    env.words = &words;
    env.dspRanges = ranges;
    env.settings = &settings;
    env.status = &status;
    env.driver = &driver;
    env.timing = &timing;
    env.mainDirectory = plat::fromUtf8(folder.text());
    env.poster = [this](std::int32_t, const std::wstring&, const std::wstring& text) {
      std::lock_guard guard(messagesLock);
      messages.push_back(text);
    };
    env.ticker = [this] { return ticker; };
    env.tickDone = [this] { ++ticks; };
    env.stopWaitMs = 5000;
    env.dumpFolder = plat::fromUtf8(folder.text());
    return env;
  }
  // Starts the link and sending; returns once the channel is open and the firmware loaded.
  void startLink() {
    link = std::make_unique<SPICommunication>(environment(), port);
    tree.link("SendCoreStatus").setValue(std::int32_t{1});
    ASSERT_TRUE(link->start());
    ASSERT_TRUE(zelktest::pumpUntil([&] { return spiState() == L"Started"; }));
  }
  // One tick of the thread, and the attribute sets it made.
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      const int before = ticks;
      timing.advance(20ms);
      ticker->set();
      ASSERT_TRUE(zelktest::pumpUntil([&] { return ticks > before; }));
      zelktest::pumpMessages();
    }
  }
  std::wstring spiState() { return tree("System Information", "Core", "SPI Communication").getValueAsString(); }
  bool messageHas(const std::wstring& part) {
    std::lock_guard guard(messagesLock);
    for (const auto& text : messages) {
      if (text.find(part) != std::wstring::npos) return true;
    }
    return false;
  }

  zelktest::ScratchFolder folder{"spilink"};
  LinkTree tree;
  CoreRoot root;
  std::vector<coredriver::DspWordRange> ranges;
  coredriver::LinkWords words{coredriver::WordImage::inMemory(coredriver::WordImage::Form::littleEndian, 400)};
  CoreSettings settings;
  coredriver::CoreStatus status;
  PortSettings port;
  spicore::SpiCoreSimulator core{4};
  spicore::SimulatedFtdiDriver driver;
  SharedVirtualTiming timing;
  std::shared_ptr<plat::Event> ticker = plat::Event::create(plat::Event::Reset::automatic, false);
  std::atomic<int> ticks{0};
  std::mutex messagesLock;
  std::vector<std::wstring> messages;
  std::unique_ptr<SPICommunication> link;
};

}  // namespace

TEST_F(SpiLinkTest, FiftyFramesASecondCarryTheWordsAndTheMeters) {
  startLink();
  EXPECT_EQ(root["ComThreadStatus"].getValueAsLong(), 1);
  EXPECT_EQ(core.fpgaConfigurations(), 1);  // the first start always downloads
  EXPECT_EQ(tree.counter("RestartCoreCount"), 1);

  ASSERT_TRUE(words.push({5, 0, 0xFFFF, 0x1234}));
  ASSERT_TRUE(words.push({250, 8, 0xFF00, 0x77}));
  tick(2);  // the first rate covers the download's time; a second of frames follows
  EXPECT_EQ(core.dspWord(1, 5), 0x1234U);
  EXPECT_EQ(core.dspWord(3, 50), 0x7700U);
  tick(50);
  EXPECT_EQ(tree.counter("BlockTransferRate"), 50);
  EXPECT_EQ(tree.counter("TimeoutCount"), 0);
  EXPECT_EQ(tree.counter("BlockTransferFailCount"), 0);
  EXPECT_EQ(tree.counter("FPGA Read Fail"), 0);
  EXPECT_EQ(tree.counter("DSP Read Fail"), 0);
  EXPECT_EQ(core.parameterFrames(), 52);
  EXPECT_TRUE(core.protocolErrors().empty()) << core.protocolErrors().front();
  EXPECT_EQ(root["MeterValue"].getValueAsLongArray().size(), 12U);
  EXPECT_EQ(spiState(), L"Started");
  EXPECT_TRUE(link->stop());
  EXPECT_TRUE(zelktest::pumpUntil([&] { return spiState() == L"Stopped"; }));
}

// A burst larger than the link's ring, the main thread handing on every word
// when the ring is full (as the table does): the last value reaches the core
// at the next tick though no further change comes.
TEST_F(SpiLinkTest, ABurstBeyondTheRingReachesTheCoreAtTheNextTick) {
  startLink();
  tick();
  std::vector<std::uint32_t> all(400, 0);
  const auto burst = static_cast<std::int32_t>(2 * coredriver::LinkWords::kRingCapacity);
  for (std::int32_t value = 1; value <= burst; ++value) {
    all[5] = static_cast<std::uint32_t>(value);
    if (!words.push({5, 0, 0xFFFF, value})) words.pushImage(all);
  }
  tick();
  EXPECT_EQ(core.dspWord(1, 5), static_cast<std::uint32_t>(burst));
  EXPECT_TRUE(link->stop());
}

// A start hands the words of every parameter over as one image, and the core
// receives every value.
TEST_F(SpiLinkTest, TheFirstImageOfAStartArrivesWhole) {
  startLink();
  tick();
  std::vector<std::uint32_t> all(400);
  for (std::size_t i = 0; i < all.size(); ++i)
    all[i] = 0xA0000000U + static_cast<std::uint32_t>(i);
  words.pushImage(all);
  tick(2);
  EXPECT_EQ(core.dspWord(1, 0), 0xA0000000U);
  EXPECT_EQ(core.dspWord(2, 99), 0xA0000000U + 199);
  EXPECT_EQ(core.dspWord(4, 99), 0xA0000000U + 399);
  EXPECT_TRUE(link->stop());
}

TEST_F(SpiLinkTest, EscalationCountersFollowFailedTransfersAndBadAnswers) {
  startLink();
  tick();  // the first answer after a start is not looked at

  core.setShortWrites(1000);  // every transfer fails
  tick(5);
  EXPECT_EQ(tree.counter("TimeoutCount"), 5);
  EXPECT_EQ(tree.counter("BlockTransferFailCount"), 0);
  tick();
  EXPECT_EQ(tree.counter("TimeoutCount"), 0);
  EXPECT_EQ(tree.counter("BlockTransferFailCount"), 1);
  EXPECT_EQ(spiState(), L"Failed");
  core.setShortWrites(0);
  tick();
  EXPECT_EQ(tree.counter("TimeoutCount"), 0);
  EXPECT_EQ(tree.counter("BlockTransferFailCount"), 0);
  EXPECT_EQ(spiState(), L"Started");

  core.corruptAnswers(1);  // a wrong magic counts into three counters
  tick();
  EXPECT_EQ(tree.counter("FPGA Read Fail"), 1);
  EXPECT_EQ(tree.counter("BlockTransferFailCount"), 1);
  EXPECT_EQ(tree.counter("TimeoutCount"), 1);
  tick();
  EXPECT_EQ(tree.counter("TimeoutCount"), 0);

  core.corruptAnswers(6);  // bad answers count into both counters
  tick(6);
  EXPECT_EQ(tree.counter("TimeoutCount"), 0);
  EXPECT_EQ(tree.counter("BlockTransferFailCount"), 7);
  EXPECT_EQ(tree.counter("FPGA Read Fail"), 7);

  // Past 20 block-transfer failures the link resets itself: a new start
  // without a download (the core confirms its firmware).
  core.corruptAnswers(1000);
  for (int i = 0; i < 40 && tree.counter("RestartCoreCount") == 1; ++i) tick();
  EXPECT_EQ(tree.counter("RestartCoreCount"), 2);
  EXPECT_EQ(tree.counter("BlockTransferFailCount"), 0);
  core.corruptAnswers(0);
  tick(2);
  EXPECT_EQ(core.fpgaConfigurations(), 1);
  EXPECT_EQ(spiState(), L"Started");
}

TEST_F(SpiLinkTest, ShutdownModeAndCommandsOfTheCoreRoot) {
  startLink();
  tick(2);
  const int frames = core.parameterFrames();
  tree.link("ShutdownMode").setValue(std::int32_t{1});
  tick(3);
  EXPECT_EQ(core.parameterFrames(), frames);  // no frames, the channel stays open
  const int controlWords = core.controlWords();
  tree.link("ShutdownMode").setValue(std::int32_t{0});
  tick();
  EXPECT_EQ(core.parameterFrames(), frames + 1);
  EXPECT_EQ(core.controlWords(), controlWords + 1);  // the next frame carries "Audio Mute" = 1
  EXPECT_EQ(core.controlWord() & 1U, 1U);

  root["CopyDataToDisk"].setValue(std::int32_t{1});  // the current frame into "SPIDump.bin"
  tick();
  const auto dump = folder.path() / "SPIDump.bin";
  ASSERT_TRUE(std::filesystem::exists(dump));
  EXPECT_GT(std::filesystem::file_size(dump), 4U * 400U);

  root["DownloadSetupFiles"].setValue(std::int32_t{1});  // any change forces the download
  tick();
  EXPECT_EQ(core.fpgaConfigurations(), 2);
  root["RestartCore"].setValue(std::int32_t{1});  // the core confirms its firmware: no download
  tick();
  EXPECT_EQ(core.fpgaConfigurations(), 2);
  EXPECT_EQ(tree.counter("RestartCoreCount"), 3);
}

TEST_F(SpiLinkTest, HibernationClosesTheChannelAndResumeStartsAgain) {
  startLink();
  tick(2);
  link->prepareHibernate(1);  // other phases do not concern the link
  EXPECT_EQ(link->hibernateState(), SPICommunication::kDisabled);
  link->prepareHibernate(2);
  zelktest::pumpMessages();
  EXPECT_EQ(tree.link("HibernateMode").getValueAsString(), L"Prepared");
  EXPECT_EQ(spiState(), L"Stopped");
  const int frames = core.parameterFrames();
  tick(10);
  EXPECT_EQ(core.parameterFrames(), frames);
  EXPECT_EQ(tree.counter("TimeoutCount"), 0);  // no escalation while prepared

  const int resets = driver.resets("FT1A");
  link->resume();
  EXPECT_TRUE(zelktest::pumpUntil([&] { return tree.link("HibernateMode").getValueAsString() == L"Resumed"; }));
  EXPECT_GT(driver.resets("FT1A"), resets);  // the device reset before the new start
  EXPECT_FALSE(link->sending());  // until "SendCoreStatus" becomes 1 again
  tick(2);
  EXPECT_EQ(core.parameterFrames(), frames);
  tree.link("ShutdownMode").setValue(std::int32_t{0});
  tick();
  EXPECT_EQ(core.parameterFrames(), frames + 1);
}

TEST_F(SpiLinkTest, OnAPcTheLinkStaysInert) {
  tree("System Information", "OS Information", "Embedded").setValue(std::int32_t{0});
  link = std::make_unique<SPICommunication>(environment(), port);
  EXPECT_FALSE(link->embedded());
  EXPECT_FALSE(link->start());
  EXPECT_EQ(link->threadId(), 0U);
  EXPECT_EQ(root.getAttributes().lookup("RestartCore"), nullptr);
  EXPECT_TRUE(link->stop());
}

TEST_F(SpiLinkTest, AnExceptionOnTheThreadIsLoggedAndFailsTheLink) {
  ThrowingDriver throwing;
  SpiLinkEnvironment env = environment();
  env.driver = &throwing;
  link = std::make_unique<SPICommunication>(env, port);
  ASSERT_TRUE(link->start());
  ASSERT_TRUE(zelktest::pumpUntil([&] { return link->threadEnded(); }));
  EXPECT_TRUE(link->failed());
  EXPECT_TRUE(messageHas(L"the USB stack went away"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return spiState() == L"Failed"; }));
  static_cast<void>(words.push({5, 0, 0xFFFF, 1}));  // a change after the end waits, harmlessly
  EXPECT_TRUE(link->stop());
}

// The firmware download waits up to 16 s per attempt for a core that never
// reports FS-Valid; stop cuts the wait short instead of waiting it out.
TEST_F(SpiLinkTest, StopInterruptsTheFirmwareWaits) {
  core.setFsValidNever(true);
  SpiLinkEnvironment env = environment();
  env.timing = &Timing::system();
  env.stopWaitMs = 3000;
  link = std::make_unique<SPICommunication>(env, port);
  tree.link("SendCoreStatus").setValue(std::int32_t{1});
  ASSERT_TRUE(link->start());
  ASSERT_TRUE(zelktest::pumpUntil([&] { return core.fpgaConfigurations() > 0; }));
  EXPECT_TRUE(link->stop());
  EXPECT_TRUE(link->threadEnded());
  EXPECT_FALSE(link->failed());
}
