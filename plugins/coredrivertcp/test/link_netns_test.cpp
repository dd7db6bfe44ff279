// The TCP core link on the core's own ports (UDP and TCP 50001 to 50008),
// inside the private network namespace of scripts/netns: the simulated core
// listens on 127.0.0.2 as a real core would on its address. First the
// connection with its thread on a hand-made parameter table, then the
// plug-in in the host on a Di6.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include "CoreConnection.h"
#include "KnownWords.h"
#include "TcpTestSupport.h"
#include "core/Core.h"
#include "coresim/CoreSimulator.h"
#include "events/DataEvent.h"
#include "events/ZelkEvents.h"
#include "platform/debug_output.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/core_fader_word.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/scratch_folder.h"

using namespace coredrivertcp;
using namespace tcptest;
using coresim::CoreSimulator;

namespace {

namespace stdfs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint32_t kCoreAddress = 0x7F000002;  // 127.0.0.2

// The host's start and stop lines and the link's developer trace (eight host
// starts' worth) go to a file beside the test, so the test's own output
// stays short and a failure or a sanitizer report at its end stays visible.
// The standard error stream is moved at the descriptor: the plug-ins' threads
// write to it too, and the stream stays the process's thread-safe one.
class QuietTraces final : public ::testing::Environment {
 public:
  void SetUp() override {
    const stdfs::path path = stdfs::absolute("coredrivertcp_netns_test.trace");
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) return;
    if (!plat::setDebugOutputDestination(plat::fromUtf8(path.string()))) {
      ::close(file);
      return;
    }
    std::cout << "Host and link traces: " << path.string() << std::endl;
    std::cerr.flush();
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
  }
  void TearDown() override {
    if (saved_ < 0) return;
    std::cerr.flush();
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }

 private:
  int saved_ = -1;
};

[[maybe_unused]] ::testing::Environment* const quietTraces = ::testing::AddGlobalTestEnvironment(new QuietTraces);

std::string codeFile(std::int32_t version) {
  std::string bytes = "ZCOR0000code";
  coredriver::putBigEndian32(reinterpret_cast<std::uint8_t*>(bytes.data()) + 4, static_cast<std::uint32_t>(version));
  return bytes;
}

// Hand-made core parameters: a name, "Resolution" and "CoreValue".
class ParameterItem final : public zelktest::AttributeItem {
 public:
  ParameterItem(const std::string& name, std::int32_t width) : AttributeItem(name) {
    getAttributes().add("Resolution", width);
    getAttributes().add("CoreValue", std::int32_t{0});
  }
  zelk::Attribute& coreValue() { return getAttributes().find("CoreValue"); }
};

class LinkInNamespace : public ::testing::Test {
 protected:
  void SetUp() override {
    ZELK_REQUIRE_NETNS();
    std::ofstream(scratch.path() / "Core.cor", std::ios::binary) << codeFile(1);
    std::ofstream(scratch.path() / "core.bcf", std::ios::binary) << "setup";
    auto& settings = link.settings;
    settings.coreAddress = kCoreAddress;
    settings.coreAddressText = L"127.0.0.2";
    settings.codeFilePath = plat::fromUtf8((scratch.path() / "Core.cor").string());
    settings.setupFilePath = plat::fromUtf8((scratch.path() / "core.bcf").string());
    link.meterValue = &status.meterValue();
    link.localAddresses = [] { return std::vector<std::uint32_t>{}; };

    // Eleven-bit gains packed two to a word, then one full word.
    for (int i = 0; i < 5; ++i)
      parameters.push_back(std::make_unique<ParameterItem>("P" + std::to_string(i), i < 4 ? 11 : 32));
    layout.wordCount = core::packWords(
        0, parameters.size(), core::PackingForm::Link, [](std::size_t i) { return i < 4 ? 11 : 32; },
        [&](std::size_t i, const core::BitField& field) {
          layout.parameters.push_back(core::PlacedParameter{parameters[i].get(), field});
        });
    table = std::make_unique<coredriver::CoreParameterTable>(layout, coredriver::CoreParameterTable::Ranges::none);
    link.words = std::make_unique<coredriver::LinkWords>(
        coredriver::WordImage::inMemory(coredriver::WordImage::Form::parameterMessage, table->wordCount()));
    table->feed(link.words.get());
    threadStatus = &status.comThreadStatus();
  }
  void TearDown() override {
    connection.reset();
    zelktest::pumpMessages();
  }
  bool startCore() {
    simulator = std::make_unique<CoreSimulator>(CoreSimulator::Options{});
    std::string why;
    const bool started = simulator->start(&why);
    EXPECT_TRUE(started) << why;
    return started;
  }
  bool coreStatusIs(std::int32_t value, std::chrono::milliseconds limit = 10s) {
    return zelktest::pumpUntil([&] { return status.core("Status").getValueAsLong() == value; }, limit);
  }

