// Desk firmware files read into data and cut into download blocks; the
// version number from a file's name; a main bay's firmware blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DeskFirmware.h"
#include "hex_record.h"

namespace {

using namespace deskfirmware;
using Bytes = std::vector<std::uint8_t>;

using upgradertest::hexRecord;

Bytes counting(std::size_t size, unsigned first = 1) {
  Bytes data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(first + i);
  return data;
}

const std::string endLine = ":00000001FF";
const std::string start(startLine);

struct ReadCase {
  const char *name;
  std::string text;
  ImageStatus status;
  Bytes data;
  std::size_t lineNumber;
};

TEST(DeskFirmwareFile, RecordsAreCheckedAndGiveTheirOwnData) {
  const std::string d3 = hexRecord(0, {1, 2, 3});
  const std::string d16 = hexRecord(0, counting(16, 0x10), 0x0010);
  const std::vector<ReadCase> cases = {
      {"no start line", d3 + "\n" + endLine + "\n", ImageStatus::ok, {}, 0},
      {"start line only inside a longer line", start + "0\n" + d3 + "\n" + endLine + "\n", ImageStatus::ok, {}, 0},
      {"short and full records, CR LF, lines before the start",
       ":10000000\r\n" + start + "\r\n" + d3 + "\r\n" + d16 + "\r\n" + endLine + "\r\n", ImageStatus::ok,
       [&] {
         Bytes b = {1, 2, 3};
         Bytes c = counting(16, 0x10);
         b.insert(b.end(), c.begin(), c.end());
         return b;
       }(),
       0},
      {"lower-case digits, no line end after the end record",
       start + "\n:03000000abcdef96\n" + endLine,
       ImageStatus::ok,
       {0xAB, 0xCD, 0xEF},
       0},
      {"nothing after the end record is read",
       start + "\n" + d3 + "\n" + endLine + "\ngarbage\n",
       ImageStatus::ok,
       {1, 2, 3},
       0},
      {"empty data record", start + "\n" + hexRecord(0, {}) + "\n" + endLine + "\n", ImageStatus::ok, {}, 0},
      {"bad checksum", start + "\n:0300000001020300\n" + endLine + "\n", ImageStatus::badRecord, {}, 2},
      {"count longer than the line",
       start + "\n" + d3 + "\n:04000000010203F5\n" + endLine + "\n",
       ImageStatus::badRecord,
       {},
       3},
      {"count shorter than the line",
       start + "\n:020000000102030000\n" + endLine + "\n",
       ImageStatus::badRecord,
       {},
       2},
      {"extended address record",
       start + "\n" + hexRecord(4, {0, 1}) + "\n" + endLine + "\n",
       ImageStatus::badRecord,
       {},
       2},
      {"not hexadecimal", start + "\n:03000000010G03F9\n" + endLine + "\n", ImageStatus::badRecord, {}, 2},
      {"no colon", start + "\n" + d3.substr(1) + "\n" + endLine + "\n", ImageStatus::badRecord, {}, 2},
      {"blank line", start + "\n\n" + endLine + "\n", ImageStatus::badRecord, {}, 2},
      {"header only", start + "\n:00000000\n", ImageStatus::badRecord, {}, 2},
      {"no end record", start + "\n" + d3 + "\n", ImageStatus::missingEnd, {}, 2},
      {"start line and nothing else", start, ImageStatus::missingEnd, {}, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const DeskFirmwareImage image = readDeskFirmware(c.text);
    EXPECT_EQ(image.status, c.status);
    EXPECT_EQ(image.data, c.data);
    EXPECT_EQ(image.lineNumber, c.lineNumber);
  }
}

TEST(DeskFirmwareFile, MoreDataThanTheCountHoldsIsRefused) {
  std::string fits = start + "\n";
  for (int i = 0; i < 257; ++i)
    fits += hexRecord(0, counting(255, static_cast<unsigned>(i))) + "\n";
  // 257 x 255 = 65535 bytes: the largest image.
  const DeskFirmwareImage largest = readDeskFirmware(fits + endLine + "\n");
  ASSERT_EQ(largest.status, ImageStatus::ok);
  EXPECT_EQ(largest.data.size(), 65535u);
  EXPECT_EQ(largest.data.back(), static_cast<std::uint8_t>(256 + 254));

  const DeskFirmwareImage tooLarge = readDeskFirmware(fits + hexRecord(0, {9}) + "\n" + endLine + "\n");
  EXPECT_EQ(tooLarge.status, ImageStatus::tooLarge);
  EXPECT_TRUE(tooLarge.data.empty());
  EXPECT_EQ(tooLarge.lineNumber, 259u);
}

TEST(DeskFirmwareBlocks, BlockLayout) {
  const Bytes data = counting(300);
  const auto blocks = deskFirmwareBlocks(12, data);
  ASSERT_EQ(blocks.size(), 2u);
  for (std::size_t n = 0; n < blocks.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(blocks[n][0], 0);
    EXPECT_EQ(blocks[n][1], 12);
    EXPECT_EQ(blocks[n][2], 300 & 0xFF);
    EXPECT_EQ(blocks[n][3], 300 >> 8);
    EXPECT_EQ(blocks[n][4], 0);
    EXPECT_EQ(blocks[n][5], n);
  }
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 256, blocks[0].begin() + 6));
  EXPECT_TRUE(std::equal(data.begin() + 256, data.end(), blocks[1].begin() + 6));
  EXPECT_TRUE(std::all_of(blocks[1].begin() + 6 + 44, blocks[1].end(), [](auto b) { return b == 0; }));
}

