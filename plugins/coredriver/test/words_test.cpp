#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <tuple>

#include "TestItems.h"
#include "coredriver/LinkWords.h"
#include "coredriver/Words.h"
#include "zelk/Exception.h"

using namespace coredriver;
using coretest::Items;

namespace {

struct Placed {
  std::int32_t word, shift;
  std::uint32_t mask;
};

std::vector<Placed> placements(const CoreParameterTable& table) {
  std::vector<Placed> result;
  for (const auto& p : table.parameters()) result.push_back({p->word(), p->shift(), p->mask()});
  return result;
}

CoreWords oneProcessor(ProcessorWords processor) {
  CoreWords core;
  core.boards.resize(1);
  core.boards[0].processors.push_back(std::move(processor));
  return core;
}

}  // namespace

TEST(CoreParameterPlacement, FieldsFillWordsWithoutStraddling) {
  struct Case {
    std::vector<std::int32_t> widths;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::uint32_t>> expected;
    std::int32_t words;
  };
  const Case cases[] = {
      {{10, 10, 10, 10}, {{0, 0, 0x3FF}, {0, 10, 0xFFC00}, {0, 20, 0x3FF00000}, {1, 0, 0x3FF}}, 2},
      {{16, 16}, {{0, 0, 0xFFFF}, {0, 16, 0xFFFF0000}}, 1},
      {{1, 32}, {{0, 0, 0x1}, {1, 0, 0xFFFFFFFF}}, 2},
      {{31, 1}, {{0, 0, 0x7FFFFFFF}, {0, 31, 0x80000000}}, 1},
      {{32}, {{0, 0, 0xFFFFFFFF}}, 1},
  };
  for (const Case& c : cases) {
    Items items;
    ProcessorWords processor;
    processor.functions.push_back(items.group(c.widths));
    CoreParameterTable table(oneProcessor(processor), CoreParameterTable::Ranges::none);
    ASSERT_EQ(table.parameters().size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const auto& p = *table.parameters()[i];
      EXPECT_EQ(std::make_tuple(p.word(), p.shift(), p.mask()), c.expected[i]) << "parameter " << i;
    }
    EXPECT_EQ(table.wordCount(), c.words);
  }
}

TEST(CoreParameterPlacement, MissingResolutionOrCoreValueFailsTheTable) {
  coretest::ParameterItemImpl noValue("NoValue", 8, false);
  CoreWords core = oneProcessor({});
  core.boards[0].processors[0].functions.push_back(ParameterGroup{{&noValue}, 0});
  EXPECT_THROW(CoreParameterTable(core, CoreParameterTable::Ranges::none), zelk::NotFoundException);
}

TEST(CoreParameterWalk, CollectionsStartFreshWordsAndEmptyOnesTakeNone) {
  Items items;
  ProcessorWords processor;
  processor.functions.push_back(items.group({1}));
  processor.functions.push_back(items.group({}, 3));  // no parameters, three meters
  processor.functions.push_back(items.group({1}));
  CoreParameterTable table(oneProcessor(processor), CoreParameterTable::Ranges::record);
  EXPECT_EQ(table.wordCount(), 2);
  const auto placed = placements(table);
  ASSERT_EQ(placed.size(), 2U);
  EXPECT_EQ(placed[0].word, 0);
  EXPECT_EQ(placed[1].word, 1);
  EXPECT_EQ(placed[1].shift, 0);
  ASSERT_EQ(table.dspRanges().size(), 1U);
  EXPECT_EQ(table.dspRanges()[0], (DspWordRange{0, 0, 8, 0, 12}));
  EXPECT_EQ(totalMeterCount(table.dspRanges()), 3);
}

