// The value types and the pure helpers: address and MAC texts, masks, PCI
// location texts.

#include <gtest/gtest.h>

#include "Backend.h"
#include "Pci.h"
#include "network/Network.h"

namespace network {
namespace {

TEST(IPv4AddressTest, TextsKeepTheirFormOrBecomeZero) {
  struct Case {
    const wchar_t* text;
    const wchar_t* kept;
    std::array<std::uint8_t, 4> octets;
  } cases[] = {
      {L"192.168.1.10", L"192.168.1.10", {192, 168, 1, 10}},
      {L"10..0.0.1", L"10..0.0.1", {10, 0, 0, 1}},        // the empty piece is dropped
      {L"10.0.1", L"0.0.0.0", {0, 0, 0, 0}},              // three pieces
      {L"300.1.2.3", L"300.1.2.3", {44, 1, 2, 3}},        // low 8 bits
      {L"192.168.001.010", L"192.168.001.010", {192, 168, 1, 10}},
      {L"a.b.c.d", L"a.b.c.d", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const IPv4Address address(c.text);
    EXPECT_EQ(address.text, c.kept);
    EXPECT_EQ(address.octets, c.octets);
  }
  EXPECT_EQ(IPv4Address(10, 0, 0, 1).text, L"10.0.0.1");
}

TEST(IPv4AddressTest, OnlyPlainDottedAddressesAreValid) {
  for (const wchar_t* good : {L"0.0.0.0", L"192.168.1.10", L"255.255.255.255", L"010.0.0.1"}) {
    EXPECT_TRUE(IPv4Address::isValidText(good)) << good;
  }
  for (const wchar_t* bad : {L"", L"1.2.3", L"1.2.3.4 x", L"1.2.3.4;reboot", L"256.1.1.1", L"1..2.3", L"-1.2.3.4",
                             L"1.2.3.4.5", L" 1.2.3.4", L"1234.1.1.1"}) {
    EXPECT_FALSE(IPv4Address::isValidText(bad)) << bad;
  }
}

TEST(MACAddressTest, TextAndBytes) {
  const MACAddress fromText(std::wstring(L"00:1A:2B:3C:4D:5E"));
  EXPECT_EQ(fromText.text, L"00:1A:2B:3C:4D:5E");
  EXPECT_EQ(fromText.bytes, (std::array<std::uint8_t, 6>{0, 26, 43, 60, 77, 94}));
  const MACAddress dashes(std::wstring(L"00-1A-2B-3C-4D-5E"));
  EXPECT_EQ(dashes.text, L"00-1A-2B-3C-4D-5E");
  EXPECT_EQ(dashes.bytes, (std::array<std::uint8_t, 6>{}));
  EXPECT_EQ(MACAddress(std::array<std::uint8_t, 6>{0, 26, 43, 60, 77, 94}).text, L"0:26:43:60:77:94");
  EXPECT_EQ(MACAddress().text, L"0:0:0:0:0:0");
}

TEST(MaskTest, PrefixesAndMasks) {
  EXPECT_EQ(maskFromPrefix(24), L"255.255.255.0");
  EXPECT_EQ(maskFromPrefix(0), L"0.0.0.0");
  EXPECT_EQ(maskFromPrefix(32), L"255.255.255.255");
  EXPECT_EQ(maskFromPrefix(33), L"");
  EXPECT_EQ(prefixFromMask(L"255.255.240.0"), 20u);
  EXPECT_EQ(prefixFromMask(L"0.0.0.0"), 0u);
  EXPECT_FALSE(prefixFromMask(L"255.0.255.0"));
  EXPECT_FALSE(prefixFromMask(L"64"));
}

TEST(PciLocationTest, LocationTexts) {
  struct Case {
    const wchar_t* text;
    std::int32_t bus, device, function;
  } cases[] = {
      {L"@system32\\drivers\\pci.sys,#65536;PCI bus %1, device %2, function %3;(0,31,6)", 0, 31, 6},
      {L"@pci.sys,#65536;PCI bus %1, device %2, function %3;(0, 31, 6)", 0, 31, 6},
      {L"PCI bus 3, device 8, function 0", 3, 8, 0},
      {L"@pci.sys,#65536;PCI bus %1, device %2, function %3;(1,8)", 0, 0, 0},
      {L"somewhere else", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const PciLocation location = parseLocationText(c.text);
    EXPECT_EQ(location.bus, c.bus) << c.text;
    EXPECT_EQ(location.device, c.device) << c.text;
    EXPECT_EQ(location.function, c.function) << c.text;
  }
}

TEST(PciLocationTest, SysfsNamesAreHexadecimal) {
  const auto location = parseSysfsAddress("0000:00:1f.6");
  ASSERT_TRUE(location);
  EXPECT_EQ(location->bus, 0);
  EXPECT_EQ(location->device, 31);
  EXPECT_EQ(location->function, 6);
  EXPECT_EQ(parseSysfsAddress("0000:01:08.0")->device, 8);
  EXPECT_FALSE(parseSysfsAddress("1-1:1.0"));
  EXPECT_FALSE(parseSysfsAddress("0000:00:1f.6x"));
}

}  // namespace
}  // namespace network
