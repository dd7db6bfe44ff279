// The seven services on the test's own thread: their message rules on
// hand-made messages, and the whole chain against the simulated core on
// loopback ports of the system's choice.

#include <gtest/gtest.h>

#include <fstream>

#include "CoreConnection.h"
#include "TcpServices.h"
#include "TcpTestSupport.h"
#include "coresim/CoreSimulator.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "zelktest/scratch_folder.h"

using namespace coredrivertcp;
using namespace tcptest;
using coresim::Behaviour;
using coresim::CoreSimulator;
using coredriver::serviceStateFailed;
using coredriver::serviceStateInitialized;
using coredriver::serviceStateStarted;

namespace {

// A context over the status items, writing directly (one thread).
struct Context {
  StatusItems status;
  Recorder recorder;
  DirectStatusWriter writer;
  // Members are initialised in declaration order, so the link stands last: it is built from the
  // status items, the writer and the recorder above it.
  LinkContext link{status.lookup(), writer, recorder.poster(), recorder.trace()};
  // The link gets a pointer into this object's own status items, so the pointer is good for as
  // long as the Context lives.
  Context() { link.meterValue = &status.meterValue(); }
};

// --- System status --------------------------------------------------------

struct Card {
  std::uint32_t state, kind, revision, temp1, temp2;
};
// Lays out a status message: word 0 is the card count, words 1 to 20 are the local block, then
// come 13 words whose third and fourth are rate and source (words 23 and 24), then 28 words per
// card. One card thus makes 34 + 28 = 62 words. The default claimedCards of ~0U means the true
// count; another value lets the message claim more cards than it holds.
std::vector<std::uint8_t> statusRecord(const std::vector<Card>& cards, std::uint32_t rate, std::uint32_t source,
                                       std::vector<std::uint32_t> local = {}, std::uint32_t claimedCards = ~0U) {
  std::vector<std::uint32_t> w(1 + 20 + 13, 0);
  w[0] = claimedCards == ~0U ? static_cast<std::uint32_t>(cards.size()) : claimedCards;
  // The local block has room for 20 words; a longer list would run on into the words that hold
  // rate and source.
  for (std::size_t i = 0; i < local.size(); ++i) w[1 + i] = local[i];
  w[1 + 20 + 2] = rate;
  w[1 + 20 + 3] = source;
  for (const Card& c : cards) {
    std::vector<std::uint32_t> record(28, 0);
    record[0] = c.state;
    record[1] = c.kind;
    record[2] = c.revision;
    record[13] = c.temp1;
    record[14] = c.temp2;
    w.insert(w.end(), record.begin(), record.end());
  }
  return words(w);
}

// Builds a whole local block of 20 words with the five words the fan cases vary; the rest stay 0.
// As the cases below expect, (1, 1, 1, 0, 0) reads as fan 1, (1, 1, 0, 0, 0) as 0, and a first
// word of 0 as -1.
std::vector<std::uint32_t> fans(std::uint32_t l0, std::uint32_t l16, std::uint32_t l17, std::uint32_t l18,
                                std::uint32_t l19) {
  std::vector<std::uint32_t> local(20, 0);
  local[0] = l0;
  local[16] = l16;
  local[17] = l17;
  local[18] = l18;
  local[19] = l19;
  return local;
}

// Feeds each message twice, before and after the service has asked for it, so a case proves both
// that an unrequested answer is dropped and what a requested one writes. The last part checks the
// per-card arrays, which must keep one entry per card so that an index means the same card in all
// of them.
TEST(SystemStatus, StatusAnswerFillsCardsClockAndFan) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> payload;
    std::int32_t capacity, fxCount, sampleRate, syncSource, fan;
    std::size_t cards;
  };
  // The fields are state, kind, revision and the two temperatures. The first three cards differ in
  // state with the same kind 2, while the last has kind 5, the one counted as an effects card.
  const Card ok{0, 2, 3, 41, 42}, miss{2, 2, 3, 41, 42}, boot{7, 2, 1, 30, 31}, reverix{0, 5, 2, 20, 21};
  // The numbers after the payload are capacity, effects cards, sample rate, sync source, fan and
  // listed cards. Rate and source are translated, not copied: rates 1, 2 and 4 become 0, 1 and 2,
  // while 3 and 8 become -1; sources 2, 5, 0 and 6 become 0, 1, 2 and 3, and 9 becomes -1. In the
  // last row the count claims 1000 cards but the payload ends after one, so one is listed.
  const Case cases[] = {
      {"no cards", statusRecord({}, 2, 0), 0, 0, 1, 2, -1, 0},
      {"three ok, one missing", statusRecord({ok, ok, ok, miss}, 1, 2, fans(1, 1, 1, 0, 0)), 1, 0, 0, 0, 1, 4},
      {"seven booting", statusRecord(std::vector<Card>(7, boot), 4, 5, fans(1, 1, 0, 0, 0)), 3, 0, 2, 1, 0, 7},
      {"an effects card", statusRecord({reverix}, 3, 6, fans(0, 1, 0, 0, 0)), 0, 1, -1, 3, -1, 1},
      {"count beyond the payload", statusRecord({ok}, 8, 9, {}, 1000), 0, 0, -1, -1, -1, 1},
  };
  for (const Case& c : cases) {
    // A fresh context for each case puts "DSP Capacity Level Set" back to 0; with a shared one,
    // the check that the early message was ignored would fail from the second case on.
    Context context;
    SystemStatusService service(context.link);
    service.onMessage(header(2), c.payload);  // not asked for: ignored
    EXPECT_EQ(context.status.core("DSP Capacity Level Set").getValueAsLong(), 0) << c.what;
    for (int i = 0; i < 102; ++i) service.onTick();  // the 102nd asks for the status
    service.onMessage(header(2), c.payload);
    auto& s = context.status;
    EXPECT_EQ(s.core("DSP Capacity Level").getValueAsLong(), c.capacity) << c.what;
    EXPECT_EQ(s.core("DSP Capacity Level Set").getValueAsLong(), 1) << c.what;
    EXPECT_EQ(s("Core", "FX Card", "Count").getValueAsLong(), c.fxCount) << c.what;
    EXPECT_EQ(s.core("Sample Rate").getValueAsLong(), c.sampleRate) << c.what;
    EXPECT_EQ(s.core("Clock Sync Source").getValueAsLong(), c.syncSource) << c.what;
    EXPECT_EQ(s("System Information", "Local I/O", "Fan").getValueAsLong(), c.fan) << c.what;
    EXPECT_EQ(s.core("Card Types").getValueAsStringArray().size(), c.cards) << c.what;
  }
  Context context;
  SystemStatusService service(context.link);
  for (int i = 0; i < 102; ++i) service.onTick();
  // The missing card keeps its place with an empty type and zeros, although its record carries
  // revision 3 and temperatures 41 and 42. The idle card keeps its type and revision 9, but its
  // temperatures 50 and 51 are shown as 0.
  service.onMessage(header(2), statusRecord({ok, miss, {3, 1, 9, 50, 51}}, 2, 0));
  EXPECT_EQ(context.status.core("Card Types").getValueAsStringArray(),
            (zelk::StringArray{L"DSP", L"", L"Prototype DSP"}));
  EXPECT_EQ(context.status.core("Card States").getValueAsStringArray(), (zelk::StringArray{L"ok", L"miss", L"idle"}));
  EXPECT_EQ(context.status.core("Card Revisions").getValueAsLongArray(), (zelk::LongArray{3, 0, 9}));
  EXPECT_EQ(context.status.core("Card Temps 1").getValueAsLongArray(), (zelk::LongArray{41, 0, 0}));
  EXPECT_EQ(context.status.core("Card Temps 2").getValueAsLongArray(), (zelk::LongArray{42, 0, 0}));
}