TEST(CoreParameterWalk, GroupsFollowTheProcessorOrderAndRangesCoverTheFirstBoard) {
  // Every group has one 1-bit parameter, so the word index tells the order.
  Items items;
  auto one = [&](std::int32_t meters = 0) { return items.group({1}, meters); };
  ProcessorWords p0;
  p0.buses.push_back(BusWords{one(), one()});          // 9, 10: input field, then parameters
  p0.functions.push_back(one(5));                       // 8
  p0.channels.push_back(ChannelWords{{one(2), one()}});  // 6, 7
  p0.systemModules.push_back(one(100));                 // 5: modules count no meters
  p0.effects.push_back(EffectWords{{one(1), one(1)}, {one(100)}});  // 2, 3 then engine 4
  p0.ioInterfaces.push_back(one(4));                    // 0
  p0.ioInterfaces.push_back(one());                     // 1
  ProcessorWords p1;
  p1.functions.push_back(items.group({1, 1}, 7));
  ProcessorWords other;
  other.functions.push_back(one(9));

  CoreWords core;
  core.boards.resize(2);
  core.boards[0].processors = {p0, p1};
  core.boards[1].processors = {other};
  CoreParameterTable table(core, CoreParameterTable::Ranges::record);

  const auto byName = [&](std::size_t item) {
    for (const auto& p : table.parameters()) {
      if (&p->item() == &items.at(item)) return p->word();
    }
    return -1;
  };
  // Items were made in this order: bus field, bus parameters, function,
  // channel functions (2), module, effect functions (2), engine, io (2).
  const std::int32_t expected[] = {9, 10, 8, 6, 7, 5, 2, 3, 4, 0, 1};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(byName(i), expected[i]) << "item " << i;
  EXPECT_EQ(table.wordCount(), 13);  // 11, then p1's one word, then the second board's
  const std::vector<DspWordRange> ranges = {{0, 0, 44, 0, 4 * (4 + 1 + 1 + 2 + 5)}, {1, 44, 4, 4 * 13, 28}};
  EXPECT_EQ(table.dspRanges(), ranges);
  EXPECT_EQ(totalMeterCount(table.dspRanges()), 20);
}

TEST(CoreParameterWalk, TcpTableRecordsNoRangesAndAnEmptyTreeHasNoWords) {
  Items items;
  ProcessorWords processor;
  processor.functions.push_back(items.group({1}, 2));
  const CoreParameterTable tcp(oneProcessor(processor), CoreParameterTable::Ranges::none);
  EXPECT_TRUE(tcp.dspRanges().empty());
  const CoreParameterTable empty(CoreWords{}, CoreParameterTable::Ranges::record);
  EXPECT_EQ(empty.wordCount(), 0);
  EXPECT_TRUE(empty.dspRanges().empty());
  const auto image = WordImage::inSharedMemory("ZelkStatusTest" + std::to_string(::getpid()), empty.wordCount());
  EXPECT_EQ(image->byteCount(), 8U);
  EXPECT_EQ(image->data()[4], 0);
}

// The table's words and the link it feeds: a start hands on one image built
// from the table, however many parameters there are; changes after it come
// one by one, each into the table's words and the link's ring.
TEST(CoreParameterFeed, AStartHandsOnOneImageAndChangesFollowIt) {
  Items items;
  ProcessorWords processor;
  processor.functions.push_back(items.group({8, 8, 16}));
  processor.functions.push_back(items.group({32}));
  processor.functions.push_back(items.group({4}));
  CoreParameterTable table(oneProcessor(processor), CoreParameterTable::Ranges::none);
  LinkWords link(WordImage::inMemory(WordImage::Form::parameterMessage, table.wordCount()));
  table.feed(&link);
  items.at(0).coreValue().setValue(std::int32_t{0x1FF});  // not started: nobody listens yet
  items.at(1).coreValue().setValue(std::int32_t{-1});
  items.at(2).coreValue().setValue(std::int32_t{0x1234});
  items.at(3).coreValue().setValue(std::int32_t{0x7EADBEEF});
  items.at(4).coreValue().setValue(std::int32_t{9});
  EXPECT_FALSE(link.take());
  EXPECT_EQ(link.image().word(0), 0U);

  table.startAll();
  const std::vector<std::uint32_t> started{0x1234FFFFU, 0x7EADBEEFU, 9U};  // 0x1FF cut to its 8 bits
  EXPECT_EQ(std::vector<std::uint32_t>(table.words().begin(), table.words().end()), started);
  ASSERT_TRUE(link.take());
  for (std::int32_t w = 0; w < 3; ++w) EXPECT_EQ(link.image().word(w), started[static_cast<std::size_t>(w)]) << w;
  table.startAll();  // a second start does not listen twice

  items.at(4).coreValue().setValue(std::int32_t{3});
  items.at(0).coreValue().setValue(std::int32_t{0x12});
  items.at(0).coreValue().setValue(std::int32_t{0x12});  // equal: not delivered
  EXPECT_EQ(table.words()[2], 3U);
  EXPECT_EQ(table.words()[0], 0x1234FF12U);
  ASSERT_TRUE(link.take());
  EXPECT_EQ(link.image().word(2), 3U);
  EXPECT_EQ(link.image().word(0), 0x1234FF12U);
  EXPECT_FALSE(link.take());

  table.feed(nullptr);  // no link: the table's words still follow
  items.at(4).coreValue().setValue(std::int32_t{5});
  EXPECT_EQ(table.words()[2], 5U);
  EXPECT_FALSE(link.take());
}

