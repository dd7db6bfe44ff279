// Taking files and folders out of 7z and password zip packages made at run time.

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>

#include "FileOperation.h"
#include "SevenZipFile.h"
#include "ZipFile.h"
#include "upgrader_fixture.h"

namespace {

using namespace upgradertest;

class Archive : public UpgraderTest {};

TEST_F(Archive, SevenZipMatchesBySubstringAndTakesTheFirstMatch) {
  // The decoy stands first and its path contains the wanted name, so a substring search meets it
  // before the exact entry.
  const auto reader = opened(sevenZipArchive, {fileItem("Extra/MyUpdateDescription5.xml.txt", "decoy"),
                                               fileItem("UpdateDescription5.xml", "real"),
                                               fileItem("ZelkUpgrader/ZelkUpgrader.exe", "program")});
  EXPECT_EQ(reader->pathSeparator(), L'\\');
  EXPECT_TRUE(reader->contains(L"Description5.xml"));
  EXPECT_FALSE(reader->contains(L"updatedescription5.xml"));  // case counts
  // Entry paths read with "\" whatever the archive stores.
  EXPECT_FALSE(reader->contains(L"ZelkUpgrader/ZelkUpgrader.exe"));
  EXPECT_TRUE(reader->contains(L"ZelkUpgrader\\ZelkUpgrader.exe"));

  // The decoy comes out under its own stored path, folder Extra included, not under the name asked
  // for.
  reader->extractFile(L"UpdateDescription5.xml", wide("out"));
  EXPECT_EQ(read("out/Extra/MyUpdateDescription5.xml.txt"), "decoy");
  EXPECT_FALSE(exists("out/UpdateDescription5.xml"));
  EXPECT_EQ(thrownText([&] { reader->extractFile(L"Missing.xml", wide("out")); }),
            L"Failed to unzip Missing.xml to " + wide("out"));
}

TEST_F(Archive, ZipMatchesTheWholeNameInAnyCase) {
  // The decoy is first here too, but its whole name is "Docs/UpdateDescription5.xml", so the
  // comparison passes over it.
  const auto reader = opened(zipArchive, {fileItem("Docs/UpdateDescription5.xml", "decoy"),
                                          fileItem("UpdateDescription5.xml", "real"),
                                          fileItem("ZelkUpgrader/ZelkUpgrader.exe", "program")});
  EXPECT_EQ(reader->pathSeparator(), L'/');
  EXPECT_TRUE(reader->contains(L"updatedescription5.XML"));
  EXPECT_FALSE(reader->contains(L"Description5.xml"));
  EXPECT_TRUE(reader->contains(L"ZelkUpgrader/ZelkUpgrader.exe"));

  EXPECT_EQ(thrownText([&] { reader->extractFile(L"updatedescription5.xml", wide("out")); }), L"(nothing thrown)");
  EXPECT_EQ(read("out/UpdateDescription5.xml"), "real");  // under its own name
  EXPECT_FALSE(exists("out/Docs"));
  // A part of a name is not enough for a zip; the failure reads like that of a missing file.
  EXPECT_EQ(thrownText([&] { reader->extractFile(L"Description5.xml", wide("out")); }),
            L"Failed to unzip Description5.xml to " + wide("out"));
}

TEST_F(Archive, ZipWithAnotherPasswordOpensButCannotBeRead) {
  // Traditional zip encryption covers the data but not the names, so opening and looking up work
  // without the right password and only reading the entry fails.
  const std::wstring path = package("other.zip", {fileItem("UpdateDescription5.xml", "secret")}, L"Other");
  ZipFile reader(L"Plomek");
  ASSERT_TRUE(reader.open(path, nullptr));
  EXPECT_TRUE(reader.contains(L"UpdateDescription5.xml"));
  EXPECT_EQ(thrownText([&] { reader.extractFile(L"UpdateDescription5.xml", wide("out")); }),
            L"Failed to unzip UpdateDescription5.xml to " + wide("out"));
}

TEST_F(Archive, OpenAnswersFalseForWhatIsNoArchive) {
  write("plain.7z", "not an archive");
  write("plain.zip", "not an archive");
  for (const int kind : {sevenZipArchive, zipArchive}) {
    const auto reader = createCompressedFile(kind, L"Plomek");
    EXPECT_FALSE(reader->open(wide(kind == sevenZipArchive ? "plain.7z" : "plain.zip"), nullptr));
    EXPECT_FALSE(reader->open(wide("missing.7z"), nullptr));
    EXPECT_FALSE(reader->open(wide(""), nullptr));
    // After a failed open the list of entries is empty, so a lookup answers false.
    EXPECT_FALSE(reader->contains(L"x"));
  }
}

// Shared by several tests below. DeskSoftwareOld shows that the folder match ends at the
// separator, Shows that other folders stay out, Empty that a folder without files is still made,
// and the mode 0755 that the executable bit survives.
const std::vector<Item> deskSoftware = {
    fileItem("UpdateDescription5.xml", "<Update/>"),
    folderItem("DeskSoftware"),
    fileItem("DeskSoftware/ZelkDesk", "program", 0755),
    folderItem("DeskSoftware/Empty"),
    fileItem("DeskSoftware/lib/libZelk.so", "library"),
    fileItem("DeskSoftwareOld/stale", "not below the folder"),
    fileItem("Shows/Default.show", "show"),
};

TEST_F(Archive, ExtractDirectoryTakesTheFolderInOnePassWithProgress) {
  for (const int kind : {sevenZipArchive, zipArchive}) {
    SCOPED_TRACE(kind);
    // Both kinds write to the same place; files left by the first round would hide a failure of
    // the second.
    stdfs::remove_all(at("out"));
    ProgressRecorder progress;
    const auto reader = opened(kind, deskSoftware, &progress);
    reader->extractDirectory(L"DeskSoftware", wide("out"), true);
    EXPECT_EQ(read("out/ZelkDesk"), "program");
    EXPECT_EQ(read("out/lib/libZelk.so"), "library");
    EXPECT_TRUE(stdfs::is_directory(at("out/Empty")));  // a directory entry
    EXPECT_NE(stdfs::status(at("out/ZelkDesk")).permissions() & stdfs::perms::owner_exec, stdfs::perms::none);
    EXPECT_FALSE(exists("out/stale"));
    EXPECT_FALSE(exists("out/Default.show"));
    // The zip also counts the folder's own entry "DeskSoftware/".
    const std::vector<double> expected = kind == sevenZipArchive ? std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}
                                                                 : std::vector<double>{0.25, 0.5, 0.75, 1.0};
    // Below the folder lie ZelkDesk, Empty and lib/libZelk.so, which makes three steps for 7z and,
    // with the folder's own entry, four for zip. The fractions can be compared exactly because
    // they come from the same divisions.
    EXPECT_EQ(progress.fractions, expected);
  }
}