// The address list is a big-endian count followed by each address in four bytes, high byte first.
// A text with fewer than four parts gives 0, and a part above 255 is cut to its low byte: 300 is
// 0x12C, which leaves 0x2C.
TEST(SystemStatus, AddressListAndDottedAddresses) {
  EXPECT_EQ(UdpSystemStatusService::addressList({0x0A010203}),
            (std::vector<std::uint8_t>{0, 0, 0, 1, 0x0A, 0x01, 0x02, 0x03}));
  EXPECT_EQ(parseDottedAddress(L"10.1.2.60"), 0x0A01023CU);
  EXPECT_EQ(parseDottedAddress(L"10.1.2"), 0U);
  EXPECT_EQ(parseDottedAddress(L"10.1.2.300"), 0x0A01022CU);  // the low byte counts
}

// --- Meters -----------------------------------------------------------------

TEST(Meters, BlocksBecomeTriples) {
  struct Case {
    std::vector<std::uint32_t> payload;
    zelk::LongArray triples;
  };
  const Case cases[] = {
      {{7, 2, 100, 200, 9, 1, 300}, {7, 0, 100, 7, 1, 200, 9, 0, 300}},
      {{7, 1, 100, 9, 5, 1, 2}, {7, 0, 100}},  // a count beyond the words left ends the walk
      {{4, 0, 5, 1, 60}, {5, 0, 60}},          // an empty block is followed by the next
      {{}, {}},
      {{7, 3, 1}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MeterService::parseMeterBlocks(words(c.payload)), c.triples);
}

// An answer needs an open request, and requests go out on every third tick. While mirroring is on
// with meter mode 1, an answer is still taken but the shown value stays as it was.
TEST(Meters, OnlyARequestedAnswerIsShownAndNotWhileMirrored) {
  Context context;
  MeterService service(context.link);
  service.onMessage(header(1), words({7, 1, 5}));
  EXPECT_TRUE(context.status.meterValue().getValueAsLongArray().empty());
  EXPECT_NE(context.recorder.traces().find(L"Error too many Meter Data Messages received\n"), std::wstring::npos);

  for (int i = 0; i < 3; ++i) service.onTick();  // the third asks
  service.onMessage(header(1), words({7, 1, 5}));
  EXPECT_EQ(context.status.meterValue().getValueAsLongArray(), (zelk::LongArray{7, 0, 5}));

  context.status("Mirroring", "Status", "Meter Mode").setValue(std::int32_t{1});
  context.status("Mirroring", "Status", "Enabled").setValue(std::int32_t{1});
  for (int i = 0; i < 3; ++i) service.onTick();
  service.onMessage(header(1), words({8, 1, 6}));
  EXPECT_EQ(context.status.meterValue().getValueAsLongArray(), (zelk::LongArray{7, 0, 5}));
  for (int i = 0; i < 3; ++i) service.onTick();  // counted: the next request goes out and is shown
  // Mirroring goes off after the request and before its answer, so it is the state when the answer
  // arrives that decides. The empty answer then clears the old triple, which shows that it was
  // written.
  context.status("Mirroring", "Status", "Enabled").setValue(std::int32_t{0});
  service.onMessage(header(1), {});
  EXPECT_TRUE(context.status.meterValue().getValueAsLongArray().empty());
}

// --- I/O system ---------------------------------------------------------------

TEST(Q47, AddressBytesMarkTheirAddressUntilAQuietPeriodOrAFailure) {
  Context context;
  Q47BackService service(context.link);
  auto flags = [&] { return context.status.core("Q47 Communication").getValueAsLongArray(); };
  service.onMessage(header(1), std::vector<std::uint8_t>{0x83, 0x01, 0x78, 0xFE});
  EXPECT_EQ(flags(), (zelk::LongArray{0, 0, 0, 1, 0, 0, 0}));
  // Neither byte may set a flag: 0xC5 has both top bits set, which marks a checksum and not
  // address 5, and 0x87 would be address 7, one past the last flag.
  service.onMessage(header(1), std::vector<std::uint8_t>{0xC5, 0x87});
  EXPECT_EQ(flags(), (zelk::LongArray{0, 0, 0, 1, 0, 0, 0}));
  for (int i = 0; i < 102; ++i) service.onTick();  // heard in this period: stays
  EXPECT_EQ(flags(), (zelk::LongArray{0, 0, 0, 1, 0, 0, 0}));
  // The message fell into the first period of 102 ticks, so that period's end keeps the flag;
  // nothing was heard in the second, so its end clears it.
  for (int i = 0; i < 102; ++i) service.onTick();  // a quiet period clears it
  EXPECT_EQ(flags(), zelk::LongArray(7, 0));
  // Sets flag 0 again first, so that the zeros after onFailed come from the failure and not from
  // the quiet period before.
  service.onMessage(header(1), std::vector<std::uint8_t>{0x80});
  service.onFailed();
  EXPECT_EQ(flags(), zelk::LongArray(7, 0));
}

TEST(Q47, PollHoldsTheSevenWellnessRequests) {
  const auto poll = Q47Service::wellnessPoll();
  // Seven requests of four bytes; the check is fatal because the loop below reads up to index 27.
  ASSERT_EQ(poll.size(), 28U);
  for (std::uint8_t a = 0; a < 7; ++a) {
    EXPECT_EQ(poll[4 * a], 0x80 | a);
    EXPECT_EQ(poll[4 * a + 1], 0x01);
    EXPECT_EQ(poll[4 * a + 2], 0x78);
    // 0x01 + 0x78 = 0x79, its complement is 0x86, the low six bits are 0x06, and the two top bits
    // that mark a checksum make 0xC6. The address is not summed, so all seven requests end in the
    // same byte.
    EXPECT_EQ(poll[4 * a + 3], 0xC6);  // checksum: complement of command and data, six bits
  }
}

// The result is 1 when every service has started, 0 when one has failed and -1 when one is still
// waiting. Mode 0 gives -1 even with all of them started.
TEST(OverallStatus, ModeZeroAllStartedOneFailedOrWaiting) {
  const std::vector<std::wstring> started(7, L"Started");
  auto with = [&](const wchar_t* state) {
    auto states = started;
    states[3] = state;
    return states;
  };
  EXPECT_EQ(overallCoreStatus(1, started), 1);
  EXPECT_EQ(overallCoreStatus(0, started), -1);
  EXPECT_EQ(overallCoreStatus(1, with(L"Failed")), 0);
  EXPECT_EQ(overallCoreStatus(1, with(L"WaitForConnect")), -1);
}

// --- The chain against the simulated core ----------------------------------------

class Chain : public ::testing::Test {
 protected:
  // The simulator starts first because build() asks it for its ports. The link's word image has 8
  // words, the size the image tests expect to arrive at the core.
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(core.start(&why)) << why;
    writeCodeFiles(1);
    context.link.settings.coreAddress = 0x7F000001;
    context.link.settings.coreAddressText = L"127.0.0.1";
    context.link.localAddresses = [] { return std::vector<std::uint32_t>{0x7F000001, 0x0A4D0001}; };
    context.link.words = std::make_unique<coredriver::LinkWords>(
        coredriver::WordImage::inMemory(coredriver::WordImage::Form::parameterMessage, 8));
  }
  // Every service is stopped before the first is deinitialised, and the simulator goes last, so
  // that it outlives its clients. The list is empty when a test or SetUp ended before build().
  void TearDown() override {
    if (!services.empty()) {
      for (auto& service : services) service->stop();
      for (auto& service : services) service->deinitialize();
    }
    core.stop();
  }
  void writeCodeFiles(std::uint32_t version) {
    // The version is a big-endian word after the four leading letters, of which just the low byte
    // is filled, so it has to fit in one char. A list of characters keeps the zero bytes, where a
    // string literal would end at the first.
    code = {'Z', 'C', 'O', 'R', 0, 0, 0, static_cast<char>(version), 'c', 'o', 'd', 'e'};
    // The stream is a temporary, closed and written out at the end of the statement, so the file
    // is complete before a service reads it. Calling this again replaces the contents under the
    // same path.
    std::ofstream(scratch.path() / "Core.cor", std::ios::binary) << code;
    std::ofstream(scratch.path() / "core.bcf", std::ios::binary) << "setup";
    context.link.settings.codeFilePath = plat::fromUtf8((scratch.path() / "Core.cor").string());
    context.link.settings.setupFilePath = plat::fromUtf8((scratch.path() / "core.bcf").string());
  }
  // The seven services in their order, on the simulator's ports.
  void build() {
    services.push_back(std::make_unique<UdpSystemStatusService>(context.link));
    services.push_back(std::make_unique<SystemStatusService>(context.link));
    services.push_back(std::make_unique<DownloadService>(context.link));
    services.push_back(std::make_unique<MeterService>(context.link));
    services.push_back(std::make_unique<ParameterService>(context.link));
    services.push_back(std::make_unique<Q47BackService>(context.link));
    services.push_back(std::make_unique<Q47Service>(context.link));
    const std::uint8_t ids[] = {coresim::udpSystemStatus, coresim::systemStatus, coresim::download, coresim::meter,
                                coresim::parameter, coresim::q47Back, coresim::q47};
    for (std::size_t i = 0; i < services.size(); ++i) {
      context.link.bindServiceAttribute(*services[i]);
      connection.add(*services[i]);
      connection.setPort(static_cast<std::int32_t>(i), core.port(ids[i]));
    }
    // Port 0 lets the system choose a free one, so test runs side by side do not collide.
    connection.setLocalDatagramPort(0);
    connection.initializeAll();
  }
  // A service with data pending counts as up too, since it may be waiting for an answer at the
  // moment of the look.
  bool allStarted() {
    for (auto& service : services) {
      if (!isState(*service, serviceStateStarted()) && !isState(*service, coredriver::serviceStateDataPending())) {
        return false;
      }
    }
    return true;
  }
  bool allFailed() {
    for (auto& service : services) {
      if (!isState(*service, serviceStateFailed())) return false;
    }
    return true;
  }
  void startChain() {
    build();
    connection.startServices();
    ASSERT_TRUE(pumpUntil(connection, [&] { return allStarted(); }));
  }
  // One tick, then the answers it brings.
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) connection.tick();
    pumpUntil(connection, [] { return false; }, 2);
  }
  ParameterService& parameters() { return static_cast<ParameterService&>(*services[4]); }
  zelk::Attribute& sendSwitch() { return context.status("Core", "Parameter Communication", "SendCoreStatus"); }

  CoreSimulator core{CoreSimulator::ephemeral()};
  zelktest::ScratchFolder scratch{"coredrivertcp"};
  std::string code;
  Context context;
  std::vector<std::unique_ptr<coredriver::Service>> services;
  // Declared last and so destroyed first: it was given references to the services, which in turn
  // were built on the context's link.
  coredriver::ServiceConnection connection{0x7F000001};
};