TEST(CoreParameterFeed, AFullRingHandsOnEveryWordAndNothingIsLost) {
  Items items;
  ProcessorWords processor;
  processor.functions.push_back(items.group({16, 16}));
  CoreParameterTable table(oneProcessor(processor), CoreParameterTable::Ranges::none);
  LinkWords link(WordImage::inMemory(WordImage::Form::littleEndian, table.wordCount()));
  table.feed(&link);
  table.startAll();
  // Three times the ring between two takes, the two fields in turn.
  const std::int32_t changes = 3 * static_cast<std::int32_t>(LinkWords::kRingCapacity);
  for (std::int32_t i = 1; i <= changes; ++i) items.at(static_cast<std::size_t>(i % 2)).coreValue().setValue(i & 0x7FFF);
  ASSERT_TRUE(link.take());
  EXPECT_EQ(link.image().word(0), table.words()[0]);
  EXPECT_EQ(link.image().word(0), (static_cast<std::uint32_t>(changes - 1) << 16) | static_cast<std::uint32_t>(changes));
}

TEST(CoreParameterFeed, DestroyedParameterStopsListening) {
  Items items;
  ProcessorWords processor;
  processor.functions.push_back(items.group({4}));
  LinkWords link(WordImage::inMemory(WordImage::Form::parameterMessage, 1));
  {
    CoreParameterTable table(oneProcessor(processor), CoreParameterTable::Ranges::none);
    table.feed(&link);
    table.startAll();
  }
  link.take();
  items.at(0).coreValue().setValue(std::int32_t{7});
  EXPECT_FALSE(link.take());
  EXPECT_EQ(link.image().word(0), 0U);
}

TEST(WordImageApply, FieldsChangeOnlyTheirBits) {
  struct Case {
    std::uint32_t before;
    CoreParameterChange change;
    std::uint32_t after;
  };
  const Case cases[] = {
      {0xA5A5A5A5, {0, 8, 0xFF00, 0x1FF}, 0xA5A5FFA5},  // value cut to the field
      {0x00000000, {0, 8, 0xFF00, -1}, 0x0000FF00},      // -1 fills the field
      {0xFFFFFFFF, {0, 4, 0xF0, 0}, 0xFFFFFF0F},
      {0x12345678, {0, 0, 0xFFFFFFFF, 0x0BADF00D}, 0x0BADF00D},
      {0x00000000, {0, 31, 0x80000000, 1}, 0x80000000},
  };
  for (const Case& c : cases) EXPECT_EQ(applyToWord(c.before, c.change), c.after);
}

