// The bridge: when it runs, where it sends, the blank datagrams around every
// switch, the meter datagrams of the send thread, and setRunning from another
// thread.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bridge_fixture.h"
#include "zelktest/message_pump.h"

namespace meterbridgetest {

using namespace std::chrono_literals;

// Drives the bridge through status attributes, as the host would change them, and judges it by its
// own status values and by what the fixture's transport has recorded.
class Bridge : public BridgeFixture {
 protected:
  // The address goes in before the network is enabled, so the change that enables it already finds
  // an address to derive the target from.
  void enableNetwork(const std::wstring& ownAddress) {
    status("System Information", "Lumnet", "IP address").setValue(ownAddress);
    status("Lumnet", "Enabled", "Value").setValue(std::int32_t{1});
  }
  // Counts over what the transport holds, so a test calls transport->forget() first when it wants
  // the blanks of one step alone.
  std::size_t blanks() const {
    std::size_t count = 0;
    for (const SentDatagram& datagram : transport->sent())
      count += datagram.blank() ? 1 : 0;
    return count;
  }
  std::int32_t bridgeState() { return status("Meterbridge", "Status", "Status").getValueAsLong(); }
  std::wstring networkAddress() { return status("Meterbridge", "Status", "Networkaddress").getValueAsString(); }
};

TEST_F(Bridge, StartsStoppedAndRunsOnceASettingChanges) {
  writeMap("<Paths/>");
  // Both settings are in place before the bridge exists. They would let it run, yet startBridge
  // leaves it stopped, because only a later change makes it decide.
  status("System Information", "Lumnet", "IP address").setValue(std::wstring(L"192.168.1.20"));
  status("Lumnet", "Enabled", "Value").setValue(std::int32_t{1});
  startBridge();
  EXPECT_FALSE(bridge->isRunning());
  EXPECT_TRUE(transport->sent().empty());
  EXPECT_EQ(status("Meterbridge", "Status", "MeterCount").getValueAsLong(), 0);

  // The bridge's own switch only makes it decide again.
  status("Meterbridge", "Status", "Enabled").setValue(std::int32_t{0});
  EXPECT_TRUE(bridge->isRunning());
  EXPECT_EQ(bridgeState(), 1);
  EXPECT_EQ(networkAddress(), L"192.168.1.255");
  // Stopping first sends nothing (the client was closed); then the start's and the decision's blanks.
  const std::vector<SentDatagram> sent = transport->sent();
  // An assertion that ends the test, since the next lines index both entries.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(sent[0].blank());
  EXPECT_TRUE(sent[1].blank());
  EXPECT_EQ(sent[0].address, "192.168.1.255:3333");

  // A decision of a running bridge: stop, start, decision.
  transport->forget();
  status("Mirroring", "Status", "Meter Mode").setValue(std::int32_t{1});
  EXPECT_TRUE(bridge->isRunning());
  // One more than from a stopped bridge: closing an open client sends a blank as well.
  EXPECT_EQ(blanks(), 3u);
}

TEST_F(Bridge, MirroringHoldsItOffAndOnlyARunningBridgeSendsItsLastBlank) {
  writeMap("<Paths/>");
  startBridge();
  // Mirroring being enabled does not hold the bridge off by itself; it still starts below, and
  // stops only once Mode becomes 1 too.
  status("Mirroring", "Status", "Enabled").setValue(std::int32_t{1});
  enableNetwork(L"10.0.0.7");
  ASSERT_TRUE(bridge->isRunning());
  EXPECT_EQ(networkAddress(), L"10.0.0.255");

  transport->forget();
  status("Mirroring", "Status", "Mode").setValue(std::int32_t{1});
  EXPECT_FALSE(bridge->isRunning());
  EXPECT_EQ(bridgeState(), 0);
  // The single blank belongs to the stop. The decision that follows does not start the bridge
  // again, so neither a start nor a decision adds one.
  EXPECT_EQ(blanks(), 1u);
  transport->forget();
  // The bridge decides again here while already stopped, and a stop of a closed client must stay
  // silent.
  status("System Information", "Lumnet", "IP address").setValue(std::wstring(L"10.0.0.8"));
  EXPECT_FALSE(bridge->isRunning());
  EXPECT_TRUE(transport->sent().empty());
}

TEST_F(Bridge, AnOwnAddressWithoutADotOrNoneLeavesItStopped) {
  writeMap("<Paths/>");
  startBridge();
  // With no dot there is no last part to replace, so the name is published unchanged as the
  // network address, but the bridge does not start on it.
  enableNetwork(L"consolehost");
  EXPECT_FALSE(bridge->isRunning());
  EXPECT_EQ(networkAddress(), L"consolehost");
  EXPECT_EQ(bridgeState(), 0);
  EXPECT_TRUE(transport->sent().empty());

  // An explicit request gets past neither the dotless address nor, below, the empty one.
  bridge->setRunning(true);
  EXPECT_FALSE(bridge->isRunning());
  status("System Information", "Lumnet", "IP address").setValue(std::wstring());
  bridge->setRunning(true);
  EXPECT_FALSE(bridge->isRunning());
  EXPECT_TRUE(transport->sent().empty());
}

TEST_F(Bridge, SendsTheMetersEveryPeriodAndNothingAfterItStopped) {
  zelk::Attribute& level = meter("1", L"Input", "MeterBridge Meter");
  writeMap(
      "<Paths><Path><Root>VirtualDesk\\Strips\\*\\Attributes\\Type=Input</Root>"
      "<SubItem Category=\"Level\"><Root>Meters\\MeterBridge Meter</Root><Attribute>Value</Attribute></SubItem>"
      "</Path></Paths>");
  startBridge(10, 10);
  EXPECT_EQ(status("Meterbridge", "Status", "MeterCount").getValueAsLong(), 1);
  level.setValue(std::int32_t{127});
  enableNetwork(L"127.0.0.1");
  ASSERT_TRUE(bridge->isRunning());
  // Returns the word of input 1 from the newest datagram. With nothing sent, or a blank as the
  // newest, it gives 0xFFFFFFFF, which equals neither awaited word, so the polling simply goes on.
  auto lastWord = [this] {
    const std::vector<SentDatagram> sent = transport->sent();
    return sent.empty() || sent.back().blank() ? std::uint32_t{0xFFFFFFFF} : sent.back().words[0];
  };
  // Level 127 encodes as 0x00 in the lowest byte. Peak and gain reduction are not mapped and stay
  // 0xFF, and the top byte has no gate or overload bit.
  ASSERT_TRUE(zelktest::pumpUntil([&] { return lastWord() == 0x00FFFF00u; }));
  level.setValue(std::int32_t{0});
  // Polls for the new value instead of checking the next datagram, because one with the old level
  // may still be the newest. Level 0 encodes as 0x7F.
  ASSERT_TRUE(zelktest::pumpUntil([&] { return lastWord() == 0x00FFFF7Fu; }));
  EXPECT_EQ(transport->sent().back().words.size(), meterbridge::kDatagramWords);
  EXPECT_EQ(transport->sent().back().address, "127.0.0.255:3333");

  status("Lumnet", "Enabled", "Value").setValue(std::int32_t{0});
  EXPECT_FALSE(bridge->isRunning());
  // Counted after the stop has returned, so a datagram the send thread let out late would raise
  // the count during the sleep below, and the blank would no longer be the last word to the
  // receiver.
  const std::size_t sent = transport->sent().size();
  EXPECT_TRUE(transport->sent().back().blank());
  std::this_thread::sleep_for(60ms);
  EXPECT_EQ(transport->sent().size(), sent);
}

TEST_F(Bridge, SetRunningFromAnotherThreadTakesEffectOnTheMainThread) {
  writeMap("<Paths/>");
  startBridge();
  // Only the address is set; this test never enables the network. The start further down therefore
  // comes from the request itself and not from a decision on the settings.
  status("System Information", "Lumnet", "IP address").setValue(std::wstring(L"192.168.1.20"));
  // The join makes sure the request has been made before the next check, so a bridge still stopped
  // there shows a deferred request, not a slow thread.
  std::thread([this] { bridge->setRunning(true); }).join();
  EXPECT_FALSE(bridge->isRunning());  // not before the main thread has taken the request
  ASSERT_TRUE(zelktest::pumpUntil([&] { return bridge->isRunning(); }));
  EXPECT_EQ(bridgeState(), 1);
  std::thread([this] { bridge->setRunning(false); }).join();
  ASSERT_TRUE(zelktest::pumpUntil([&] { return !bridge->isRunning(); }));
  EXPECT_EQ(bridgeState(), 0);
}

}  // namespace meterbridgetest