TEST_F(Chain, ServicesConnectInTurnAndTheMatchingCodeIsNotDownloaded) {
  startChain();
  EXPECT_EQ(core.announcedAddresses(), std::vector<std::uint32_t>{0x0A4D0001});  // loopback left out
  EXPECT_EQ(connection.coreCodeVersion(), 1);
  EXPECT_EQ(core.messagesReceived(coresim::download), 0U);
  EXPECT_EQ(context.status.core("ParameterService").getValueAsString(), L"Started");
  ASSERT_TRUE(pumpUntil(connection, [&] { return core.messagesReceived(coresim::q47Back) == 1; }));

  // Every 102 ticks the I/O-system poll goes out; a status request and a ping every 101.
  tick(102);
  // 28 bytes are the seven requests of four bytes. They may arrive in pieces, so the test waits
  // for the full number before it compares them.
  ASSERT_TRUE(pumpUntil(connection, [&] { return core.q47Bytes().size() == 28; }));
  EXPECT_EQ(core.q47Bytes(), Q47Service::wellnessPoll());
  ASSERT_TRUE(pumpUntil(connection, [&] { return context.status.core("DSP Capacity Level Set").getValueAsLong() == 1; }));
  EXPECT_EQ(context.status.core("Card States").getValueAsStringArray(), (zelk::StringArray{L"ok", L"ok", L"ok"}));
}