TEST_F(Archive, ZipReportsProgressOnlyWhenAsked) {
  ProgressRecorder progress;
  const auto reader = opened(zipArchive, deskSoftware, &progress);
  // The sink is set, so its silence comes from the flag alone.
  reader->extractDirectory(L"DeskSoftware", wide("out"), false);
  EXPECT_EQ(read("out/ZelkDesk"), "program");
  EXPECT_TRUE(progress.fractions.empty());
}

TEST_F(Archive, AFolderThePackageLacksGivesNothing) {
  for (const int kind : {sevenZipArchive, zipArchive}) {
    const auto reader = opened(kind, deskSoftware);
    EXPECT_EQ(thrownText([&] { reader->extractDirectory(L"CoreSoftware", wide("out"), true); }), L"(nothing thrown)");
    // Folder names are matched with their case even in a zip, where single files are found in any
    // case.
    EXPECT_EQ(thrownText([&] { reader->extractDirectory(L"deskSoftware", wide("out"), true); }), L"(nothing thrown)");
    EXPECT_FALSE(exists("out"));
  }
}

TEST_F(Archive, AnExistingReadOnlyFileIsReplaced) {
  for (const int kind : {sevenZipArchive, zipArchive}) {
    write("out/ZelkDesk", "old program");
    // With only the read permission left, an ordinary user cannot open the old file for writing,
    // so extraction has to put a new one in its place.
    stdfs::permissions(at("out/ZelkDesk"), stdfs::perms::owner_read);
    const auto reader = opened(kind, deskSoftware);
    reader->extractDirectory(L"DeskSoftware", wide("out"), false);
    EXPECT_EQ(read("out/ZelkDesk"), "program");
  }
}

TEST_F(Archive, SevenZipKeepsTheModificationTime) {
  const auto reader = opened(sevenZipArchive, deskSoftware);
  // The name is only a part of the path; the first entry containing it is DeskSoftware\ZelkDesk,
  // which lands with its folder below the target.
  reader->extractFile(L"ZelkDesk", wide("out"));
  // The package was made moments ago, so the entry's time must lie near the present; the absolute
  // value allows for either side.
  const auto age = stdfs::file_time_type::clock::now() - stdfs::last_write_time(at("out/DeskSoftware/ZelkDesk"));
  EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(5));
}

