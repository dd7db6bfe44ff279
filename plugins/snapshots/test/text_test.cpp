// The readable copies and the cache list file against reference texts of
// small tables: keys as paths or numbers, every kind of value, the path
// records' lines, the end mark, a copy cut by a bad record, CRLF and UTF-8.

#include <unistd.h>

#include <cstdio>

#include "snapshot_fixture.h"
#include "snapshots/SnapshotText.h"

namespace snapshotstest {
namespace {

// Compares whole text files, byte for byte, with reference lines. Snapshots are put together in
// memory from records, or a live table is filled from an item's attributes; the dump functions
// then write into the scratch folder and the result is read back. The record bytes and their
// expected lines form a pair in the same order, used by two tests, so a change to one needs the
// matching change to the other. The constant here is the largest 64-bit key, which must print
// unsigned as 18446744073709551615.
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// The text as the file holds it: CR LF line ends, UTF-8.
std::string stored(const std::wstring& lines) {
  std::string out;
  // Works on the UTF-8 bytes, where a line feed byte cannot be part of a longer character. "a\nb"
  // becomes a, CR, LF, b, and a last line without \n stays without an ending.
  for (const char c : plat::toUtf8(lines)) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class TextTest : public SnapshotTest {
 protected:
  // Keys 11 and 13 are named on one side and key 21 on the other, so asking the wrong lookup
  // shows: the long copy must print 21 as a number, and the short copy 11.
  TextTest() {
    lookups.b.addPath(11, L"Mixer\\Gain");
    lookups.b.addPath(13, L"Mixer\\Name");
    // Three fates of a stored item hash: 900 is known and printed, 901 gives "(invalid ref)" and
    // 902 gives "(hash not found)". A stored 0 gives "(ref not found)".
    lookups.b.addItem(other.getReference(), 900, L"Console\\Other");
    lookups.b.addGoneItem(901);
    lookups.b.addUnhashedItem(item.getReference(), 902);
    lookups.a.addPath(21, L"Mixer\\Mute");
  }

  // A cached snapshot of the payload, as the file's reader took it.
  snapshots::SnapshotFile cached(const Bytes& header, const Bytes& payload, const std::string& name) {
    // No file of this name is needed, since the image comes from memory. The path supplies the
    // first line of the copy and, with .txt added, its file name.
    snapshots::SnapshotFile file("Snapshot", wide(name));
    file.buffer.readImage(text(join({header, payload})));
    return file;
  }
};

// The length in a header counts the 24 header bytes too. The string record has 24, then 7
// characters and the terminator as 16 bytes, then 6 zero bytes, which makes 46. Odd codes carry a
// value; the even ones are path records of 24 bytes with nothing after the header.
Bytes everyRecord() {
  return join({longHead(1, 32, 11),
               le32(5),
               zeros(4),
               longHead(3, 32, 12),
               leDouble(-2.5),
               longHead(5, 46, 13),
               terminated(L"B\u00fchne 1"),
               zeros(6),
               longHead(7, 40, 14),
               le64(900),
               zeros(8),
               longHead(7, 40, 15),
               le64(0),
               zeros(8),
               longHead(7, 40, 16),
               le64(901),
               zeros(8),
               longHead(7, 40, 17),
               le64(902),
               zeros(8),
               longHead(9, 40, 18),
               le32(2),
               le32(1),
               le32(0xFFFFFFFEu),
               zeros(4),
               longHead(11, 56, 19),
               le32(2),
               zeros(4),
               leDouble(0.5),
               leDouble(1e20),
               zeros(8),
               longHead(13, 40, 20),
               le32(2),
               terminated(L"a"),
               terminated(L"b"),
               zeros(4),
               longHead(13, 32, 21),
               le32(0),
               zeros(4),
               longHead(1, 32, kAllOnes),
               le32(7),
               zeros(4),
               longHead(2, 24, 1),
               longHead(4, 24, 1),
               longHead(6, 24, 1),
               longHead(8, 24, 1),
               longHead(10, 24, 1),
               longHead(12, 24, 1),
               longHead(14, 24, 1)});
}

// Array elements are each followed by a bar, so two longs give {1|-2|} and an empty array gives
// {}. The stored 0xFFFFFFFE prints as -2 because longs are signed. Path records print a fixed line
// for their code, without their key.
const wchar_t kEveryRecordLines[] =
    L"Mixer\\Gain;5\n"
    L"12;-2.5\n"
    L"Mixer\\Name;B\u00fchne 1\n"
    L"14;900\n"
    L"15;(ref not found)\n"
    L"16;(invalid ref)\n"
    L"17;(hash not found)\n"
    L"18;{1|-2|}\n"
    L"19;{0.5|1e+20|}\n"
    L"20;{a|b|}\n"
    L"21;{}\n"
    L"18446744073709551615;7\n"
    L"##### Path Long item in snapshot\n"
    L"##### Path Double item in snapshot\n"
    L"##### Path String item in snapshot\n"
    L"##### Path ItemReference item in snapshot\n"
    L"##### Path LongArray item in snapshot\n"
    L"##### Path DoubleArray item in snapshot\n"
    L"##### Path StringArray item in snapshot\n";

TEST_F(TextTest, TheCachedCopyOfALongSnapshot) {
  const snapshots::SnapshotFile file = cached(longHeader(), everyRecord(), "Cue 1.snp_v3");
  ASSERT_TRUE(snapshots::dumpCached(file, lookups));
  // The end mark is the last thing in the file and has no line end after it.
  EXPECT_EQ(text(fileBytes(at("Cue 1.snp_v3.txt"))),
            stored(L"Snapshot;" + wide("Cue 1.snp_v3") + L"\n" + kEveryRecordLines + L"*** END ***"));
}

TEST_F(TextTest, ABadRecordEndsTheCopySilently) {
  // Three ways to be bad: a length of 0, a length of 64 with just 28 bytes left, and an array that
  // claims 5 strings where 4 zero bytes have room for two empty ones. The good records keep their
  // lines, the call still returns true, and the missing end mark alone tells that the copy is cut.
  for (const Bytes& bad : {join({le32(1), le32(0), zeros(24)}), join({longHead(1, 64, 1), le32(1)}),
                           join({longHead(13, 32, 1), le32(5), zeros(4)})}) {
    const snapshots::SnapshotFile file = cached(longHeader(), join({everyRecord(), bad}), "Cut.snp_v3");
    ASSERT_TRUE(snapshots::dumpCached(file, lookups));
    EXPECT_EQ(text(fileBytes(at("Cut.snp_v3.txt"))),
              stored(L"Snapshot;" + wide("Cut.snp_v3") + L"\n" + kEveryRecordLines));
  }
}

TEST_F(TextTest, TheCachedCopyOfAShortSnapshotNamesItsKeysByTheShortLookup) {
  // Short headers take 16 bytes, so a long makes a record of 20 and a double one of 24. The key
  // 0xFFFFFFFF must print unsigned, as 4294967295.
  const snapshots::SnapshotFile file = cached(shortHeader(),
                                              join({shortHead(1, 20, 21), le32(1), shortHead(1, 20, 11), le32(0),
                                                    shortHead(3, 24, 0xFFFFFFFFu), leDouble(0.1)}),
                                              "Cue 1.snp");
  ASSERT_TRUE(snapshots::dumpCached(file, lookups));
  EXPECT_EQ(text(fileBytes(at("Cue 1.snp.txt"))),
            stored(L"Snapshot;" + wide("Cue 1.snp") + L"\nMixer\\Mute;1\n11;0\n4294967295;0.1\n*** END ***"));
}

// The live copy has its own notation: commas, quoted paths and texts, # before a key without a
// path, and square brackets with bars between the elements. An empty array is expected as the
// opening bracket alone.
TEST_F(TextTest, TheLiveCopyOfALongTable) {
  zelk::Attributes& a = item.getAttributes();
  longTable.add(a.add("Gain", std::int32_t{5}), 11);
  longTable.add(a.add("Level", -2.5), 12);
  longTable.add(a.add("Name", std::wstring(L"B\u00fchne 1")), 13);
  longTable.add(a.add("Known", other.getReference()), 14);
  longTable.add(a.add("Unknown", item.getReference()), 15);
  longTable.add(a.add("Longs", zelk::LongArray{1, -2}), 16);
  longTable.add(a.add("Doubles", zelk::DoubleArray{}), 17);
  longTable.add(a.add("Strings", zelk::StringArray{L"a", L"b"}), 18);
  longTable.add(a.add("Last", 1e-7), kAllOnes);
  char handle[16];
  // An item the lookup does not know is printed as its address, cut to 32 bits and padded to eight
  // hex digits: 0x7f0012345678 gives 0x12345678. It differs from run to run, so the expected text
  // is built here.
  std::snprintf(handle, sizeof handle, "0x%08x",
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(item.getReference().getItem())));

  ASSERT_TRUE(snapshots::dumpLive(longTable, lookups.b, wide("Show")));
  EXPECT_EQ(text(fileBytes(at("Show.txt"))), stored(L"\"Mixer\\Gain\",5\n"
                                                    L"#12,-2.5\n"
                                                    L"\"Mixer\\Name\",\"B\u00fchne 1\"\n"
                                                    L"#14,\"Console\\Other\"\n"
                                                    L"#15," +
                                                    plat::fromUtf8(handle) +
                                                    L"\n"
                                                    L"#16,[1|-2]\n"
                                                    L"#17,[\n"
                                                    L"#18,[\"a\"|\"b\"]\n"
                                                    L"#18446744073709551615,1e-07\n"));
}

TEST_F(TextTest, TheCacheListFileAndAFolderThatCannotBeWritten) {
  // The folder is made beforehand because the list is not written where it is missing, as the
  // "nowhere" case below shows.
  std::filesystem::create_directories(at("program/system/snapshots"));
  ASSERT_TRUE(snapshots::writeCacheList(
      wide("program"), "Snapshot", {L"D:\\Shows\\Rock & Roll\\Cue 1.snp_v3", L"D:\\Shows\\Rock & Roll\\Cue 2.snp_v3"}));
  EXPECT_EQ(text(fileBytes(at("program/system/snapshots/SnapshotCache.xml"))),
            stored(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SnapshotCache>\n<FileNames>\n"
                   L"<FileName>D:\\Shows\\Rock &amp; Roll\\Cue 1.snp_v3</FileName>\n"
                   L"<FileName>D:\\Shows\\Rock &amp; Roll\\Cue 2.snp_v3</FileName>\n"
                   L"</FileNames>\n</SnapshotCache>\n"));
  // An empty list still writes a file. The level's name goes into the file name, while the root
  // element stays SnapshotCache.
  ASSERT_TRUE(snapshots::writeCacheList(wide("program"), "Config", {}));
  EXPECT_EQ(text(fileBytes(at("program/system/snapshots/ConfigCache.xml"))),
            stored(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SnapshotCache>\n<FileNames>\n"
                   L"</FileNames>\n</SnapshotCache>\n"));

  // A program folder without the snapshot folder, or an installed one the
  // console may not write: no file, no message.
  EXPECT_FALSE(snapshots::writeCacheList(wide("nowhere"), "Snapshot", {L"x"}));
  const std::filesystem::path installed = at("installed/system/snapshots");
  std::filesystem::create_directories(installed);
  std::filesystem::permissions(installed, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  // Only where the folder's rights hold for this user (not for root).
  if (::access(installed.c_str(), W_OK) != 0) {
    EXPECT_FALSE(snapshots::writeCacheList(wide("installed"), "Snapshot", {L"x"}));
    // A refused write must not leave an empty or half-written file behind either.
    EXPECT_TRUE(std::filesystem::is_empty(installed));
  }
  // The right is given back before the scratch folder goes, since entries cannot be deleted from a
  // folder without write permission.
  std::filesystem::permissions(installed, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

}  // namespace
}  // namespace snapshotstest