TEST_F(Chain, AnotherCodeVersionIsDownloadedBeforeTheChainGoesOn) {
  // Has to come before the chain starts, since the version is compared on the way up. The
  // simulated core holds version 1, which SetUp's file matches, so 9 forces the download.
  writeCodeFiles(9);
  startChain();
  EXPECT_EQ(core.downloadedCode(), std::vector<std::uint8_t>(code.begin(), code.end()));
  EXPECT_EQ(core.downloadedSetup(), (std::vector<std::uint8_t>{'s', 'e', 't', 'u', 'p'}));
  EXPECT_EQ(core.codeVersion(), 9);
  EXPECT_TRUE(context.recorder.posts().empty());
}

// Starts the chain by hand, because startChain() waits for all services to come up and here they
// must not.
TEST_F(Chain, MissingCodeFileIsAnErrorAndHoldsTheChain) {
  context.link.settings.codeFilePath = L"/nonexistent/Core.cor";
  build();
  connection.startServices();
  ASSERT_TRUE(pumpUntil(connection, [&] { return core.messagesReceived(coresim::download) == 1; }));
  // Gives the chain time to go on wrongly; the meter service, next after the download, must still
  // be merely initialised afterwards.
  pumpUntil(connection, [] { return false; }, 100);
  EXPECT_TRUE(isState(*services[3], serviceStateInitialized()));
  EXPECT_TRUE(context.recorder.posted(
      messagelog::kError, L"Core: The core's code file /nonexistent/Core.cor cannot be read: the core's code cannot "
                          L"be checked or downloaded."));
  EXPECT_TRUE(context.recorder.posted(messagelog::kError,
                                      L"Core: Core code download: /nonexistent/Core.cor cannot be read; nothing was sent."));

  DownloadService& download = static_cast<DownloadService&>(*services[2]);
  // Hands a failure answer straight to the service, without the simulator; its two payload bytes,
  // 3 and 17, must appear as numbers in the message.
  download.onMessage(header(7), std::vector<std::uint8_t>{3, 17});
  EXPECT_TRUE(context.recorder.posted(messagelog::kError, L"Core: Code download failed with Error : 3  17 "));
}