// Every form of entry that could write outside the target, or that is no
// plain file or folder, is refused before anything is written.
TEST_F(Archive, HostileEntriesAreRefused) {
  // Covers parent steps at once and after a subfolder, an absolute path ("DeskSoftware//tmp/evil"
  // leaves "/tmp/evil" once the folder is cut off), drive letters, backslash steps, a link and a
  // device.
  const std::vector<Item> hostile = {
      fileItem("DeskSoftware/../../evil", "x"),
      fileItem("DeskSoftware/sub/../../../evil", "x"),
      fileItem("DeskSoftware//tmp/evil", "x"),
      fileItem("DeskSoftware/C:\\evil", "x"),
      fileItem("DeskSoftware/c:evil", "x"),
      fileItem("DeskSoftware/..\\..\\evil", "x"),
      {Item::link, "DeskSoftware/evil", "/tmp"},
      {Item::device, "DeskSoftware/evil", ""},
  };
  for (const int kind : {sevenZipArchive, zipArchive}) {
    for (const Item& item : hostile) {
      SCOPED_TRACE(std::to_string(kind) + " " + item.name);
      stdfs::remove_all(at("t"));
      // The target lies two levels down, so that climbing one or two folders still ends inside the
      // test's own folder, where it can be seen.
      stdfs::create_directories(at("t/out"));
      std::unique_ptr<CompressedFile> reader;
      try {
        // The good entry comes first: if entries were checked only as they are written, it would
        // already be on disk when the bad one is refused.
        reader = opened(kind, {fileItem("DeskSoftware/good", "good"), item});
      } catch (const PackageWriteError& error) {
        // A package that cannot be made would leave its case untested, so this counts as a failure
        // and not as a skip.
        ADD_FAILURE() << "the package cannot be made: " << error.what();
        continue;
      }
      const std::wstring text = thrownText([&] { reader->extractDirectory(L"DeskSoftware", wide("t/out"), false); });
      // Only the beginning is compared, since the path and code that follow differ from case to
      // case.
      EXPECT_TRUE(text.rfind(L"Error while unzipping ", 0) == 0) << plat::toUtf8(text);
      // Taken out whole, some of these names stay below the target; none leaves it.
      (void)thrownText([&] { reader->extractFile(plat::fromUtf8(item.name), wide("t/out")); });
      EXPECT_FALSE(exists("t/out/good"));
      // From t/out, "../../evil" would end here. Taken out whole, "DeskSoftware/../../evil" would
      // climb one level less and end at t/evil, which the next check covers.
      EXPECT_FALSE(exists("evil"));
      EXPECT_FALSE(exists("t/evil"));
      EXPECT_FALSE(exists("t/out/evil"));
      EXPECT_FALSE(stdfs::exists("/tmp/evil"));
    }
  }
}

TEST_F(Archive, HostileSingleFilesAreRefused) {
  const std::vector<Item> hostile = {
      fileItem("../evil", "x"),          fileItem("sub/../../evil", "x"), fileItem("/tmp/evil", "x"),
      fileItem("C:\\evil", "x"),         fileItem("C:evil", "x"),         {Item::link, "evil", "/tmp"},
      {Item::device, "evil", ""},
  };
  for (const int kind : {sevenZipArchive, zipArchive}) {
    for (const Item& item : hostile) {
      SCOPED_TRACE(std::to_string(kind) + " " + item.name);
      stdfs::remove_all(at("t"));
      const auto reader = opened(kind, {item});
      // 7z finds the entry by a part of its path, zip by its whole name as
      // the reader lists it (a name made on DOS reads with "/" for "\").
      const std::wstring name = kind == sevenZipArchive ? L"evil" : reader->entryNames().front();
      // Asserted first, because a name that is not found gives the same text as a refused one, and
      // the test would then pass without reaching the refusal.
      ASSERT_TRUE(reader->contains(name));
      EXPECT_EQ(thrownText([&] { reader->extractFile(name, wide("t/out")); }), L"Failed to unzip " + name + L" to " + wide("t/out"));
      EXPECT_FALSE(exists("evil"));
      EXPECT_FALSE(exists("t/evil"));
      EXPECT_FALSE(exists("t/out/evil"));
      EXPECT_FALSE(stdfs::exists("/tmp/evil"));
    }
  }
}