  zelktest::ScratchFolder scratch{"coredrivertcp-netns"};
  StatusItems status;
  Recorder recorder;
  AsyncStatusWriter writer;
  LinkContext link{status.lookup(), writer, recorder.poster(), recorder.trace()};
  std::vector<std::unique_ptr<ParameterItem>> parameters;
  core::WordLayout layout;  // the table's, kept as long as it
  std::unique_ptr<coredriver::CoreParameterTable> table;
  zelk::Attribute* threadStatus = nullptr;
  std::unique_ptr<CoreSimulator> simulator;
  std::unique_ptr<CoreConnection> connection;
};

TEST_F(LinkInNamespace, ConnectsCarriesValuesAndMetersAndReconnectsARestartedCore) {
  ASSERT_TRUE(startCore());
  simulator->setMeterBlocks({{3, {0.5F, 1.0F}}});
  ConnectionOptions options;
  options.tickMs = 2;  // the same tick counts, ten times as fast
  connection = std::make_unique<CoreConnection>(link, threadStatus, options);
  connection->start();
  ASSERT_TRUE(coreStatusIs(1));
  for (const char* name : {"UdpSystemStatusService", "SystemStatusService", "DownloadService", "MeterService",
                           "ParameterService", "Q47BackService", "Q47Service"}) {
    EXPECT_EQ(status.core(name).getValueAsString(), L"Started") << name;
  }
  ASSERT_TRUE(zelktest::pumpUntil([&] { return threadStatus->getValueAsLong() == 1; }));

  table->startAll();
  status("Core", "Parameter Communication", "SendCoreStatus").setValue(std::int32_t{1});
  parameters[1]->coreValue().setValue(std::int32_t{0x321});
  parameters[4]->coreValue().setValue(std::int32_t{-7});
  const auto& placed = table->parameters();
  ASSERT_EQ(table->wordCount(), 3);
  ASSERT_TRUE(simulator->waitUntil(
      [&](const CoreSimulator& c) {
        const auto image = c.image();
        return image.size() == 3 && image[2] == 0xFFFFFFF9U;
      },
      5000));
  EXPECT_EQ((simulator->image()[placed[1].word()] & placed[1].mask()) >> placed[1].shift(), 0x321U);

  const zelk::LongArray meters = {3, 0, 0x3F000000, 3, 1, 0x3F800000};
  EXPECT_TRUE(zelktest::pumpUntil([&] { return status.meterValue().getValueAsLongArray() == meters; }));

  // The core goes away: every service fails; it comes back: all connect again.
  simulator.reset();
  ASSERT_TRUE(coreStatusIs(0));
  ASSERT_TRUE(startCore());
  ASSERT_TRUE(coreStatusIs(1, 20s));
  EXPECT_TRUE(simulator->waitUntil([](const CoreSimulator& c) { return c.image().size() == 3 && c.image()[2] == 0xFFFFFFF9U; }, 5000));

  EXPECT_TRUE(connection->stop());
  EXPECT_TRUE(zelktest::pumpUntil([&] { return status.core("Q47Service").getValueAsString() == L"Uninitialized"; }));
}

