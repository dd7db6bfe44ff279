// Surface bays without the device: descriptions, the list's order, LED
// reports, firmware clearing commands, input and service reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SurfaceBay.h"

namespace {

using namespace surfacebay;
using Bytes = std::vector<std::uint8_t>;

TEST(SurfaceBayDescription, FieldsKindAndGeneration) {
  struct Case {
    std::wstring text;
    std::int32_t address, major, second, third, fourth, generation;
    BayKind kind;
  };
  const std::vector<Case> cases = {
      {L"dazedazo address 07 revision 01.02.03", 7, 1, 2, 3, 0, 0, BayKind::fader},
      {L"Mirak rovudivado dazedazo address 12 revision 10.20.30.4567 end", 12, 10, 20, 30, 4567, 5, BayKind::control},
      {L"Ke1 main bay address 3, revision 02.00.07.1", 3, 2, 0, 7, 1, 10, BayKind::ke1MainBay},
      {L"Ke1 address  5 revision  1. 2. 3. 42", 5, 1, 2, 3, 42, 10, BayKind::unknown},
      {L"Dazedazo Rovudivado revision 01.02", 0, 1, 2, 0, 0, 0, BayKind::unknown},
      {L"dazedazo address 7", 7, 0, 0, 0, 0, 0, BayKind::fader},
      {L"dazedazo address xy revision ab.cd.ef.gh", 0, 0, 0, 0, 0, 0, BayKind::fader},
      {L"Ke1 main bay revision 01.02.03.99999999999", 0, 1, 2, 3, 2147483647, 10, BayKind::ke1MainBay},
      {L"", 0, 0, 0, 0, 0, 0, BayKind::unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const BayDescription bay = readBayDescription(c.text);
    EXPECT_EQ(bay.address, c.address);
    EXPECT_EQ(bay.majorRevision, c.major);
    EXPECT_EQ(bay.secondRevision, c.second);
    EXPECT_EQ(bay.thirdRevision, c.third);
    EXPECT_EQ(bay.fourthRevision, c.fourth);
    EXPECT_EQ(bay.generation, c.generation);
    EXPECT_EQ(bay.kind, c.kind);
    EXPECT_EQ(bay.text, c.text);
  }
}

TEST(SurfaceBayDescription, KindTextAndFirmwareVersion) {
  EXPECT_STREQ(bayKindText(BayKind::fader), L"Dazedazo");
  EXPECT_STREQ(bayKindText(BayKind::control), L"Rovudivado");
  EXPECT_STREQ(bayKindText(BayKind::ke1MainBay), L"Ke1 Mainbay");
  EXPECT_STREQ(bayKindText(BayKind::unknown), L"Unknown!!");

  const BayDescription mainBay = readBayDescription(L"Ke1 main bay address 01 revision 01.02.03");
  const BayDescription fader = readBayDescription(L"dazedazo address 02 revision 01.02.03");
  const BayDescription unknown = readBayDescription(L"address 03 revision 01.02.04");
  EXPECT_EQ(bayFirmwareVersion(mainBay, 10203), 10203);
  EXPECT_EQ(bayFirmwareVersion(fader, 10203), 3);
  EXPECT_EQ(bayFirmwareVersion(unknown, 10203), 4);
}

TEST(SurfaceBayList, SortedByAddressKeepingTheOpeningOrder) {
  const std::vector<std::int32_t> addresses = {5, 2, 5, 0, 2, 9};
  EXPECT_EQ(bayOrder(addresses), (std::vector<std::size_t>{3, 1, 4, 0, 2, 5}));
  EXPECT_TRUE(bayOrder({}).empty());
}

TEST(SurfaceBayLeds, SnapshotControlLedBits) {
  struct Case {
    BayKind kind;
    std::size_t size;
    std::vector<std::size_t> bits;
  };
  for (const Case& c : {Case{BayKind::ke1MainBay, 188, {584, 585, 586}}, Case{BayKind::fader, 160, {714, 718, 726}},
                        Case{BayKind::control, 160, {714, 718, 726}}, Case{BayKind::unknown, 160, {714, 718, 726}}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const Bytes dark = snapshotLedReport(c.kind, false);
    EXPECT_EQ(dark, Bytes(c.size, 0));
    const Bytes lit = snapshotLedReport(c.kind, true);
    ASSERT_EQ(lit.size(), c.size);
    Bytes expected(c.size, 0);
    for (const std::size_t bit : c.bits) expected[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    EXPECT_EQ(lit, expected);
  }
  // The bytes themselves: 584..586 are bits 0..2 of byte 73; 714, 718 and 726
  // are bits 2 and 6 of byte 89 and bit 6 of byte 90.
  EXPECT_EQ(snapshotLedReport(BayKind::ke1MainBay, true)[73], 0x07);
  const Bytes other = snapshotLedReport(BayKind::control, true);
  EXPECT_EQ(other[89], 0x44);
  EXPECT_EQ(other[90], 0x40);
}

TEST(SurfaceBayFirmware, ClearingCommands) {
  EXPECT_EQ(clearFirmwareCommand(readBayDescription(L"Ke1 main bay revision 01.00.03")), (Bytes{1, 3}));
  EXPECT_EQ(clearFirmwareCommand(readBayDescription(L"dazedazo revision 01.02.03")), (Bytes{1, 0}));
  EXPECT_EQ(clearFirmwareCommand(readBayDescription(L"rovudivado revision 01.01.03")), (Bytes{1, 0}));
  EXPECT_FALSE(clearFirmwareCommand(readBayDescription(L"dazedazo revision 01.00.03")).has_value());
  EXPECT_EQ(statusReportCommand(), Bytes{9});
}

TEST(SurfaceBayReports, InputRecords) {
  Bytes report(inputReportSize, 0);
  const auto put = [&](std::size_t index, std::uint8_t kind, std::uint16_t value) {
    report[index * 3] = kind;
    report[index * 3 + 1] = static_cast<std::uint8_t>(value >> 8);
    report[index * 3 + 2] = static_cast<std::uint8_t>(value & 0xFF);
  };
  put(0, 2, 0x3ABC);
  put(2, 1, 0xFFF5);  // record 1 is empty
  put(3, 3, 0xFD05);
  put(4, 4, 0xB6C9);
  put(5, 5, 0xFE00);
  put(6, 6, 0x1234);  // no such kind
  put(19, 1, 0x0010);
  const std::vector<InputRecord> expected = {
      {1, 0xABC, 0x3}, {2, 0x5, 0xFFF}, {3, 0x05, 0xFD}, {4, 0x16C9, 0x5}, {2, 0x3F, 0x200}, {2, 0x0, 0x1},
  };
  EXPECT_EQ(readInputReport(report), expected);

  Bytes shorter(report.begin(), report.end() - 1);
  EXPECT_TRUE(readInputReport(shorter).empty());
  report.push_back(0);
  EXPECT_TRUE(readInputReport(report).empty());
}

TEST(SurfaceBayReports, ServiceReports) {
  EXPECT_EQ(readServiceReport(Bytes{0, 2}).kind, ServiceReport::Kind::firmwareRequest);
  EXPECT_EQ(readServiceReport(Bytes{0, 1}).kind, ServiceReport::Kind::other);
  EXPECT_EQ(readServiceReport(Bytes{0, 2, 0}).kind, ServiceReport::Kind::other);
  EXPECT_EQ(readServiceReport(Bytes{1, 2}).kind, ServiceReport::Kind::other);

  Bytes status(60, 0);
  status[0] = 4;
  status[57] = 7;
  status[58] = 2;
  status[59] = 1;
  const ServiceReport read = readServiceReport(status);
  EXPECT_EQ(read.kind, ServiceReport::Kind::status);
  EXPECT_EQ(read.statusVersion, 10207);
  status.pop_back();
  EXPECT_EQ(readServiceReport(status).kind, ServiceReport::Kind::other);
  EXPECT_EQ(readServiceReport(Bytes(64, 0)).kind, ServiceReport::Kind::other);
}

}  // namespace
