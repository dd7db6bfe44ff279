// The framing and the service states against the simulated core on loopback.

#include <gtest/gtest.h>

#include <algorithm>

#include "LinkTestSupport.h"
#include "platform/socket.h"

using namespace linktest;
using coresim::Behaviour;
using coresim::CoreSimulator;

namespace {

// Four services linked to a simulated core. The tests move the connection on themselves, with
// pumpUntil for socket events and tick for time, so the retry and timeout periods are counted in
// ticks and not by the clock.
class CoreLink : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // The core comes first because its ports are ephemeral: their numbers, read below, exist only
    // once it runs.
    ASSERT_TRUE(core.start(&why)) << why;
    udp.announce = true;
    udp.waitForAnswer = true;
    // The status service asks with type 6 and waits for the answer, so a type 7 message is already
    // in its list when the chain has started.
    status.request = 6;
    status.waitForAnswer = true;
    // The order of adding is the order in which the chain connects, and it gives the indices that
    // setPort takes below.
    for (Probe* probe : {&udp, &status, &meter, &parameter}) connection.add(*probe);
    connection.setLocalDatagramPort(0);
    connection.setPort(0, core.port(coresim::udpSystemStatus));
    connection.setPort(1, core.port(coresim::systemStatus));
    connection.setPort(2, core.port(coresim::meter));
    connection.setPort(3, core.port(coresim::parameter));
    connection.initializeAll();
  }
  // The first test stops and deinitializes the connection itself, so both calls have to bear being
  // made twice.
  void TearDown() override {
    connection.stopAll();
    connection.deinitializeAll();
    core.stop();
  }

  bool all(const ServiceState& state) {
    for (std::size_t i = 0; i < connection.size(); ++i) {
      if (!isState(connection.service(i), state)) return false;
    }
    return true;
  }
  // A service that has read a header and waits for the payload is in DataPending. It counts as
  // started here; otherwise the answer would depend on when the check falls.
  bool allStarted() {
    for (std::size_t i = 0; i < connection.size(); ++i) {
      if (!isState(connection.service(i), serviceStateStarted()) &&
          !isState(connection.service(i), serviceStateDataPending())) {
        return false;
      }
    }
    return true;
  }
  // When the chain does not come up, the assertion records the failure but leaves only this
  // helper; the calling test runs on.
  void startChain() {
    connection.startServices();
    ASSERT_TRUE(pumpUntil(connection, [&] { return allStarted(); }));
  }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) connection.tick();
  }

  // Members are destroyed in reverse order: the connection goes first, then the probes added to
  // it, then the host they were built with.
  CoreSimulator core{CoreSimulator::ephemeral()};
  RecordingHost host;
  Probe udp{host, kUdpSystemStatusId, "UdpSystemStatusService", true};
  Probe status{host, kSystemStatusId, "SystemStatusService"};
  Probe meter{host, kMeterId, "MeterService"};
  Probe parameter{host, kParameterId, "ParameterService"};
  ServiceConnection connection{0x7F000001};
};

TEST_F(CoreLink, ChainConnectsServiceAfterServiceAndPublishesTheirStates) {
  host.traceOn = true;
  startChain();
  const std::wstring change = L"Service : ParameterService changed from state : Initialized to : WaitForConnect";
  EXPECT_TRUE(std::any_of(host.logs.begin(), host.logs.end(), [&](const auto& log) {
    return log.first == ServiceHost::LogType::sysInfo && log.second == change;
  }));
  EXPECT_TRUE(udp.answered);
  ASSERT_FALSE(status.messages.empty());
  EXPECT_EQ(status.messages[0].type, 7);
  EXPECT_EQ(getBigEndian32(status.messages[0].payload.data()), 1U);  // the core's code version
  // A message with a payload passes through DataPending, which is never published.
  status.queueMessage(status.makeEmptyMessage(1));
  ASSERT_TRUE(pumpUntil(connection, [&] { return status.messages.size() == 2; }));
  EXPECT_EQ(status.messages[1].payload, coresim::StatusRecord::typical().encode());
  // The status service has passed through DataPending by now and is still held to the same three
  // states as the others.
  const std::vector<std::wstring> normalStart = {L"Initialized", L"WaitForConnect", L"Started"};
  for (const char* name : {"UdpSystemStatusService", "SystemStatusService", "MeterService", "ParameterService"}) {
    EXPECT_EQ(host.published[name], normalStart) << name;
  }
  // Stopping leads back to Initialized; it takes deinitializeAll to reach Uninitialized.
  connection.stopAll();
  EXPECT_TRUE(all(serviceStateInitialized()));
  connection.deinitializeAll();
  EXPECT_TRUE(all(serviceStateUninitialized()));
  EXPECT_EQ(host.published["MeterService"].back(), L"Uninitialized");
}