TEST(DeskFirmwareBlocks, CountOfBlocks) {
  const auto allZeroData = [](const DownloadBlock &block) {
    return std::all_of(block.begin() + 6, block.end(), [](auto b) { return b == 0; });
  };
  // No start line: one block, no data.
  const DeskFirmwareImage none = readDeskFirmware(endLine + "\n");
  ASSERT_EQ(none.status, ImageStatus::ok);
  const auto empty = deskFirmwareBlocks(1, none.data);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0][2], 0);
  EXPECT_EQ(empty[0][3], 0);
  EXPECT_TRUE(allZeroData(empty[0]));

  // Exactly 256 bytes: two blocks, the second all zero.
  const auto full = deskFirmwareBlocks(1, counting(256));
  ASSERT_EQ(full.size(), 2u);
  EXPECT_EQ(full[0][2], 0);
  EXPECT_EQ(full[0][3], 1);
  EXPECT_EQ(full[0][6 + 255], 0);  // counting(256) wraps to 0 at the last byte
  EXPECT_EQ(full[0][6 + 254], 255);
  EXPECT_EQ(full[1][5], 1);
  EXPECT_TRUE(allZeroData(full[1]));

  EXPECT_EQ(deskFirmwareBlocks(1, counting(255)).size(), 1u);
  EXPECT_EQ(deskFirmwareBlocks(1, counting(257)).size(), 2u);
  // The largest image: 256 blocks, block numbers 0 to 255.
  const auto largest = deskFirmwareBlocks(1, Bytes(65535, 7));
  ASSERT_EQ(largest.size(), 256u);
  EXPECT_EQ(largest.back()[5], 255);
  EXPECT_EQ(largest.back()[6 + 254], 7);
  EXPECT_EQ(largest.back()[6 + 255], 0);
  EXPECT_THROW(deskFirmwareBlocks(1, Bytes(65536)), std::length_error);
}

TEST(DeskFirmwareVersion, TakenFromTheFileName) {
  struct Case {
    std::wstring path;
    std::int32_t fourth;
    std::int32_t version;
  };
  const std::vector<Case> cases = {
      {L"D:\\NewDeskFirmware\\xdos12.H86", 0, 12},
      {L"D:\\NewDeskFirmware\\xdos12.H86", 1, 12},
      {L"D:\\NewDeskFirmware\\xdos12.H86", 2, 0},
      {L"/d/NewDeskFirmware/xdos7b.H86", 0, 7},
      {L"D:\\Firm.ware\\xdos34.1.H86", 0, 34},
      {L"xdos.H86", 0, 0},
      {L"xdosab.H86", 1, 0},
      {L"D:\\x\\abc", 0, 0},
      {L"D:\\x\\1234567", 5, 1234567},
      {L"xdos99999999999.H86", 0, 2147483647},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()) + " fourth " + std::to_string(c.fourth));
    EXPECT_EQ(firmwareVersionFromPath(c.path, c.fourth), c.version);
  }
  // The block holds the low 8 bits.
  EXPECT_EQ(deskFirmwareBlocks(static_cast<std::uint8_t>(firmwareVersionFromPath(L"xdos300.H86", 0)), {})[0][1],
            300 & 0xFF);
}

TEST(DeskFirmwareBay, OnlyABayWhoseReportBeginsWithTwoZerosWaits) {
  Bytes report(64, 0xAA);
  EXPECT_FALSE(bayAwaitsFirmware(report));
  report[0] = 0;
  EXPECT_FALSE(bayAwaitsFirmware(report));
  report[0] = 1;
  report[1] = 0;
  EXPECT_FALSE(bayAwaitsFirmware(report));
  report[0] = 0;
  EXPECT_TRUE(bayAwaitsFirmware(report));
  EXPECT_FALSE(bayAwaitsFirmware(Bytes{0}));
}

TEST(MainBayFirmware, FileIsSentInBlocksAsItStands) {
  struct Case {
    std::size_t size;
    std::size_t blocks;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{261, 1}, Case{262, 2}, Case{263, 2}, Case{524, 3}}) {
    SCOPED_TRACE(c.size);
    const Bytes file = counting(c.size, 3);
    const auto blocks = mainBayFirmwareBlocks(file);
    ASSERT_EQ(blocks.size(), c.blocks);
    Bytes sent;
    for (const auto &block : blocks) sent.insert(sent.end(), block.begin(), block.end());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), sent.begin()));
    EXPECT_TRUE(
        std::all_of(sent.begin() + static_cast<std::ptrdiff_t>(c.size), sent.end(), [](auto b) { return b == 0; }));
  }
}

}  // namespace
