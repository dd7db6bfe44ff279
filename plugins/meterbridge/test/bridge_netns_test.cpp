// The meter bridge on a Di6 as StartZelk runs it, inside the private network
// namespace of scripts/netns: with the own address 127.0.0.1 and the device
// network enabled, a receiver on port 3333 gets a 656-byte datagram every
// 100 ms (to 127.0.0.255, on the loopback) whose word 0 follows input 1's
// level; disabling the network sends one blank datagram and stops. And the
// whole road in one run: the simulated core's readings, through the core
// driver and metering, into the datagram's word 0.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coresim/CoreSimulator.h"
#include "meterbridge/MeterBridgeClient.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Received {
  std::vector<std::uint8_t> bytes;
  Clock::time_point at;
  std::uint32_t word(std::size_t slot) const {
    const std::uint8_t* b = bytes.data() + slot * 4;
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  }
  bool blank() const {
    for (std::size_t slot = 0; slot < bytes.size() / 4; ++slot) {
      if (word(slot) != 0xFFu) return false;
    }
    return bytes.size() == 656;
  }
};

class Receiver {
 public:
  Receiver() {
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(3333);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    bound_ = socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Receiver() {
    if (socket_ >= 0) ::close(socket_);
  }
  bool bound() const { return bound_; }

  // The next datagram within the limit, pumping the main thread's messages meanwhile.
  std::optional<Received> next(std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (Clock::now() < end) {
      zelktest::pumpMessages();
      pollfd wait{socket_, POLLIN, 0};
      if (::poll(&wait, 1, 10) == 1) {
        std::vector<std::uint8_t> bytes(2048);
        const ssize_t got = ::recv(socket_, bytes.data(), bytes.size(), 0);
        if (got >= 0) {
          bytes.resize(static_cast<std::size_t>(got));
          return Received{bytes, Clock::now()};
        }
      }
    }
    return std::nullopt;
  }

 private:
  int socket_ = -1;
  bool bound_ = false;
};

class MeterBridgeOnTheNetwork : public testing::Test {
 protected:
  void SetUp() override {
    ZELK_REQUIRE_NETNS();
    host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), L"Di6",
                                                      scratch_.path() / "appdata", zelkhost::HostLog{},
                                                      zelkhost::PluginStarted{}, zelkhost::StartSwitch::splash);
  }
  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
    host_.reset();
  }
  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = host_->getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }
  // The own address 127.0.0.1 and the device network enabled: the bridge runs.
  void enableTheNetwork() {
    at("Status\\Categories\\System Information\\Parameters\\Lumnet\\Attributes\\IP address")
        .setValue(std::wstring(L"127.0.0.1"));
    at("Status\\Categories\\Lumnet\\Parameters\\Enabled\\Attributes\\Value").setValue(std::int32_t{1});
  }

  zelktest::ScratchFolder scratch_{"meterbridge-netns"};
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_F(MeterBridgeOnTheNetwork, BroadcastsInputOnesLevelEveryPeriodUntilTheNetworkIsDisabled) {
  auto* bridge = dynamic_cast<meterbridge::MeterBridgeClient*>(host_->getPlugin(L"MeterBridge"));
  ASSERT_NE(bridge, nullptr);
  Receiver receiver;
  ASSERT_TRUE(receiver.bound());
  zelk::Attribute& level = at("VirtualDesk\\Strips\\1\\Meters\\MeterBridge Meter\\Attributes\\Value");
  level.setValue(std::int32_t{127});
  enableTheNetwork();
  ASSERT_TRUE(bridge->isRunning());
  EXPECT_EQ(at("Status\\Categories\\Meterbridge\\Parameters\\Status\\Attributes\\Networkaddress").getValueAsString(),
            L"127.0.0.255");

  // The start's blanks, then the meters from the first second on.
  std::optional<Received> datagram = receiver.next(2s);
  ASSERT_TRUE(datagram);
  EXPECT_TRUE(datagram->blank());
  do {
    datagram = receiver.next(3s);
    ASSERT_TRUE(datagram);
  } while (datagram->blank());
  std::vector<Received> meters{*datagram};
  while (meters.size() < 6) {
    datagram = receiver.next(1s);
    ASSERT_TRUE(datagram);
    meters.push_back(*datagram);
  }
  for (const Received& received : meters) {
    ASSERT_EQ(received.bytes.size(), 656u);
    EXPECT_EQ(received.word(0) & 0xFFu, 0u);     // full scale
    EXPECT_EQ(received.word(163), 0x000000FFu);  // the pad word
  }
  const auto period = std::chrono::duration_cast<std::chrono::milliseconds>(meters.back().at - meters.front().at) /
                      static_cast<int>(meters.size() - 1);
  EXPECT_GT(period, 70ms);
  EXPECT_LT(period, 130ms);

  level.setValue(std::int32_t{0});
  bool followed = false;
  for (int i = 0; i < 5 && !followed; ++i) {
    datagram = receiver.next(1s);
    ASSERT_TRUE(datagram);
    followed = (datagram->word(0) & 0xFFu) == 127u;
  }
  EXPECT_TRUE(followed);

  at("Status\\Categories\\Lumnet\\Parameters\\Enabled\\Attributes\\Value").setValue(std::int32_t{0});
  EXPECT_FALSE(bridge->isRunning());
  // What was on its way, then exactly one blank, then nothing.
  std::size_t blanks = 0;
  while ((datagram = receiver.next(400ms))) {
    if (datagram->blank()) {
      ++blanks;
    } else {
      EXPECT_EQ(blanks, 0u) << "a meter datagram after the blank";
    }
  }
  EXPECT_EQ(blanks, 1u);
}