TEST_F(CoreLink, RefusedConnectFailsEveryServiceAndTheChainComesBackAfterTheRetryPeriod) {
  // The parameter service is the last of the chain, so the other three have connected once before
  // its connect is refused. That is why each of them counts one failure, and why udp has two
  // connects after the retry where parameter has one.
  core.setListening(coresim::parameter, false);
  connection.startServices();
  ASSERT_TRUE(pumpUntil(connection, [&] { return parameter.failures > 0; }));
  EXPECT_TRUE(all(serviceStateFailed()));
  for (Probe* probe : {&udp, &status, &meter}) EXPECT_EQ(probe->failures, 1);
  EXPECT_FALSE(parameter.socketOpen());
  // The port stays in use: the system cannot hand it to another program's
  // listener, which would answer the connects meant to be refused.
  plat::Socket other = plat::Socket::open(plat::Socket::Type::stream);
  EXPECT_NE(other.bind(plat::SocketAddress{0x7F000001, core.port(coresim::parameter)}), 0);

  core.setListening(coresim::parameter, true);
  ticks(199);
  EXPECT_TRUE(all(serviceStateFailed()));  // no retry before the period is over
  // The 200th tick since the failure starts the chain again from its first service.
  ticks(1);
  ASSERT_TRUE(pumpUntil(connection, [&] { return allStarted(); }));
  EXPECT_EQ(parameter.connects, 1);
  EXPECT_EQ(udp.connects, 2);
  // Retries do not publish WaitForConnect again.
  const auto& published = host.published["UdpSystemStatusService"];
  EXPECT_EQ(std::count(published.begin(), published.end(), L"WaitForConnect"), 1);
}

// The offline editor's core is not there: every retry of the status datagram
// is refused. The trace says so once, and once more when the core answers.
TEST_F(CoreLink, ACoreThatIsNotThereIsTracedOnceAndOnceMoreWhenItAnswers) {
  // Binding to port 0 and closing the socket again yields a port number on which nothing listens;
  // a datagram sent there over loopback is refused.
  plat::Socket nobody = plat::Socket::open(plat::Socket::Type::datagram);
  ASSERT_EQ(nobody.bind(plat::SocketAddress{0x7F000001, 0}), 0);
  const std::uint16_t silent = nobody.localAddress().value().port;
  nobody.close();
  connection.setPort(0, silent);
  connection.startServices();
  // The first refusal follows from startServices alone; each later one needs the 200 ticks of the
  // retry period first.
  for (int retry = 1; retry <= 3; ++retry) {
    if (retry > 1) ticks(200);
    ASSERT_TRUE(pumpUntil(connection, [&] { return udp.failures >= retry; })) << "retry " << retry;
  }
  const std::wstring refused = L"Service : UdpSystemStatusService Connection refused, error code 10061";
  // Counts how often the text occurs in the whole trace. A plain find would not show whether the
  // second and third refusals were traced as well.
  const auto count = [&](const std::wstring& part) {
    std::size_t found = 0;
    for (std::size_t at = host.traces.find(part); at != std::wstring::npos; at = host.traces.find(part, at + 1))
      ++found;
    return found;
  };
  EXPECT_EQ(count(refused), 1U) << host.traces;

  // The next retry takes the new port, without the connection being initialized again.
  connection.setPort(0, core.port(coresim::udpSystemStatus));
  ticks(200);
  ASSERT_TRUE(pumpUntil(connection, [&] { return allStarted(); })) << host.traces;
  EXPECT_EQ(count(L"Service : UdpSystemStatusService hears the core again\n"), 1U) << host.traces;
  EXPECT_EQ(count(refused), 1U);
}