TEST_F(Chain, ImageGoesOutOnlyWithTheSendSwitchAndCarriesEveryChangeInOrder) {
  startChain();
  tick(5);
  EXPECT_EQ(core.imagesReceived(), 0U);  // "SendCoreStatus" still -1

  coredriver::LinkWords& words = *context.link.words;
  // A change names a word, a shift, a mask and a value. 0x1FF shifted by 8 is 0x1FF00, which the
  // mask 0xFF00 cuts to 0xFF00, so the extra bit cannot spill into the upper half. The next change
  // fills the low byte with 0x12 and leaves the rest, giving 0xFF12.
  ASSERT_TRUE(words.push({5, 8, 0xFF00, 0x1FF}));
  ASSERT_TRUE(words.push({5, 0, 0xFF, 0x12}));
  // A burst between two ticks: every change is taken, in order.
  for (std::int32_t value = 1; value <= 1000; ++value)
    ASSERT_TRUE(words.push({2, 0, 0xFFFFFFFF, value}));

  sendSwitch().setValue(std::int32_t{1});
  // Each pass ticks once more until the last value of the burst has arrived. The size is tested
  // before word 2 is read, as the core has no image at first.
  ASSERT_TRUE(pumpUntil(connection, [&] {
    tick();
    return core.imagesReceived() > 0 && core.image().size() == 8 && core.image()[2] == 1000;
  }));
  EXPECT_EQ(core.image()[5], 0x0000FF12U);
  const std::uint8_t* image = words.image().data();
  // The message has 8 header bytes before its words, and word 5 starts 5 * 4 = 20 bytes after
  // them.
  EXPECT_EQ(coredriver::getBigEndian32(image + 8 + 20), 0x0000FF12U);
  EXPECT_EQ(coredriver::getBigEndian32(image), 0x00030001U);  // 0, service 3, type 1
}