// The simulated core on the core's address before the host starts, every
// meter it reports at one level.
class MeterBridgeFedByTheCore : public MeterBridgeOnTheNetwork {
 protected:
  void SetUp() override {
    ZELK_REQUIRE_NETNS();
    core_.setMeterBlocks(coresim::uniformMeterBlocks(-6.0));
    std::string why;
    ASSERT_TRUE(core_.start(&why)) << why;
    MeterBridgeOnTheNetwork::SetUp();
  }
  void TearDown() override {
    MeterBridgeOnTheNetwork::TearDown();
    core_.stop();
  }

  coresim::CoreSimulator core_{coresim::CoreSimulator::Options{}};
};

TEST_F(MeterBridgeFedByTheCore, WordZeroFollowsTheCoresReadingOfInputOne) {
  Receiver receiver;
  ASSERT_TRUE(receiver.bound());
  zelk::Attribute& coreStatus = at("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Status");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreStatus.getValueAsLong() == 1; }, 90s));
  zelk::Attribute& level = at("VirtualDesk\\Strips\\1\\Meters\\MeterBridge Meter\\Attributes\\Value");
  enableTheNetwork();

  // The datagram's level byte counts down from 127 (silence) as the meter
  // lights: word 0 shows what the core reads of input 1 once metering has
  // carried the reading into the strip's "MeterBridge Meter".
  const auto shows = [&](std::int32_t lit, const Received& datagram) {
    const auto byte = static_cast<std::int32_t>(datagram.word(0) & 0xFFu);
    return datagram.bytes.size() == 656 && !datagram.blank() && std::abs(byte - (127 - lit)) <= 1;
  };
  // A settled reading: the meter lit as asked, then a datagram that shows
  // what it holds. Metering carries the core's readings into the meter and the
  // bridge the meter into its datagrams, each at its own pace on a loaded
  // machine: the case waits for the two in turn, and the limit only ends a
  // case that would never see them.
  const auto settles = [&](auto lighter, std::int32_t& lit) {
    const Clock::time_point end = Clock::now() + 90s;
    const auto left = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()); };
    if (!zelktest::pumpUntil([&] { return lighter(level.getValueAsLong()); }, left())) return false;
    while (Clock::now() < end) {
      std::optional<Received> datagram = receiver.next(left());
      if (!datagram) return false;
      lit = level.getValueAsLong();
      if (lighter(lit) && shows(lit, *datagram)) return true;
    }
    return false;
  };
  std::int32_t loud = 0;
  ASSERT_TRUE(settles([](std::int32_t lit) { return lit > 0; }, loud))
      << "input 1's MeterBridge Meter holds " << level.getValueAsLong();

  core_.setMeterBlocks(coresim::uniformMeterBlocks(-40.0));
  std::int32_t quiet = 0;
  EXPECT_TRUE(settles([&](std::int32_t lit) { return lit < loud; }, quiet))
      << "input 1's MeterBridge Meter holds " << level.getValueAsLong() << ", was " << loud;
}

}  // namespace