TEST_F(CoreLink, HeaderAndPayloadArrivingInPiecesAreAssembled) {
  // Set before the chain starts, so the type 7 answer that the start waits for comes in pieces
  // too.
  core.setBehaviour(coresim::systemStatus, Behaviour::split);
  startChain();
  status.queueMessage(status.makeEmptyMessage(1));
  ASSERT_TRUE(pumpUntil(connection, [&] { return status.messages.size() == 2; }));
  EXPECT_EQ(status.messages[0].type, 7);
  EXPECT_EQ(status.messages[0].payload.size(), 4U);
  EXPECT_EQ(status.messages[1].type, 2);
  EXPECT_EQ(status.messages[1].payload, coresim::StatusRecord::typical().encode());
  EXPECT_TRUE(isState(status, serviceStateStarted()));
}

TEST_F(CoreLink, SeveralMessagesInOneReadAreTakenOneByOne) {
  core.setMeterBlocks({{7, {1.0F, 2.0F}}, {9, {}}});
  core.setBehaviour(coresim::meter, Behaviour::join);
  startChain();
  meter.queueMessage(meter.makeEmptyMessage(1));
  // A single request is sent, yet three equal messages must come out, since the joined answer puts
  // them into the stream back to back.
  ASSERT_TRUE(pumpUntil(connection, [&] { return meter.messages.size() == 3; }));
  for (const auto& message : meter.messages) {
    ASSERT_EQ(message.payload.size(), 6U * 4U);
    // Block 7 fills words 0 to 3 (number, count 2, two values) and block 9 words 4 and 5 (number,
    // count 0), six words in all. 0x3F800000 is the bit pattern of 1.0F.
    EXPECT_EQ(getBigEndian32(message.payload.data()), 7U);
    EXPECT_EQ(getBigEndian32(message.payload.data() + 4), 2U);
    EXPECT_EQ(getBigEndian32(message.payload.data() + 8), 0x3F800000U);
    EXPECT_EQ(getBigEndian32(message.payload.data() + 16), 9U);
  }
}

TEST_F(CoreLink, BlockedSendKeepsItsMessageAndAFullQueueIsDropped) {
  startChain();
  parameter.setLimit(5);
  core.setBehaviour(coresim::parameter, Behaviour::stall);
  ASSERT_TRUE(pumpUntil(connection, [&] { return parameter.isWritable(); }));

  // Images of 256 Ki words, each marked in its last word, until the socket is full.
  constexpr std::uint32_t kWords = 1U << 18;
  // Counts the images given to a writable socket, the one cut short included. Each is 1 MiB plus
  // its header, and the bound of 200 ends the loop if the socket never fills up.
  std::uint32_t sent = 0;
  auto image = [&](std::uint32_t mark) {
    Message message = parameter.makeMessage(1, 4 * kWords);
    // The mark sits in the last four bytes, so the core sees it only if the image has arrived to
    // its end.
    putBigEndian32(message.data() + message.size() - 4, mark);
    return message;
  };
  while (parameter.isWritable() && sent < 200) parameter.queueMessage(image(++sent));
  ASSERT_FALSE(parameter.isWritable());
  EXPECT_TRUE(parameter.hasUnsent());  // kept, not dropped
  EXPECT_EQ(parameter.queuedCount(), 0U);

  // The message cut short is not part of the queue, whose count was 0 beside it. Four more
  // therefore stay below the limit of 5.
  for (int i = 0; i < 4; ++i) parameter.queueMessage(image(1000));
  EXPECT_EQ(parameter.queuedCount(), 4U);
  EXPECT_EQ(host.traces.find(L"Service : Buffers deleted\n"), std::wstring::npos);
  parameter.queueMessage(image(1000));  // the fifth: the queue goes, this one with it
  EXPECT_EQ(parameter.queuedCount(), 0U);
  EXPECT_NE(host.traces.find(L"Service : Buffers deleted\n"), std::wstring::npos);

  // The core reads again: every image that was not dropped arrives whole, the
  // kept one included, and the stream stays in step.
  core.setBehaviour(coresim::parameter, Behaviour::normal);
  // The five images marked 1000 were dropped and must not be counted; the one cut short was kept
  // and must be.
  ASSERT_TRUE(pumpUntil(connection, [&] { return core.imagesReceived() == sent; }, 20000));
  EXPECT_TRUE(pumpUntil(connection, [&] { return !parameter.hasUnsent() && parameter.isWritable(); }));
  const auto words = core.image();
  ASSERT_EQ(words.size(), kWords);
  // The core holds the image that came last. It has to be the kept one, not one marked 1000.
  EXPECT_EQ(words.back(), sent);
  EXPECT_EQ(core.openConnections(coresim::parameter), 1U);
  EXPECT_TRUE(allStarted());
}