// Counted from the tick that sends the image: 50 ticks bring nothing, the 51st sends it again, 50
// more leave the link up, and the 102nd fails it.
TEST_F(Chain, UnansweredImageIsSentAgainAtTick51AndFailsTheLinkAtTick102) {
  startChain();
  sendSwitch().setValue(std::int32_t{1});
  // Set after the chain is up, so the silence hits the image's answer and not the start.
  core.setBehaviour(coresim::parameter, Behaviour::silent);
  tick();
  ASSERT_TRUE(pumpUntil(connection, [&] { return core.imagesReceived() == 1; }));
  tick(50);
  EXPECT_EQ(core.imagesReceived(), 1U);
  tick();
  ASSERT_TRUE(pumpUntil(connection, [&] { return core.imagesReceived() == 2; }));
  tick(50);
  EXPECT_FALSE(allFailed());
  tick();
  EXPECT_TRUE(allFailed());
}

TEST_F(Chain, ParameterFailureIsLoggedOnceAndTheNextImageStillGoesOut) {
  startChain();
  sendSwitch().setValue(std::int32_t{1});
  core.setBehaviour(coresim::parameter, Behaviour::refuseAnswer);
  for (std::size_t images = 1; images <= 3; ++images) {
    tick();
    // Waits for the answer as well as the image: while one image is outstanding no new one goes
    // out, and the next tick would then bring none.
    ASSERT_TRUE(pumpUntil(connection, [&] { return core.imagesReceived() == images && !parameters().imageOutstanding(); }));
  }
  std::size_t errors = 0;
  for (const auto& [type, text] : context.recorder.posts()) {
    if (type == messagelog::kError && text == L"Core: The core reported a parameter failure.") ++errors;
  }
  EXPECT_EQ(errors, 1U);
  EXPECT_FALSE(allFailed());
}