TEST_F(LinkInNamespace, StopBeforeStartLeavesAtOnceAndNoCoreLeavesAllButTheFirstInitialized) {
  connection = std::make_unique<CoreConnection>(link, threadStatus);
  EXPECT_TRUE(connection->stop());
  // An address on the namespace's link where nothing answers (a core that is off).
  link.settings.coreAddress = 0x0A4D0002;  // 10.77.0.2
  connection = std::make_unique<CoreConnection>(link, threadStatus);
  connection->start();
  zelktest::pumpFor(300ms);
  EXPECT_EQ(status.core("SystemStatusService").getValueAsString(), L"Initialized");
  EXPECT_EQ(status.core("Q47Service").getValueAsString(), L"Initialized");
  EXPECT_NE(status.core("UdpSystemStatusService").getValueAsString(), L"Initialized");
  EXPECT_EQ(status.core("Status").getValueAsLong(), -1);
}

// A burst of changes beyond the link's ring right after a start, with the
// thread's message queue nearly full: the stop goes ahead at once, and no
// change travels as a thread message.
TEST_F(LinkInNamespace, StopGoesAheadOfAFullQueueOfParameterRecords) {
  ConnectionOptions options;
  options.stopWaitMs = 1000;
  link.settings.coreAddress = 0x0A4D0002;  // 10.77.0.2: nothing answers
  connection = std::make_unique<CoreConnection>(link, threadStatus, options);
  connection->start();
  ASSERT_TRUE(zelktest::pumpUntil([&] { return threadStatus->getValueAsLong() == 1; }));
  table->startAll();
  plat::setMessageQueueLimit(16);
  for (std::int32_t value = 1; value <= 3000; ++value) parameters[4]->coreValue().setValue(value);
  const bool stopped = connection->stop();
  plat::setMessageQueueLimit(plat::DEFAULT_MESSAGE_QUEUE_LIMIT);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(connection->hasEnded());
  EXPECT_EQ(recorder.traces().find(L"Post message"), std::wstring::npos) << plat::toUtf8(recorder.traces().substr(0, 2000));
}

// While no core answers (no service has started), the link thread still
// takes the changes at every tick: a full ring empties again, so the main
// thread does not fall back to handing on the whole image for every change.
TEST_F(LinkInNamespace, TheRingIsTakenAtEveryTickWhileNoCoreAnswers) {
  ConnectionOptions options;
  options.tickMs = 2;
  link.settings.coreAddress = 0x0A4D0002;  // 10.77.0.2: nothing answers
  connection = std::make_unique<CoreConnection>(link, threadStatus, options);
  connection->start();
  ASSERT_TRUE(zelktest::pumpUntil([&] { return threadStatus->getValueAsLong() == 1; }));
  // Filled, or (where the link thread drains faster than this loop pushes)
  // a hundred rings' worth taken without filling: either way a push then
  // gets in again only if the thread keeps taking the ring.
  std::size_t pushed = 0;
  while (pushed < 100 * coredriver::LinkWords::kRingCapacity && link.words->push({0, 0, 0xFF, 1}))
    ++pushed;
  EXPECT_TRUE(zelktest::pumpUntil([&] { return link.words->push({0, 0, 0xFF, 2}); }, 2s));
  EXPECT_TRUE(connection->stop());
}

