// The two writers against bytes spelled out from the file's tables: one
// record of every code in both layouts, the sizes they fill, the headers,
// references the lookup does not know, and the attributes no record holds.

#include <functional>

#include "snapshot_fixture.h"
#include "snapshots/SnapshotExceptions.h"

namespace snapshotstest {
namespace {

// The bytes within each key or hash all differ, so a swapped or shifted byte shows in the hex.
constexpr std::uint64_t kKey = 0x0102030405060708ull;
constexpr std::uint32_t kShortKey = 0xA1B2C3D4u;
constexpr std::uint64_t kItemHash = 0x1122334455667788ull;
constexpr std::uint32_t kShortItemHash = 0x55667788u;

class BufferTest : public SnapshotTest {
 protected:
  BufferTest() {
    // The same item has a different hash in each lookup, so a writer using the wrong one is
    // caught. The fixture's item is left out on purpose: the test of unknown references needs it
    // unhashed.
    lookups.b.addItem(other.getReference(), kItemHash, L"Console\\Other");
    lookups.a.addItem(other.getReference(), kShortItemHash, L"Console\\Other");
  }

  // The payload each layout's writer makes of the one attribute.
  std::pair<Bytes, Bytes> written(zelk::Attribute& attribute) {
    // Adds to whatever the tables already hold, so a caller wanting a single record must empty
    // them first.
    longTable.add(attribute, kKey);
    shortTable.add(attribute, kShortKey);
    snapshots::SnapshotDataBuffer longBuffer;
    snapshots::SnapshotDataBuffer shortBuffer;
    longBuffer.fill(longTable, lookups.b);
    shortBuffer.fill(shortTable, lookups.a);
    // The size is worked out from the table alone and has to agree with what fill produced. It
    // counts the payload without the file header.
    EXPECT_EQ(snapshots::SnapshotDataBuffer::getSnapshotSize(longTable), longBuffer.length());
    EXPECT_EQ(snapshots::SnapshotDataBuffer::getSnapshotSize(shortTable), shortBuffer.length());
    return {Bytes(longBuffer.data(), longBuffer.data() + longBuffer.length()),
            Bytes(shortBuffer.data(), shortBuffer.data() + shortBuffer.length())};
  }
};

TEST_F(BufferTest, OneLongOfZeroIsAFortyByteFile) {
  // The forty bytes are a header of 8 and a record of 32: code 1, length 0x20, eight zero bytes,
  // the key with its low byte first, then the four-byte value and four zero bytes.
  longTable.add(item.getAttributes().add("Gain", std::int32_t{0}), kKey);
  snapshots::SnapshotDataBuffer buffer;
  EXPECT_EQ(buffer.version(), 0);
  buffer.fill(longTable, lookups.b);
  EXPECT_EQ(buffer.version(), 3);
  buffer.write(wide("one.snp_v3"), {});
  EXPECT_EQ(hex(fileBytes(at("one.snp_v3"))),
            "03000000f0310000 0100000020000000 0000000000000000 0807060504030201 0000000000000000");
}

TEST_F(BufferTest, EveryCodeInBothLayouts) {
  // The elements run from -3 to 22997, so both a negative number and numbers of more than one byte
  // are covered.
  zelk::LongArray counted(24);
  for (std::int32_t i = 0; i < 24; ++i)
    counted[i] = i * 1000 - 3;
  Bytes countedBytes;
  for (const std::int32_t element : counted)
    countedBytes = join({countedBytes, le32(static_cast<std::uint32_t>(element))});
  zelk::Attributes& a = item.getAttributes();
  struct Case {
    const char* what;
    zelk::Attribute& attribute;
    Bytes longRecord;
    Bytes shortRecord;
  };
  // The second argument of each head is the whole record's length, the head included: 24 bytes in
  // the long layout, 16 in the short. "Input 1" takes 16 bytes with its terminator, which gives 24
  // + 16 + 6 = 46 and 16 + 16 + 2 = 34. The note beyond the BMP is two UTF-16 units, hence 24 + 6
  // + 6 = 36. A double array has four zero bytes after its count, since its elements start eight
  // bytes into the value.
  const Case cases[] = {
      {"long", a.add("Long", std::int32_t{-7}), join({longHead(1, 32, kKey), le32(0xFFFFFFF9u), zeros(4)}),
       join({shortHead(1, 20, kShortKey), le32(0xFFFFFFF9u)})},
      {"double", a.add("Double", 2.5), join({longHead(3, 32, kKey), leDouble(2.5)}),
       join({shortHead(3, 24, kShortKey), leDouble(2.5)})},
      {"string \"Input 1\": 46 and 34 bytes", a.add("String", std::wstring(L"Input 1")),
       join({longHead(5, 46, kKey), terminated(L"Input 1"), zeros(6)}),
       join({shortHead(5, 34, kShortKey), terminated(L"Input 1"), zeros(2)})},
      {"empty string", a.add("Empty", std::wstring()), join({longHead(5, 32, kKey), zeros(2), zeros(6)}),
       join({shortHead(5, 20, kShortKey), zeros(2), zeros(2)})},
      {"a string beyond the BMP", a.add("Note", std::wstring(L"\U0001F3B5")),
       join({longHead(5, 36, kKey), terminated(L"\U0001F3B5"), zeros(6)}),
       join({shortHead(5, 24, kShortKey), terminated(L"\U0001F3B5"), zeros(2)})},
      {"item reference", a.add("Reference", other.getReference()),
       join({longHead(7, 40, kKey), le64(kItemHash), zeros(8)}),
       join({shortHead(7, 24, kShortKey), le32(kShortItemHash), zeros(4)})},
      {"long array of 24: 128 bytes long", a.add("LongArray", counted),
       join({longHead(9, 128, kKey), le32(24), countedBytes, zeros(4)}),
       join({shortHead(9, 120, kShortKey), le32(24), countedBytes, zeros(4)})},
      {"double array", a.add("DoubleArray", zelk::DoubleArray{1.5, -2.0}),
       join({longHead(11, 56, kKey), le32(2), zeros(4), leDouble(1.5), leDouble(-2.0), zeros(8)}),
       join({shortHead(11, 48, kShortKey), le32(2), zeros(4), leDouble(1.5), leDouble(-2.0), zeros(8)})},
      {"string array", a.add("StringArray", zelk::StringArray{L"a", L"B\u00fchne"}),
       join({longHead(13, 48, kKey), le32(2), terminated(L"a"), terminated(L"B\u00fchne"), zeros(4)}),
       join({shortHead(13, 40, kShortKey), le32(2), terminated(L"a"), terminated(L"B\u00fchne"), zeros(4)})},
      {"empty string array: 32 and 24 bytes", a.add("NoStrings", zelk::StringArray{}),
       join({longHead(13, 32, kKey), le32(0), zeros(4)}), join({shortHead(13, 24, kShortKey), le32(0), zeros(4)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh tables for each case: a table keeps what was added, so the second payload would
    // otherwise begin with the first case's record.
    longTable = LongTableDouble();
    shortTable = ShortTableDouble();
    const auto [longPayload, shortPayload] = written(c.attribute);
    EXPECT_EQ(hex(longPayload), hex(c.longRecord));
    EXPECT_EQ(hex(shortPayload), hex(c.shortRecord));
  }
}

TEST_F(BufferTest, AReferenceTheLookupDoesNotKnowIsStoredAsZero) {
  zelk::Attributes& a = item.getAttributes();
  // Key 1 holds a real item without a hash and key 2 a null reference. Both must give the same
  // zero value, and neither may drop its record or make fill throw.
  longTable.add(a.add("Unknown", item.getReference()), 1);
  longTable.add(a.add("None", zelk::ItemReference()), 2);
  shortTable.add(a.add("ShortUnknown", item.getReference()), 1);
  snapshots::SnapshotDataBuffer longBuffer;
  snapshots::SnapshotDataBuffer shortBuffer;
  longBuffer.fill(longTable, lookups.b);
  shortBuffer.fill(shortTable, lookups.a);
  // In the long layout the value is 16 bytes, the hash and eight more zeros; in the short layout
  // it is 8.
  EXPECT_EQ(hex(Bytes(longBuffer.data(), longBuffer.data() + longBuffer.length())),
            hex(join({longHead(7, 40, 1), zeros(16), longHead(7, 40, 2), zeros(16)})));
  EXPECT_EQ(hex(Bytes(shortBuffer.data(), shortBuffer.data() + shortBuffer.length())),
            hex(join({shortHead(7, 24, 1), zeros(8)})));
}

TEST_F(BufferTest, HeadersAndTheAttributesNoRecordHolds) {
  zelk::Attributes& a = item.getAttributes();
  longTable.add(a.add("First", std::int32_t{1}), 10);
  longTable.add(a.add("List", zelk::LongList{1, 2}), 11);  // no code: no record
  longTable.add(a.add("Refs", zelk::ItemReferenceArray{other.getReference()}), 12);
  longTable.add(a.add("Last", std::int32_t{2}), 13);
  // The short table takes the same attributes again through find. Of the two, only First makes a
  // record.
  shortTable.add(a.find("First"), 10);
  shortTable.add(a.find("List"), 11);

  snapshots::SnapshotDataBuffer buffer;
  // An unfilled buffer already answers with the long layout's header values, although its version
  // is still 0.
  EXPECT_EQ(buffer.headerVersion(), 3);
  EXPECT_EQ(buffer.layoutMark(), 0x31F0);
  buffer.fill(longTable, lookups.b);
  // Four attributes but two records of 32 bytes. The two without a record leave no gap: Last
  // follows directly after First in the image.
  EXPECT_EQ(snapshots::SnapshotDataBuffer::getSnapshotSize(longTable), 64u);
  EXPECT_EQ(hex(bytesOf(buffer.image())),
            hex(join({longHeader(), longHead(1, 32, 10), le32(1), zeros(4), longHead(1, 32, 13), le32(2), zeros(4)})));

  // The same buffer is filled again on purpose: the short record must replace the long ones, and
  // the version and layout mark must change with it.
  buffer.fill(shortTable, lookups.a);
  EXPECT_EQ(buffer.version(), 1);
  EXPECT_EQ(buffer.headerVersion(), 1);
  EXPECT_EQ(buffer.layoutMark(), 0x6A3C);
  EXPECT_EQ(hex(bytesOf(buffer.image())), hex(join({shortHeader(), shortHead(1, 20, 10), le32(1)})));
}

TEST_F(BufferTest, AValueOfAnotherTypeThanItsCodeLeavesTheBufferAsItWas) {
  longTable.add(item.getAttributes().add("Gain", std::int32_t{0}), kKey);
  snapshots::SnapshotDataBuffer buffer;
  buffer.fill(longTable, lookups.b);
  // The attribute is a string, so its state would be 5. Setting it to 1 makes the writer ask a
  // string for a long, which raises BadType.
  longTable.add(item.getAttributes().add("Text", std::wstring(L"x")), kKey + 1).setState(1);
  EXPECT_THROW(buffer.fill(longTable, lookups.b), zelk::BadType);
  // The table now holds two attributes, the first of them valid. The length must still be the 32
  // bytes of the earlier fill, so a fill that fails midway may not leave its new size behind.
  EXPECT_EQ(buffer.length(), 32u);
}

}  // namespace
}  // namespace snapshotstest