// A ping goes out at the 51st tick and then every 101 ticks.
TEST_F(Chain, AFourthUnansweredPingFailsEveryService) {
  startChain();
  core.setAnswersPings(false);
  tick(51 + 101 + 101);  // three pings, none answered
  EXPECT_FALSE(pumpUntil(connection, [&] { return allFailed(); }, 200));
  tick(101);
  EXPECT_TRUE(pumpUntil(connection, [&] { return allFailed(); }));
}

TEST_F(Chain, AnsweredPingsKeepTheLinkUp) {
  startChain();
  // Steps of ten let the answers in between pings. The 600 ticks cover pings at 51, 152, 253, 354,
  // 455 and 556, more than enough to fail a link whose answers were not counted.
  for (int i = 0; i < 60; ++i) tick(10);  // six pings, each answered long before the next
  EXPECT_FALSE(allFailed());
  EXPECT_TRUE(allStarted());
}

// Extra answers do not bank credit: a core that answered every ping three
// times and then falls silent fails at its fourth unanswered ping.
TEST_F(Chain, RepeatedPingAnswersDoNotDelayTheFailureOfASilentCore) {
  startChain();
  core.setPingAnswers(3);
  tick(51);
  for (int ping = 0; ping < 3; ++ping) {
    pumpUntil(connection, [] { return false; }, 100);  // all three answers are in
    tick(101);
  }
  pumpUntil(connection, [] { return false; }, 100);
  core.setPingAnswers(0);
  tick(101 + 101 + 101);  // three pings, none answered
  EXPECT_FALSE(pumpUntil(connection, [&] { return allFailed(); }, 200));
  tick(101);
  EXPECT_TRUE(pumpUntil(connection, [&] { return allFailed(); }));
}

// The first service starts and sends its list, but the missing answer keeps the chain from going
// on. After 200 ticks it is still started; the 201st fails all services, including those that
// never got their turn to connect.
TEST_F(Chain, NoAnswerToTheAddressListFailsEveryServiceAfter200Ticks) {
  core.setBehaviour(coresim::udpSystemStatus, Behaviour::silent);
  build();
  connection.startServices();
  ASSERT_TRUE(pumpUntil(connection, [&] { return isState(*services[0], serviceStateStarted()); }));
  tick(200);
  EXPECT_TRUE(isState(*services[0], serviceStateStarted()));
  tick();
  EXPECT_TRUE(allFailed());
  EXPECT_TRUE(isState(*services[1], serviceStateFailed()));
}

}  // namespace