// A parameter image of `words` words whose word i holds mark * 0x10000 + i.
Message markedImage(Service& service, std::uint32_t words, std::uint32_t mark) {
  Message message = service.makeMessage(1, 4 * words);
  // Mark 2 gives word 5 the value 0x20005. In an image of 256 Ki words i runs past 0xFFFF, so word
  // 0x10000 of mark 1 equals word 0 of mark 2; at one and the same index two marks still differ.
  for (std::uint32_t i = 0; i < words; ++i) putBigEndian32(message.data() + kHeaderSize + 4 * i, mark * 0x10000 + i);
  return message;
}

bool holdsMarkedImage(const std::vector<std::uint32_t>& words, std::uint32_t count, std::uint32_t mark) {
  // The size is compared first, so that the loop cannot read beyond the end of a shorter image.
  if (words.size() != count) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Checking every word finds a shift, a mix of two images or leftover 0xEE bytes, which a mark
    // in the last word alone would miss.
    if (words[i] != mark * 0x10000 + i) return false;
  }
  return true;
}

TEST_F(CoreLink, SendFromTheCallersBytesCutShortIsFinishedLaterWithTheBytesOfTheSend) {
  startChain();
  core.setBehaviour(coresim::parameter, Behaviour::stall);
  ASSERT_TRUE(pumpUntil(connection, [&] { return parameter.isWritable(); }));

  // Sent straight from the caller's bytes until one no longer fits whole.
  constexpr std::uint32_t kWords = 1U << 18;
  Message bytes;
  std::uint32_t sent = 0;
  // The loop ends with the first send that leaves a rest behind. Until then each image has gone
  // out whole from the caller's bytes, with nothing kept in the service.
  while (!parameter.hasUnsent() && sent < 200) {
    // Each round replaces the bytes of the round before, so the service must not refer to them
    // after its call has returned.
    bytes = markedImage(parameter, kWords, ++sent);
    parameter.sendMessage(bytes);
  }
  ASSERT_TRUE(parameter.hasUnsent());
  EXPECT_FALSE(parameter.isWritable());
  EXPECT_EQ(parameter.queuedCount(), 0U);
  // The caller's bytes are free again once the call returns.
  std::fill(bytes.begin() + kHeaderSize, bytes.end(), std::uint8_t{0xEE});

  core.setBehaviour(coresim::parameter, Behaviour::normal);
  ASSERT_TRUE(pumpUntil(connection, [&] { return core.imagesReceived() == sent; }, 20000));
  // The words must be those of the time of the call, not the 0xEE that fills the caller's payload
  // since.
  EXPECT_TRUE(holdsMarkedImage(core.image(), kWords, sent));
  EXPECT_TRUE(pumpUntil(connection, [&] { return !parameter.hasUnsent() && parameter.isWritable(); }));
  EXPECT_EQ(core.openConnections(coresim::parameter), 1U);
  EXPECT_TRUE(allStarted());
}