TEST(WordImageApply, BothFormsStoreTheirByteOrder) {
  auto usb = WordImage::inMemory(WordImage::Form::littleEndian, 6);
  auto tcp = WordImage::inMemory(WordImage::Form::parameterMessage, 6);
  const CoreParameterChange change{5, 8, 0xFF00, 0x1FF};
  usb->apply(change);
  tcp->apply(change);
  tcp->apply({6, 0, 0xFF, 1});   // beyond the image: dropped
  tcp->apply({-1, 0, 0xFF, 1});  // dropped
  const std::vector<std::uint8_t> usbBytes(usb->data(), usb->data() + usb->byteCount());
  const std::vector<std::uint8_t> tcpBytes(tcp->data(), tcp->data() + tcp->byteCount());
  EXPECT_EQ(std::vector<std::uint8_t>(usbBytes.begin(), usbBytes.begin() + 8),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 24, 0, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(tcpBytes.begin(), tcpBytes.begin() + 8),
            (std::vector<std::uint8_t>{0, 3, 0, 1, 0, 0, 0, 24}));
  EXPECT_EQ(std::vector<std::uint8_t>(usbBytes.begin() + 28, usbBytes.end()), (std::vector<std::uint8_t>{0, 0xFF, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(tcpBytes.begin() + 28, tcpBytes.end()), (std::vector<std::uint8_t>{0, 0, 0xFF, 0}));
  EXPECT_EQ(usb->word(5), 0xFF00U);
  EXPECT_EQ(tcp->word(5), 0xFF00U);
  for (std::int32_t w = 0; w < 5; ++w) EXPECT_EQ(tcp->word(w), 0U);
}

class SharedImage : public ::testing::Test {
 protected:
  std::string name = "/ZelkStatusTest" + std::to_string(::getpid());
  void TearDown() override { ::shm_unlink(name.c_str()); }
  void makeStale(std::size_t size, mode_t mode) {
    int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
    ASSERT_GE(fd, 0);
    ::fchmod(fd, mode);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
  }
};

TEST_F(SharedImage, SectionIsPrivateToThisUser) {
  auto image = WordImage::inSharedMemory(name, 4);
  ASSERT_EQ(image->sharedName(), name);
  struct stat status {};
  int fd = ::shm_open(name.c_str(), O_RDONLY, 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::fstat(fd, &status), 0);
  ::close(fd);
  EXPECT_EQ(status.st_mode & 0777, 0600U);
  EXPECT_EQ(status.st_size, 24);
  image->apply({3, 0, 0xFFFFFFFF, 0x01020304});
  EXPECT_EQ(image->data()[4], 16);  // 4N, little-endian
  EXPECT_EQ(image->word(3), 0x01020304U);
}

TEST_F(SharedImage, StaleSectionOfAnotherSizeOrOpenToOthersIsRefused) {
  struct Case {
    std::size_t size;
    mode_t mode;
    bool reused;
  };
  const Case cases[] = {{8 + 4 * 4, 0600, true}, {8 + 4 * 3, 0600, false}, {8 + 4 * 5, 0600, false},
                        {8 + 4 * 4, 0666, false}};
  for (const Case& c : cases) {
    makeStale(c.size, c.mode);
    {
      auto image = WordImage::inSharedMemory(name, 4);
      EXPECT_EQ(!image->sharedName().empty(), c.reused) << c.size << " " << c.mode;
      image->apply({3, 0, 0xFF, 7});  // in whichever memory it lives, it takes the words
      EXPECT_EQ(image->word(3), 7U);
      EXPECT_EQ(image->word(0), 0U);
    }
    ::shm_unlink(name.c_str());
  }
}

TEST(TraceCoreChangesSwitch, OnExactlyWhileTheAttributeHoldsOne) {
  coretest::ParameterItemImpl holder("Core", 1);
  zelk::Attribute& display = holder.getAttributes().find("CoreValue");
  display.setValue(std::int32_t{1});
  {
    TraceCoreChanges trace(display);
    EXPECT_TRUE(trace.on());
    display.setValue(std::int32_t{2});
    EXPECT_FALSE(trace.on());
    display.setValue(std::int32_t{1});
    EXPECT_TRUE(trace.on());
  }
  display.setValue(std::int32_t{0});  // the destroyed trace no longer listens
}

TEST(CoreParameterTableDump, NamesEveryFieldByWordShiftAndWidth) {
  Items items;
  ProcessorWords processor;
  processor.functions.push_back(items.group({4, 30}));
  CoreParameterTable table(oneProcessor(processor), CoreParameterTable::Ranges::none);
  EXPECT_EQ(table.dump(), L"0.0.4  P0\n1.0.30  P1\n");
}
