// The link against simulated receivers in the second namespace of a pair:
// the adapter is zelk0 (10.77.0.1), the receivers live on 10.77.0.2. The
// link and the receivers run on a clock ten times faster than the wall (fast
// enough for a short test, slow enough that a loaded machine does not make a
// receiver miss its answer window).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>

#include "Link.h"
#include "Protocol.h"
#include "SennheiserLinkImpl.h"
#include "platform/debug_output.h"
#include "platform/socket.h"
#include "recording_sink.h"
#include "sennheisersim/SennheiserSim.h"
#include "zelktest/network_namespace.h"

namespace {

using sennheisertest::RecordingSink;

constexpr std::uint32_t kSpeed = 10;
const std::string kKeyA = "EM6000-1234._ssc._udp.local";
const std::string kKeyB = "EM6000-5678._ssc._udp.local";

std::string connected(const std::string& key, const std::string& address) {
  return "deviceConnected(" + key + "," + key + "," + address + ")";
}

// Receivers made on a thread that entered the peer namespace: their sockets
// and their serving threads live there.
std::vector<std::unique_ptr<sennheisersim::SimulatedReceiver>> receiversInPeer(
    const std::vector<sennheisersim::SimulatedReceiver::Options>& options) {
  std::vector<std::unique_ptr<sennheisersim::SimulatedReceiver>> receivers;
  std::thread([&] {
    if (!zelktest::enterPeerNamespace()) return;
    for (const auto& o : options) receivers.push_back(std::make_unique<sennheisersim::SimulatedReceiver>(o));
  }).join();
  return receivers;
}

TEST(LinuxSockets, UnicastGoesToTheSocketBoundToTheAddress) {
  ZELK_REQUIRE_NETNS();
  const auto own = zelktest::privateNetworkNamespace()->own;
  plat::Socket wildcard = plat::Socket::open(plat::Socket::Type::datagram);
  plat::Socket specific = plat::Socket::open(plat::Socket::Type::datagram);
  ASSERT_EQ(wildcard.setReuseAddress(true), 0);
  ASSERT_EQ(wildcard.bind(plat::SocketAddress::any(4545)), 0);
  ASSERT_EQ(specific.setReuseAddress(true), 0);
  ASSERT_EQ(specific.bind(plat::SocketAddress{own, 4545}), 0);
  plat::Socket sender = plat::Socket::open(plat::Socket::Type::datagram);
  const std::uint8_t bytes[] = {'h', 'i'};
  ASSERT_TRUE(sender.sendTo(bytes, plat::SocketAddress{own, 4545}).ok());
  std::uint8_t buffer[16];
  plat::SocketAddress from;
  plat::IoResult got;
  for (int i = 0; i < 1000 && !(got = specific.receiveFrom(buffer, from)).ok(); ++i) {
    std::this_thread::yield();
  }
  EXPECT_EQ(got.bytes, 2U);
  EXPECT_TRUE(wildcard.receiveFrom(buffer, from).wouldBlock());
}

TEST(SennheiserLinkWithReceivers, FindsServesLosesFollowsAndStops) {
  ZELK_REQUIRE_NETNS();
  const auto net = *zelktest::privateNetworkNamespace();
  sennheisersim::SimulatedReceiver::Options a;
  a.address = net.peer;
  a.sscPort = 45;
  a.instance = "EM6000-1234";
  a.speed = kSpeed;
  sennheisersim::SimulatedReceiver::Options b = a;
  b.sscPort = 47;
  b.instance = "EM6000-5678";
  auto receivers = receiversInPeer({a, b});
  ASSERT_EQ(receivers.size(), 2U) << "no peer namespace";
  ASSERT_TRUE(receivers[0]->ok());
  ASSERT_TRUE(receivers[1]->ok());
  auto& simA = *receivers[0];
  auto& simB = *receivers[1];

  RecordingSink sink;
  sennheiser::setLibraryClock(sennheiser::steadyClock(kSpeed));
  sennheiserlinklibrary::SennheiserLinkLibrary* link = nullptr;
  GetSennheiserLinkLibrary(&link, &sink);
  // However the test ends, the link stops before the sink it calls goes.
  struct Release {
    sennheiserlinklibrary::SennheiserLinkLibrary* link;
    ~Release() {
      link->release();
      sennheiser::setLibraryClock(sennheiser::steadyClock());
    }
  } release{link};
  link->start("zelk0");
  ASSERT_TRUE(link->isStarted());

  // Both receivers, on their two ports, are found once and served.
  ASSERT_TRUE(sink.waitFor(connected(kKeyA, "10.77.0.2:45")));
  ASSERT_TRUE(sink.waitFor(connected(kKeyB, "10.77.0.2:47")));
  ASSERT_TRUE(sink.waitFor("channelName(" + kKeyA + ",0,Vocal 1)"));
  ASSERT_TRUE(sink.waitFor("channelName(" + kKeyB + ",1,Vocal 2)"));
  ASSERT_TRUE(sink.waitFor("meterElement0Level(" + kKeyA + ",0,-50)"));
  ASSERT_TRUE(sink.waitFor("batteryTimeText(" + kKeyA + ",0,3:20)"));
  ASSERT_TRUE(sink.waitFor("carrier(" + kKeyB + ",1,549000)"));
  EXPECT_FALSE(simB.requests().empty());
  ASSERT_TRUE(sink.waitFor("tick()", 3));
  EXPECT_EQ(sink.count(connected(kKeyA, "10.77.0.2:45")), 1U);
  EXPECT_EQ(sink.countPrefix("deviceDisconnected"), 0U);

  // A new device gets its nineteen requests twice at once.
  const auto requests = simA.requests();
  const auto refresh = sennheiser::refreshRequests();
  ASSERT_GE(requests.size(), 38U);
  EXPECT_TRUE(std::equal(refresh.begin(), refresh.end(), requests.begin()));
  EXPECT_TRUE(std::equal(refresh.begin(), refresh.end(), requests.begin() + 19));

  // Each kind of call comes on its own thread: pump, discovery, reader.
  std::set<std::thread::id> pump, discovery, reader;
  for (const auto& call : sink.calls()) {
    if (call.text.rfind("deviceConnected", 0) == 0) pump.insert(call.thread);
    else if (call.text == "tick()") discovery.insert(call.thread);
    else reader.insert(call.thread);
  }
  ASSERT_EQ(pump.size(), 1U);
  ASSERT_EQ(discovery.size(), 1U);
  ASSERT_EQ(reader.size(), 1U);
  EXPECT_EQ((std::set<std::thread::id>{*pump.begin(), *discovery.begin(), *reader.begin(), std::this_thread::get_id()})
                .size(),
            4U);

  // Identify and output level reach the receiver; its answer comes back.
  link->identify(kKeyA, 1);
  link->setOutputLevel(kKeyA, 1, -9);
  link->identify("EM6000-9999._ssc._udp.local", 0);
  ASSERT_TRUE(sink.waitFor("outputLevel(" + kKeyA + ",1,-9)"));
  const auto after = simA.requests();
  EXPECT_NE(std::find(after.begin(), after.end(), R"({"rx2":{"identify":null}})"), after.end());

  // One silent cycle: lost; answering again: found again.
  simA.setBehaviour(sennheisersim::Behaviour::silent);
  ASSERT_TRUE(sink.waitFor("deviceDisconnected(" + kKeyA + "," + kKeyA + ",10.77.0.2:45)"));
  simA.setBehaviour(sennheisersim::Behaviour::normal);
  ASSERT_TRUE(sink.waitFor(connected(kKeyA, "10.77.0.2:45"), 2));

  // Moved to another port: followed there, its answers still attributed.
  simA.moveTo(46);
  ASSERT_TRUE(sink.waitFor(connected(kKeyA, "10.77.0.2:46")));
  sink.clear();
  ASSERT_TRUE(sink.waitFor("channelName(" + kKeyA + ",0,Vocal 1)"));

  link->stop();
  const auto lines = sink.lines();
  // Values read while the threads wind down may come between the two lines;
  // nothing comes after the second.
  const auto shuttingDown = std::find(lines.begin(), lines.end(), "log(PROT : Shutting down Sennheiser SSC)");
  ASSERT_NE(shuttingDown, lines.end());
  EXPECT_EQ(lines.back(), "log(PROT : Sennheiser SSC shut down)");
  EXPECT_EQ(sink.countPrefix("log("), 2U);
  EXPECT_FALSE(link->isStarted());
}

TEST(SennheiserLinkWithReceivers, BadAnswersAreDroppedWithTheirTraces) {
  ZELK_REQUIRE_NETNS();
  const auto net = *zelktest::privateNetworkNamespace();
  sennheisersim::SimulatedReceiver::Options a;
  a.address = net.peer;
  a.speed = kSpeed;
  auto receivers = receiversInPeer({a});
  ASSERT_EQ(receivers.size(), 1U);
  auto& sim = *receivers[0];
  sim.setBehaviour(sennheisersim::Behaviour::smallRecord);

  RecordingSink sink;
  plat::DebugOutputCapture trace;
  sennheiser::SennheiserLinkController controller(&sink, "zelk0", sennheiser::steadyClock(kSpeed));
  controller.setRunning(true);
  ASSERT_TRUE(controller.startLink("zelk0"));
  ASSERT_TRUE(sink.waitFor("tick()", 2));
  for (int i = 0; i < 2000 && trace.text().find(L"wrong size") == std::wstring::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_NE(trace.text().find(L"mDNSServer : Decoding error - wrong size !\n"), std::wstring::npos);
  EXPECT_EQ(sink.countPrefix("deviceConnected"), 0U);

  // No receiver answers with more than 512 bytes: such an answer is dropped.
  sim.setBehaviour(sennheisersim::Behaviour::oversized);
  const std::size_t ticks = sink.countPrefix("tick()");
  ASSERT_TRUE(sink.waitFor("tick()", ticks + 2));
  EXPECT_EQ(sink.countPrefix("deviceConnected"), 0U);

  // Found, then answering with invalid JSON: no values, no failure.
  sim.setBehaviour(sennheisersim::Behaviour::invalidJson);
  ASSERT_TRUE(sink.waitFor("deviceConnected"));
  sim.setBehaviour(sennheisersim::Behaviour::normal);
  ASSERT_TRUE(sink.waitFor("channelName"));
  controller.shutdown();
}

}  // namespace