TEST_F(CoreLink, MessageLargerThanTheSendBufferArrivesWholeAndWhatFollowsWaitsBehindIt) {
  parameter.largest = 16 * 1024;  // the socket takes far less than one image
  startChain();
  // The core reads nothing until both sends are made: a reader draining the
  // loopback as fast as it fills would let one send take the whole image.
  core.setBehaviour(coresim::parameter, Behaviour::stall);
  ASSERT_TRUE(pumpUntil(connection, [&] { return parameter.isWritable(); }));

  constexpr std::uint32_t kWords = 1U << 18;
  Message first = markedImage(parameter, kWords, 1);
  parameter.sendMessage(first);
  ASSERT_TRUE(parameter.hasUnsent());
  Message second = markedImage(parameter, kWords, 2);
  // The first message is cut somewhere in its payload. Bytes of the second written now would be
  // read by the core as the missing part of the first, and the framing would be lost, so the
  // second has to wait.
  parameter.sendMessage(second);
  EXPECT_EQ(parameter.queuedCount(), 1U);  // behind the rest of the first, as a copy
  std::fill(first.begin() + kHeaderSize, first.end(), std::uint8_t{0xEE});
  std::fill(second.begin() + kHeaderSize, second.end(), std::uint8_t{0xEE});

  core.setBehaviour(coresim::parameter, Behaviour::normal);
  ASSERT_TRUE(pumpUntil(connection, [&] { return core.imagesReceived() == 2; }, 20000));
  // The core keeps only the latest image, so finding mark 2 after two images also shows that they
  // came in order.
  EXPECT_TRUE(holdsMarkedImage(core.image(), kWords, 2));
  EXPECT_TRUE(pumpUntil(connection, [&] { return !parameter.hasUnsent() && parameter.queuedCount() == 0; }));
  EXPECT_EQ(core.openConnections(coresim::parameter), 1U);
  EXPECT_TRUE(allStarted());
}

TEST_F(CoreLink, SendBeforeTheConnectionKeepsACopyThatLeavesOnceConnected) {
  Message bytes = markedImage(parameter, 16, 3);
  // With no connection yet there is nothing to send to, so the message goes to the queue whole. It
  // leaves during or after startChain without another call from the test.
  parameter.sendMessage(bytes);
  EXPECT_EQ(parameter.queuedCount(), 1U);
  std::fill(bytes.begin() + kHeaderSize, bytes.end(), std::uint8_t{0xEE});
  startChain();
  ASSERT_TRUE(pumpUntil(connection, [&] { return core.imagesReceived() == 1; }));
  EXPECT_TRUE(holdsMarkedImage(core.image(), 16, 3));
}

TEST_F(CoreLink, PeerCloseFailsEveryServiceAtOnce) {
  startChain();
  // The connect completes in the kernel; wait until the core has taken it.
  ASSERT_TRUE(core.waitUntil([](const CoreSimulator& c) { return c.openConnections(coresim::meter) == 1; }, 5000));
  core.dropConnections(coresim::meter);
  ASSERT_TRUE(pumpUntil(connection, [&] { return meter.failures > 0; }));
  // The meter service stands inside the chain. Those before it and the one after it must fail with
  // it, although their own connections were not dropped.
  EXPECT_TRUE(all(serviceStateFailed()));
  EXPECT_NE(host.traces.find(L"MeterService connection closed by the core"), std::wstring::npos);
  for (std::size_t i = 0; i < connection.size(); ++i) EXPECT_FALSE(connection.service(i).socketOpen());
  // No readable closed socket is left for the loop to spin on.
  EXPECT_FALSE(connection.pump(0));
}