TEST_F(Archive, ALinkInsideTheTargetIsNotFollowed) {
  for (const int kind : {sevenZipArchive, zipArchive}) {
    stdfs::remove_all(at("t"));
    stdfs::create_directories(at("t/out"));
    stdfs::create_directories(at("t/elsewhere"));
    // The package holds DeskSoftware/lib/libZelk.so, so its folder lib meets this link; following
    // it would put the library into t/elsewhere.
    stdfs::create_directory_symlink(at("t/elsewhere"), at("t/out/lib"));
    const auto reader = opened(kind, deskSoftware);
    EXPECT_NE(thrownText([&] { reader->extractDirectory(L"DeskSoftware", wide("t/out"), false); }), L"(nothing thrown)");
    EXPECT_FALSE(exists("t/elsewhere/libZelk.so"));
  }
}

// A zip whose one entry of zeros is described in zip64 form only (sizes
// and offset 0xFFFFFFFF in the 32-bit fields), as writers store entries above
// 2 GiB. The entry is stored, its zeros a hole of the sparse file.
void writeZip64OfZeros(const stdfs::path& path, const std::string& name, std::uint64_t size) {
  uLong crc = crc32(0, nullptr, 0);
  // One buffer of 4 MiB feeds the checksum piece by piece, so the entry never has to fit in
  // memory: 2 GiB and 4099 bytes take 512 full pieces and one of 4099.
  const std::vector<unsigned char> zeros(1 << 22, 0);
  for (std::uint64_t left = size; left > 0;) {
    const auto piece = static_cast<uInt>(std::min<std::uint64_t>(left, zeros.size()));
    crc = crc32(crc, zeros.data(), piece);
    left -= piece;
  }
  std::string bytes;
  // Appends a number lowest byte first, as zip fields are stored: 0x04034b50 in four bytes becomes
  // 50 4b 03 04, which begins with "PK".
  const auto le = [&](std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  const std::uint64_t none = 0xFFFFFFFF;
  // The local header: version 45 is the one that zip64 needs, and method 0 means stored.
  le(0x04034b50, 4), le(45, 2), le(0, 2), le(0, 2), le(0, 2), le(0x21, 2), le(crc, 4), le(none, 4), le(none, 4);
  // The extra field takes 20 bytes: 2 for its id, 2 for its length and 16 for the two sizes of 8
  // bytes each.
  le(name.size(), 2), le(20, 2), bytes += name;
  le(1, 2), le(16, 2), le(size, 8), le(size, 8);
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // Seeking past the end without writing leaves the hole; the directory written next gives the
  // file its length.
  out.seekp(static_cast<std::streamoff>(bytes.size() + size));
  const std::uint64_t directory = bytes.size() + size;
  bytes.clear();
  // The central directory entry. The 3 in the high byte says the entry was made on Unix, so the
  // mode 0100644 in the upper half of the attributes is read as that of a plain file.
  le(0x02014b50, 4), le((3 << 8) | 45, 2), le(45, 2), le(0, 2), le(0, 2), le(0, 2), le(0x21, 2), le(crc, 4);
  le(none, 4), le(none, 4), le(name.size(), 2), le(28, 2), le(0, 2), le(0, 2), le(0, 2), le(0100644U << 16, 4);
  le(none, 4), bytes += name;
  // Here the extra field also carries the local header's offset, 0, so it holds 24 bytes, or 28
  // with id and length.
  le(1, 2), le(24, 2), le(size, 8), le(size, 8), le(0, 8);
  // Both values are taken while the buffer holds the directory entry alone; the records appended
  // below would falsify them.
  const std::uint64_t directorySize = bytes.size();
  const std::uint64_t end64 = directory + bytes.size();
  // The zip64 end record; 44 is the length of what follows this field: 2 + 2 + 4 + 4 and four
  // times 8.
  le(0x06064b50, 4), le(44, 8), le(45, 2), le(45, 2), le(0, 4), le(0, 4), le(1, 8), le(1, 8);
  le(directorySize, 8), le(directory, 8);
  // The locator gives the offset of the zip64 end record, which a reader finds by stepping back
  // from the ordinary end record.
  le(0x07064b50, 4), le(0, 4), le(end64, 8), le(1, 4);
  // In the ordinary end record, counts of 0xFFFF and the filled 32-bit fields send the reader to
  // the zip64 record.
  le(0x06054b50, 4), le(0, 2), le(0, 2), le(0xFFFF, 2), le(0xFFFF, 2), le(none, 4), le(none, 4), le(0, 2);
  out << bytes;
}

TEST_F(Archive, AZip64EntryAbove2GiBIsTakenOutWhole) {
  // That is 2147487747 bytes, past the largest signed 32-bit number, 2147483647.
  const std::uint64_t size = (std::uint64_t{2} << 30) + 4099;
  // The archive is sparse but what is taken out is not: 2 GiB written for real.
  // A machine short of room says so rather than failing for a full disk.
  const auto room = stdfs::space(at("")).available;
  if (room < size + (std::uint64_t{1} << 30))
    GTEST_SKIP() << "needs 3 GiB free beside the test's folder, " << (room >> 20) << " MiB there";
  writeZip64OfZeros(at("big.zip"), "Big/zeros.bin", size);
  ZipFile reader(L"Plomek");
  ASSERT_TRUE(reader.open(wide("big.zip"), nullptr));
  // Proves that the zip64 field was read; the 32-bit field would give 4294967295.
  EXPECT_EQ(reader.fileSize(L"Big/zeros.bin"), size);
  reader.extractDirectory(L"Big", wide("out"), false);
  EXPECT_EQ(stdfs::file_size(at("out/zeros.bin")), size);
  std::ifstream in(at("out/zeros.bin"), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(size - 4096));
  // Filled with "x" first, so that a short read cannot pass for zeros.
  std::string tail(4096, 'x');
  in.read(tail.data(), 4096);
  EXPECT_EQ(tail, std::string(4096, '\0'));
}

TEST_F(Archive, AVolumeWithoutRoomIsNamedBeforeAnythingIsWrittenAndWhenAWriteFindsItFull) {
  // In a child process of its own, with a 1 MiB volume mounted in a private
  // mount namespace at "small".
  stdfs::create_directories(at("small"));
  std::string source(3000, 'x');
  // The bytes alone would fit into 1 MiB, but 300 pages of 4096 bytes are 1228800, more than its
  // 1048576. So the volume runs full during the copy, although the sum of the file sizes gives no
  // warning.
  for (int i = 0; i < 300; ++i) write("tree/f" + std::to_string(i), source);  // 900 KB in 300 pages of 4 KB
  // The first file is 2 MiB, twice the volume, so the declared sizes already show that the folder
  // cannot fit.
  const auto reader = opened(zipArchive, {fileItem("DeskSoftware/big", std::string(2 << 20, 'y')),
                                          fileItem("DeskSoftware/small", "fits")});
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child answers through a file, since a failed expectation inside it would not reach the
    // parent's test result.
    std::ofstream result(at("result.txt"));
    // Making the mounts private comes before the tmpfs mount, which could otherwise spread to the
    // parent's namespace. Without the right to do this the child reports a skip.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", at("small").c_str(), "tmpfs", 0, "size=1m") != 0) {
      result << "skip\n";
      // Closed by hand because _exit runs no destructors, and text still in the buffer would be
      // lost.
      result.close();
      ::_exit(0);
    }
    // The target small/new does not exist yet; the message is still expected to name the volume's
    // folder, small.
    result << plat::toUtf8(thrownText([&] { reader->extractDirectory(L"DeskSoftware", wide("small/new"), false); }))
           << "\n" << stdfs::exists(at("small/new/small")) << "\n";
    result << plat::toUtf8(thrownText([&] { FileOperation().copyFolder(wide("tree"), wide("small")); })) << "\n";
    result.close();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells a child that was killed by a signal from one that ended by itself and left a result to
  // read.
  ASSERT_TRUE(WIFEXITED(status));
  const std::string result = read("result.txt");
  if (result == "skip\n") GTEST_SKIP() << "no private mount namespace here";
  const std::string full = "not enough space on " + at("small").string();
  // The lines are the extraction's message, 0 because the file small was not written, and the
  // copy's message.
  EXPECT_EQ(result, full + "\n0\n" + full + "\n");
}

TEST_F(Archive, ZipErrorTextNamesTheTargetPathAndTheCode) {
  const auto reader = opened(zipArchive, {fileItem("DeskSoftware/../evil", "x")});
  // The target is mere text here, as the entry is refused before the target is touched. What
  // remains of the name after "DeskSoftware/" is "../evil", joined on with a backslash.
  EXPECT_EQ(thrownText([&] { reader->extractDirectory(L"DeskSoftware", L"D:\\New", false); }),
            L"Error while unzipping D:\\New\\../evil:Error Code -103");
}

}  // namespace