// The plug-in as StartZelk runs it on a Di6, on the shipped tree (whose
// hardware settings name the simulated core's address): every service
// starts, the core status reads 1, and a fader move on an input channel
// reaches the core's image at the word the core laid out for it.
TEST(DriverInTheHost, Di6OnTheShippedTreeConnectsAndCarriesAFaderMove) {
  ZELK_REQUIRE_NETNS();
  zelktest::ScratchFolder scratch{"coredrivertcp-host"};
  CoreSimulator simulator{CoreSimulator::Options{}};
  std::string why;
  ASSERT_TRUE(simulator.start(&why)) << why;
  // Stopped by its destructor too when an assertion ends the test early.
  zelkhost::InProcessHost host(plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), L"Di6", scratch.path() / "appdata", {}, {},
                               zelkhost::StartSwitch::splash);
  ASSERT_NE(host.getPlugin(L"CoreDriverTCP"), nullptr);
  auto attribute = [&](const std::string& path) { return host.getAttribute("Status\\Categories\\" + path); };
  zelk::Attribute* coreStatus = attribute("System Information\\Parameters\\Core\\Attributes\\Status");
  zelk::Attribute* sendSwitch = attribute("Core\\Parameters\\Parameter Communication\\Attributes\\SendCoreStatus");
  zelk::Attribute* address = attribute("System Information\\Parameters\\Core\\Attributes\\IP Address");
  ASSERT_TRUE(coreStatus && sendSwitch && address);
  EXPECT_EQ(address->getValueAsString(), L"127.0.0.2");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return coreStatus->getValueAsLong() == 1; }, 15s));
  EXPECT_EQ(sendSwitch->getValueAsLong(), 1);  // every plug-in has started

  // The first input channel the core carries, and its fader level.
  core::Core* core = core::findCore(host.plugins());
  ASSERT_NE(core, nullptr);
  const zelktest::CoreWordLayout layout(*core, coredriver::CoreParameterTable::Ranges::none);
  const zelktest::PlacedFader found = zelktest::placedFader(*core, layout);
  ASSERT_TRUE(found.placed != nullptr && found.mixerLevel != nullptr);
  core::Channel* channel = found.channel;
  core::Parameter& level = *found.level;
  const coredriver::Parameter* placed = found.placed;
  EXPECT_EQ(level.getAttributes().find("Offset").getValueAsLong(), placed->word());

  found.mixerLevel->setValue(-10.0);
  const std::uint32_t coreValue = static_cast<std::uint32_t>(level.getAttributes().find("CoreValue").getValueAsLong());
  const auto field = [&](const CoreSimulator& c) { return zelktest::fieldOf(c.image(), *placed); };
  EXPECT_TRUE(zelktest::pumpUntil([&] { return field(simulator) == zelktest::fieldValue(coreValue, *placed); }, 5s))
      << "word " << placed->word() << " holds " << field(simulator) << ", the core value is " << coreValue;
  EXPECT_EQ(simulator.image().size(), static_cast<std::size_t>(layout.table.wordCount()));

  // Meters of every block reach the mixer's meters through the core's meter parameters.
  zelk::Attribute& meter = channel->assignedMixerChannel()->functions().find("Fader").parameters()
                               .find("After Fader Meter").getAttributes().find("AudioValue");
  const double silent = meter.getValueAsDouble();
  std::vector<coresim::MeterBlock> blocks;
  for (std::uint32_t block = 0; block < 8; ++block) blocks.push_back({block, std::vector<float>(256, 0.5F)});
  simulator.setMeterBlocks(blocks);
  EXPECT_TRUE(zelktest::pumpUntil([&] { return meter.getValueAsDouble() != silent; }, 5s))
      << "the meter still reads " << silent;

  // Bytes fired on "Q47DataSend" through the Events plug-in reach the core.
  events::Events* eventTree = events::findEvents(host.plugins());
  ASSERT_NE(eventTree, nullptr);
  events::DataEvent* q47Send = eventTree->dataEvents().lookup("Q47DataSend");
  ASSERT_NE(q47Send, nullptr);
  const std::vector<std::uint8_t> bytes = {0x83, 0x02, 0x11, 0xEC, 0x85, 0x02};
  q47Send->fire(events::Data{bytes});
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        const auto received = simulator.q47Bytes();
        return std::search(received.begin(), received.end(), bytes.begin(), bytes.end()) != received.end();
      },
      5s));

  // The words of the Di6's parameters, on the same started host (the other
  // TCP models: words_models_test.cpp).
  {
    SCOPED_TRACE("TheCoresLayoutGivesTheKnownWords");
    expectTheCoresLayoutGivesTheKnownWords(host, kDi6Words, kDi6Parameters);
  }

  host.stop([] { zelktest::pumpMessages(); });
}

}  // namespace