TEST_F(CoreLink, BadHeaderOrOverlongPayloadFailsTheLink) {
  struct Case {
    Behaviour behaviour;
    std::uint32_t limit;
    const wchar_t* trace;
  };
  // The first case has a broken header, the second a good one whose length is over the service's
  // limit. The single block makes 12 words (number, count, ten values), 48 bytes against a limit
  // of 16.
  const Case cases[] = {{Behaviour::badHeader, Service::kDefaultPayloadLimit, L"MeterService bad message header"},
                        {Behaviour::normal, 16, L"MeterService bad message header (type 2, length 48)"}};
  core.setMeterBlocks({{1, std::vector<float>(10, 0.5F)}});
  for (const Case& c : cases) {
    core.setBehaviour(coresim::meter, c.behaviour);
    meter.limit = c.limit;
    connection.stopAll();
    connection.deinitializeAll();
    connection.initializeAll();  // takes the new limit
    // The trace is emptied so that each case finds only its own text; both texts begin alike.
    host.traces.clear();
    startChain();
    meter.queueMessage(meter.makeEmptyMessage(1));
    // One refused header brings down all services: where the next message would begin in that
    // stream is no longer known.
    ASSERT_TRUE(pumpUntil(connection, [&] { return all(serviceStateFailed()); }));
    EXPECT_TRUE(meter.messages.empty());
    EXPECT_NE(host.traces.find(c.trace), std::wstring::npos) << host.traces;
  }
}

// A listener whose accept queue is full: a connect to it neither completes nor is refused.
class SilentPeer {
 public:
  // Nothing here ever accepts, so connections that complete stay in the queue and keep it full for
  // as long as the peer lives.
  SilentPeer() {
    listener_ = plat::Socket::open(plat::Socket::Type::stream);
    listener_.bind(plat::SocketAddress::loopback(0));
    listener_.listen(0);
    // The bind to port 0 left the choice to the system, so the number is read back from the
    // socket.
    port = listener_.localAddress()->port;
    // A backlog of 0 may still let a connection or so complete; several connects make sure that
    // the queue is full before the tested one comes.
    for (int i = 0; i < 4; ++i) {
      fillers_.push_back(plat::Socket::open(plat::Socket::Type::stream));
      fillers_.back().connect(plat::SocketAddress::loopback(port));
    }
  }
  std::uint16_t port = 0;

 private:
  plat::Socket listener_;
  std::vector<plat::Socket> fillers_;
};

TEST(CoreLinkTimeout, ConnectTimesOutAfter200TicksAndARetryGetsTheWholeTime) {
  SilentPeer peer;
  RecordingHost host;
  Probe probe{host, kParameterId, "ParameterService"};
  ServiceConnection connection{0x7F000001};
  connection.add(probe);
  connection.setPort(0, peer.port);
  connection.initializeAll();
  connection.startServices();
  // The condition is never true, so this pumps for the full time given and lets a wrongly
  // completed or refused connect show itself before the state is checked.
  pumpUntil(connection, [] { return false; }, 100);
  ASSERT_TRUE(isState(probe, serviceStateWaitForConnect()));

  for (int i = 0; i < 200; ++i) connection.tick();
  EXPECT_TRUE(isState(probe, serviceStateWaitForConnect()));
  // The connect may wait for 200 ticks; the 201st fails it.
  connection.tick();
  EXPECT_TRUE(isState(probe, serviceStateFailed()));
  EXPECT_EQ(probe.failures, 1);

  for (int i = 0; i < 200; ++i) connection.tick();  // the 200th tick retries
  ASSERT_TRUE(isState(probe, serviceStateWaitForConnect()));
  connection.tick();
  EXPECT_TRUE(isState(probe, serviceStateWaitForConnect()));  // not the one tick left over
  // With the tick above these make 200 since the retry, so the next one is the 201st and fails it,
  // just as in the first attempt.
  for (int i = 0; i < 199; ++i) connection.tick();
  EXPECT_TRUE(isState(probe, serviceStateWaitForConnect()));
  connection.tick();
  EXPECT_TRUE(isState(probe, serviceStateFailed()));
  connection.stopAll();
  connection.deinitializeAll();
}

}  // namespace
