/*
 * Checks how parameter fields packed into 32-bit words travel from item attributes to the byte
 * image a core link works with. The table tests build a layout from field widths and make a table
 * over it; where a link takes part, feed comes before startAll, so that the start has a link to
 * hand its image to. From then on a value set on an item goes into the table's own words and the
 * link's ring, and take moves what waits there into the link's image. The image tests apply
 * changes directly and look at the resulting bytes, in private and in shared memory.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <tuple>

#include "TestItems.h"
#include "coredriver/LinkWords.h"
#include "coredriver/Words.h"
#include "zelk/AttributeImpl.h"
#include "zelk/Exception.h"

using namespace coredriver;
using coretest::Items;

// The table takes every field as the layout gives it: word, shift and mask
// of known words, and the layout's number of words.
TEST(CoreParameterPlacement, TheTableTakesTheFieldsOfTheLayout) {
  // Fields fill a word from bit 0 upwards and are not split across words: one that does not fit in
  // the bits left opens the next word. Four 10-bit fields show it: three take bits 0 to 29, two
  // bits remain, so the fourth lands in word 1 at shift 0. Widths 31 and 1 fill a word exactly and
  // need no second one.
  struct Case {
    std::vector<std::vector<std::int32_t>> collections;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::uint32_t>> expected;
    std::int32_t words;
  };
  const Case cases[] = {
      {{{10, 10, 10, 10}}, {{0, 0, 0x3FF}, {0, 10, 0xFFC00}, {0, 20, 0x3FF00000}, {1, 0, 0x3FF}}, 2},
      {{{16, 16}}, {{0, 0, 0xFFFF}, {0, 16, 0xFFFF0000}}, 1},
      {{{1, 32}}, {{0, 0, 0x1}, {1, 0, 0xFFFFFFFF}}, 2},
      {{{31, 1}}, {{0, 0, 0x7FFFFFFF}, {0, 31, 0x80000000}}, 1},
      // A collection starts a fresh word; an empty one takes none.
      {{{1}, {}, {1}}, {{0, 0, 0x1}, {1, 0, 0x1}}, 2},
      {{}, {}, 0},
  };
  for (const Case& c : cases) {
    Items items;
    const core::WordLayout layout = items.layout(c.collections);
    CoreParameterTable table(layout, CoreParameterTable::Ranges::none);
    ASSERT_EQ(table.parameters().size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const auto& p = table.parameters()[i];
      // Compares addresses, not values: the table must refer to the very item it was given, and
      // the items are numbered straight through the collections, so an empty collection shifts
      // nothing.
      EXPECT_EQ(&p.item(), &items.at(i));
      EXPECT_EQ(std::make_tuple(p.word(), p.shift(), p.mask()), c.expected[i]) << "parameter " << i;
    }
    EXPECT_EQ(table.wordCount(), c.words);
    EXPECT_EQ(table.words().size(), static_cast<std::size_t>(c.words));
  }
}

TEST(CoreParameterPlacement, AParameterWithoutCoreValueFailsTheTable) {
  // The last argument leaves out the "CoreValue" attribute. The layout is filled by hand here with
  // an item and its field but no attribute, so making the table has to find the attribute on the
  // item, and that is what throws.
  coretest::ParameterItemImpl noValue("NoValue", 8, false);
  core::WordLayout layout;
  layout.wordCount = 1;
  layout.parameters.push_back(core::PlacedParameter{&noValue, core::makeBitField(0, 0, 8)});
  EXPECT_THROW(CoreParameterTable(layout, CoreParameterTable::Ranges::none), zelk::NotFoundException);
}

// The USB table records the first board's processors as DSP ranges in
// bytes; the TCP table records none.
TEST(CoreParameterRanges, TheFirstBoardsProcessorsBecomeDspRangesInBytes) {
  Items items;
  core::WordLayout layout = items.layout({{1}, {1, 1}});
  // Each entry holds two pairs of offset and count in words. The table puts the entry's index in
  // front and multiplies by 4: {11, 1, 13, 7} becomes {1, 44, 4, 52, 28}. The total below is
  // counted in words again: 52 + 28 bytes are 20.
  layout.firstBoard = {{0, 11, 0, 13}, {11, 1, 13, 7}};
  const CoreParameterTable usb(layout, CoreParameterTable::Ranges::record);
  const std::vector<DspWordRange> ranges = {{0, 0, 44, 0, 52}, {1, 44, 4, 52, 28}};
  EXPECT_EQ(usb.dspRanges(), ranges);
  EXPECT_EQ(totalMeterCount(usb.dspRanges()), 20);
  const CoreParameterTable tcp(layout, CoreParameterTable::Ranges::none);
  EXPECT_TRUE(tcp.dspRanges().empty());
  const core::WordLayout none;
  const CoreParameterTable empty(none, CoreParameterTable::Ranges::record);
  EXPECT_EQ(empty.wordCount(), 0);
  EXPECT_TRUE(empty.dspRanges().empty());
  // With no words at all the image still has its 8 header bytes, and byte 4, the low byte of the
  // length in bytes, is 0.
  const auto image = WordImage::inSharedMemory("ZelkStatusTest" + std::to_string(::getpid()), empty.wordCount());
  EXPECT_EQ(image->byteCount(), 8U);
  EXPECT_EQ(image->data()[4], 0);
}

// The table's words and the link it feeds: a start hands on one image built
// from the table, however many parameters there are; changes after it come
// one by one, each into the table's words and the link's ring.
TEST(CoreParameterFeed, AStartHandsOnOneImageAndChangesFollowIt) {
  Items items;
  // Widths 8, 8 and 16 share word 0, while the 32-bit and the 4-bit field each get a word of their
  // own because each sits in a new collection. Items 0 to 4 follow that order.
  const core::WordLayout layout = items.layout({{8, 8, 16}, {32}, {4}});
  CoreParameterTable table(layout, CoreParameterTable::Ranges::none);
  LinkWords link(WordImage::inMemory(WordImage::Form::parameterMessage, table.wordCount()));
  table.feed(&link);
  items.at(0).coreValue().setValue(std::int32_t{0x1FF});  // not started: nobody listens yet
  items.at(1).coreValue().setValue(std::int32_t{-1});
  items.at(2).coreValue().setValue(std::int32_t{0x1234});
  items.at(3).coreValue().setValue(std::int32_t{0x7EADBEEF});
  items.at(4).coreValue().setValue(std::int32_t{9});
  EXPECT_FALSE(link.take());
  EXPECT_EQ(link.image().word(0), 0U);

  // The start reads the values set before it. Word 0 is put together from 0xFF at bit 0, 0xFF at
  // bit 8 (-1 cut to 8 bits) and 0x1234 at bit 16, which gives 0x1234FFFF.
  table.startAll();
  const std::vector<std::uint32_t> started{0x1234FFFFU, 0x7EADBEEFU, 9U};  // 0x1FF cut to its 8 bits
  EXPECT_EQ(std::vector<std::uint32_t>(table.words().begin(), table.words().end()), started);
  ASSERT_TRUE(link.take());
  for (std::int32_t w = 0; w < 3; ++w)
    EXPECT_EQ(link.image().word(w), started[static_cast<std::size_t>(w)]) << w;
  table.startAll();  // a second start does not listen twice

  // Changes to two different words, so that one take has to bring both over. Item 0 replaces only
  // the low byte of word 0: 0x1234FFFF becomes 0x1234FF12.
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
  const core::WordLayout layout = items.layout({{16, 16}});
  CoreParameterTable table(layout, CoreParameterTable::Ranges::none);
  LinkWords link(WordImage::inMemory(WordImage::Form::littleEndian, table.wordCount()));
  table.feed(&link);
  table.startAll();
  // Three times the ring between two takes, the two fields in turn.
  const std::int32_t changes = 3 * static_cast<std::int32_t>(LinkWords::kRingCapacity);
  // Even values go to item 0 in the low half, odd ones to item 1 in the high half. Two values in a
  // row for the same item differ by 2, so none is dropped as equal to the one before.
  for (std::int32_t i = 1; i <= changes; ++i)
    items.at(static_cast<std::size_t>(i % 2)).coreValue().setValue(i & 0x7FFF);
  ASSERT_TRUE(link.take());
  EXPECT_EQ(link.image().word(0), table.words()[0]);
  // This expected word relies on the number of changes being even, so that the last one lands in
  // the low half, and on its staying within 0x7FFF, so that the mask in the loop cuts nothing off.
  EXPECT_EQ(link.image().word(0),
            (static_cast<std::uint32_t>(changes - 1) << 16) | static_cast<std::uint32_t>(changes));
}

// A "CoreValue" is read at the start, not when the table is made: one of no
// type lets the table be made, fails the start after every other parameter
// has started, and one of another type is left out of the words.
TEST(CoreParameterFeed, AValueOfNoTypeFailsTheStartAfterTheOthers) {
  Items items;
  core::WordLayout layout = items.layout({{8, 8}, {8}});
  // The attributes and extra items are declared before the table and so are destroyed after it;
  // the table's parameters can still stop listening to them when they go.
  AttributeBaseImpl none("CoreValue");
  coretest::ParameterItemImpl noType("NoType", 8, false);
  coretest::ParameterItemImpl withDouble("Double", 8, false);
  zelk::Attribute& doubleValue = withDouble.getAttributes().add("CoreValue", 0.5);
  // Inserted between the two fields of word 0, so that parameters come after the failing one and
  // have to start in spite of it. The indexes into the table shift with it: 1 is the one of no
  // type, 4 the double. Both extra fields use free bits of existing words, so the word count of 2
  // still holds.
  layout.parameters.insert(layout.parameters.begin() + 1,
                           core::PlacedParameter{&noType, core::makeBitField(0, 16, 8), &none});
  layout.parameters.push_back(core::PlacedParameter{&withDouble, core::makeBitField(1, 8, 8), &doubleValue});
  items.at(0).coreValue().setValue(std::int32_t{0x11});
  items.at(1).coreValue().setValue(std::int32_t{0x22});
  items.at(2).coreValue().setValue(std::int32_t{0x33});

  CoreParameterTable table(layout, CoreParameterTable::Ranges::none);
  LinkWords link(WordImage::inMemory(WordImage::Form::littleEndian, table.wordCount()));
  table.feed(&link);
  try {
    table.startAll();
    ADD_FAILURE() << "a start over a value of no type went through";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Core Parameter not initialized");
  }
  // Even the parameter that caused the failure is listening by now, so the exception does not
  // leave the table half subscribed.
  for (const Parameter& parameter : table.parameters())
    EXPECT_TRUE(parameter.subscribed()) << parameter.item().getName();
  EXPECT_EQ(table.parameters()[1].valueType(), zelk::kTypeNone);
  EXPECT_EQ(table.parameters()[4].valueType(), zelk::kTypeDouble);
  EXPECT_EQ(std::vector<std::uint32_t>(table.words().begin(), table.words().end()),
            (std::vector<std::uint32_t>{0x2211U, 0x33U}));
  // The image is handed on although the start threw, with zeros in bits 16 to 23, where the value
  // of no type belongs.
  ASSERT_TRUE(link.take());
  EXPECT_EQ(link.image().word(0), 0x2211U);

  doubleValue.setValue(2.0);  // a value of another type is not the core's
  items.at(2).coreValue().setValue(std::int32_t{0x44});
  EXPECT_EQ(table.words()[1], 0x44U);
}

TEST(CoreParameterFeed, DestroyedParameterStopsListening) {
  Items items;
  const core::WordLayout layout = items.layout({{4}});
  LinkWords link(WordImage::inMemory(WordImage::Form::parameterMessage, 1));
  {
    CoreParameterTable table(layout, CoreParameterTable::Ranges::none);
    table.feed(&link);
    table.startAll();
  }
  // Empties the link of what the start handed on. Without this the take below would return true
  // for the old image and say nothing about the change of 7.
  link.take();
  items.at(0).coreValue().setValue(std::int32_t{7});
  EXPECT_FALSE(link.take());
  EXPECT_EQ(link.image().word(0), 0U);
}

// The value is shifted into place and cut by the mask, and the bits outside the mask are kept. For
// the first case 0x1FF << 8 is 0x1FF00, the mask leaves 0xFF00, and 0xA5A5A5A5 becomes 0xA5A5FFA5.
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
  // Six words make 24 bytes of data, the length both headers carry in bytes 4 to 7, low byte first
  // in one form and high byte first in the other. Data begins at byte 8, so word 5 begins at 8 + 5
  // * 4 = 28.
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
  // Reading a word back undoes the byte order, so callers get the same number from either form.
  EXPECT_EQ(usb->word(5), 0xFF00U);
  EXPECT_EQ(tcp->word(5), 0xFF00U);
  for (std::int32_t w = 0; w < 5; ++w) EXPECT_EQ(tcp->word(w), 0U);
}

// Gives each test a section name holding the process id, so that test processes running side by
// side do not meet in one section, and removes the name afterwards even when an assertion ended
// the test early.
class SharedImage : public ::testing::Test {
 protected:
  std::string name = "/ZelkStatusTest" + std::to_string(::getpid());
  void TearDown() override { ::shm_unlink(name.c_str()); }
  void makeStale(std::size_t size, mode_t mode) {
    // O_EXCL makes this fail if a section of that name is left over. The mode is set a second time
    // through fchmod because the umask cuts the one given at creation: 0666 under a umask of 022
    // would come out as 0644.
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
  // 8 header bytes and 4 words of 4 bytes.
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
  // Four words need 24 bytes. A section of 20 or 28 bytes is refused, and so is one of the right
  // size that others may open; the image then lives in private memory, which an empty shared name
  // shows.
  const Case cases[] = {{8 + 4 * 4, 0600, true}, {8 + 4 * 3, 0600, false}, {8 + 4 * 5, 0600, false},
                        {8 + 4 * 4, 0666, false}};
  for (const Case& c : cases) {
    makeStale(c.size, c.mode);
    {
      // The inner block destroys the image before the name is unlinked, and the unlink has to come
      // before the next round, whose makeStale insists on creating the section anew.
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
    // 2 switches the trace off: only the value 1 counts, not just anything other than 0.
    display.setValue(std::int32_t{2});
    EXPECT_FALSE(trace.on());
    display.setValue(std::int32_t{1});
    EXPECT_TRUE(trace.on());
  }
  display.setValue(std::int32_t{0});  // the destroyed trace no longer listens
}

TEST(CoreParameterTableDump, NamesEveryFieldByWordShiftAndWidth) {
  Items items;
  // The 4-bit field leaves 28 bits free, too few for 30, so the second field opens word 1 at shift
  // 0.
  const core::WordLayout layout = items.layout({{4, 30}});
  CoreParameterTable table(layout, CoreParameterTable::Ranges::none);
  EXPECT_EQ(table.dump(), L"0.0.4  P0\n1.0.30  P1\n");
}
