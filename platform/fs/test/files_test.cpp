/*
 * Exercises the file calls of plat::fs on real files in a temporary folder, from attributes,
 * folders, copies and renames to atomic writes, locks and reading. Tests set up and inspect the
 * folder with the standard library or direct system calls, so the layer's results are checked
 * against an independent view. Names are often passed in another case than on disk, which makes
 * the case-insensitive lookup part of many tests. Failures are compared by errno value, and the
 * number of entries in the folder shows whether a call left a temporary file or a second spelling
 * of a name behind.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>
#include <stdexcept>

#include "fs_fixture.h"
#include "platform/fs.h"
#include "zelktest/cut_writes.h"

namespace {

using fstest::stdfs::perms;

// Adds to the fixture the direct changes of mode and time that the tests need, made without the
// layer under test.
class FilesTest : public fstest::TempFolderTest {
 protected:
  perms permissionsOf(const std::string& relative) const {
    return fstest::stdfs::status(path(relative)).permissions();
  }
  void setModified(const std::string& relative, time_t seconds) const {
    // Access and modification time are both set to a whole second, so that a later comparison
    // through to_time_t is exact.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path(relative).c_str(), times, 0), 0);
  }
  void makeReadOnly(const std::string& relative) const {
    // Takes away the three write bits and leaves the others, for folders as well as files.
    fstest::stdfs::permissions(path(relative), perms::owner_write | perms::group_write | perms::others_write,
                               fstest::stdfs::perm_options::remove);
  }
};

TEST_F(FilesTest, AttributesOfFilesFoldersAndLinks) {
  writeText("f.bin", "");
  fstest::stdfs::resize_file(path("f.bin"), 5ull << 30);  // sparse: a size beyond 32 bits
  setModified("f.bin", 1700000000);
  fstest::stdfs::create_symlink(path("f.bin"), path("link"));

  const auto file = plat::fs::fileInfo(at("F.BIN"));
  ASSERT_TRUE(file);
  // 5 << 30 is 5368709120, above the 4294967296 at which a 32-bit size wraps to a smaller number.
  EXPECT_EQ(file->size, 5ull << 30);
  EXPECT_FALSE(file->isFolder);
  EXPECT_FALSE(file->isReadOnly);
  EXPECT_EQ(std::chrono::system_clock::to_time_t(file->modified), 1700000000);
  EXPECT_TRUE(plat::fs::isSymbolicLink(at("link")));
  EXPECT_FALSE(plat::fs::isSymbolicLink(at("f.bin")));
  // fileInfo follows the link: the size is the target's, whereas the link's own size would be the
  // length of the path stored in it. isSymbolicLink above looks at the link itself.
  EXPECT_EQ(plat::fs::fileInfo(at("link"))->size, 5ull << 30);
  EXPECT_TRUE(plat::fs::isFolder(at("")));
  EXPECT_FALSE(plat::fs::exists(at("missing")));
  EXPECT_EQ(plat::fs::fileInfo(at("missing")).error(), ENOENT);
}

TEST_F(FilesTest, ReadOnlyIsTheOwnerWriteBit) {
  writeText("f", "x");
  ASSERT_TRUE(plat::fs::setReadOnly(at("F"), true));
  EXPECT_TRUE(plat::fs::isReadOnly(at("f")));
  // None of the three write bits may be left, not just the owner's.
  EXPECT_EQ(permissionsOf("f") & perms::all & (perms::owner_write | perms::group_write | perms::others_write),
            perms::none);
  ASSERT_TRUE(plat::fs::setReadOnly(at("f"), false));
  EXPECT_FALSE(plat::fs::isReadOnly(at("f")));
  // A missing file simply counts as not read-only; the error shows when the mark is to be set.
  EXPECT_FALSE(plat::fs::isReadOnly(at("missing")));
  EXPECT_EQ(plat::fs::setReadOnly(at("missing"), true).error(), ENOENT);
}

TEST_F(FilesTest, CreatingAndDeletingFolders) {
  EXPECT_TRUE(plat::fs::createFolders(at("a/b/c")));
  EXPECT_TRUE(fstest::stdfs::is_directory(path("a/b/c")));
  EXPECT_TRUE(plat::fs::createFolders(at("A\\B\\")));  // all levels exist in another case
  // One entry means that "A\B\" was matched to the existing "a/b" and no second tree "A" was made
  // beside it.
  EXPECT_EQ(entryCount(""), 1u);
  // createFolder makes a single level, so a missing parent is an error here, unlike with
  // createFolders.
  EXPECT_EQ(plat::fs::createFolder(at("x/y")).error(), ENOENT);
  EXPECT_EQ(plat::fs::createFolder(at("A")).error(), EEXIST);
  writeText("file", "");
  EXPECT_EQ(plat::fs::createFolders(at("file/sub")).error(), ENOTDIR);

  EXPECT_EQ(plat::fs::deleteFolder(at("a/b")).error(), ENOTEMPTY);
  makeReadOnly("a/b/c");
  // Linux asks for write permission on the parent when a folder is removed, not on the folder
  // itself. The refusal therefore comes from the layer honouring the read-only mark.
  EXPECT_EQ(plat::fs::deleteFolder(at("a/b/c")).error(), EACCES);
  ASSERT_TRUE(plat::fs::setReadOnly(at("a/b/c"), false));
  EXPECT_TRUE(plat::fs::deleteFolder(at("A/B/C")));
  EXPECT_FALSE(fstest::stdfs::exists(path("a/b/c")));
}

TEST_F(FilesTest, DrivesMapToTheirFolders) {
  // The drive letter is put in upper case before the variable is looked up, so "x:" and "X:" below
  // both lead to this folder.
  fstest::EnvGuard drive("ZELK_DRIVE_X", root_.c_str());
  EXPECT_TRUE(plat::fs::createFolders(L"x:\\Logfiles\\\\Old\\"));
  EXPECT_TRUE(plat::fs::writeFileAtomically(L"X:\\logfiles\\Zelk.log", "line\r\n"));
  EXPECT_EQ(readText("Logfiles/Zelk.log"), "line\r\n");
  // The first ".." removes LOGFILES, the second is dropped at the drive's root, and
  // "Logfiles\zelk.LOG" remains. The lookup then finds Zelk.log in spite of the case.
  EXPECT_EQ(*plat::fs::readFile(L"X:\\LOGFILES\\..\\..\\Logfiles\\zelk.LOG"), "line\r\n");
}

TEST_F(FilesTest, CreateFileReplacesOrRefuses) {
  writeText("f", "old");
  // "F" meets the existing "f", so a name that differs in case alone counts as taken.
  EXPECT_EQ(plat::fs::createFile(at("F"), false).error(), EEXIST);
  EXPECT_EQ(readText("f"), "old");
  EXPECT_TRUE(plat::fs::createFile(at("F"), true));
  EXPECT_EQ(readText("f"), "");
  makeReadOnly("f");
  // Permission to replace does not override the read-only mark.
  EXPECT_EQ(plat::fs::createFile(at("f"), true).error(), EACCES);
  EXPECT_TRUE(plat::fs::createFile(at("new"), false));
  EXPECT_TRUE(fstest::stdfs::exists(path("new")));
}

TEST_F(FilesTest, CopyKeepsTheTargetUnlessAskedToOverwrite) {
  writeText("src", "new content");
  writeText("dst", "old");
  EXPECT_EQ(plat::fs::copyFile(at("src"), at("dst"), false).error(), EEXIST);
  EXPECT_EQ(readText("dst"), "old");

  std::uint64_t reported = 0;
  EXPECT_TRUE(plat::fs::copyFile(at("SRC"), at("DST"), true, [&](std::uint64_t bytes) { reported = bytes; }));
  EXPECT_EQ(readText("dst"), "new content");
  // The callback assigns instead of adding, so the last report must itself be 11, the full length
  // of "new content".
  EXPECT_EQ(reported, 11u);
  EXPECT_EQ(entryCount(""), 2u) << "no temporary file is left behind";

  makeReadOnly("dst");
  // The overwrite flag does not lift the target's read-only mark.
  EXPECT_EQ(plat::fs::copyFile(at("src"), at("dst"), true).error(), EACCES);
  EXPECT_EQ(plat::fs::copyFile(at("missing"), at("other"), true).error(), ENOENT);
  EXPECT_EQ(plat::fs::copyFile(at("src"), at("no/folder"), true).error(), ENOENT);
  EXPECT_EQ(entryCount(""), 2u);

  // A progress report that gives up part-way ends the copy like any failure.
  const auto stop = [](std::uint64_t) { throw std::runtime_error("stop"); };
  // The exception has to reach the caller unchanged, and the count after it shows that neither
  // "fresh" nor a temporary file remains.
  EXPECT_THROW((void)plat::fs::copyFile(at("src"), at("fresh"), false, stop), std::runtime_error);
  EXPECT_EQ(entryCount(""), 2u) << "no temporary file is left behind";
}

TEST_F(FilesTest, CopyCarriesReadOnlyAndModificationTime) {
  writeText("src", "data");
  // A fixed second in the past: a copy that merely got the time of its creation would differ from
  // it.
  setModified("src", 1600000000);
  makeReadOnly("src");
  ASSERT_TRUE(plat::fs::copyFile(at("src"), at("copy"), false));
  EXPECT_TRUE(plat::fs::isReadOnly(at("copy")));
  EXPECT_EQ(std::chrono::system_clock::to_time_t(plat::fs::fileInfo(at("copy"))->modified), 1600000000);
  EXPECT_EQ(readText("copy"), "data");
}

TEST_F(FilesTest, DeleteFileRefusesFoldersAndReadOnlyFiles) {
  writeText("f", "x");
  writeText("d/g", "x");
  fstest::stdfs::create_symlink(path("f"), path("link"));
  EXPECT_EQ(plat::fs::deleteFile(at("d")).error(), EISDIR);
  EXPECT_EQ(plat::fs::deleteFile(at("missing")).error(), ENOENT);
  // The name is matched without regard to case, but the link found is not followed.
  EXPECT_TRUE(plat::fs::deleteFile(at("LINK")));
  EXPECT_TRUE(fstest::stdfs::exists(path("f"))) << "deleting a link leaves its target";
  makeReadOnly("f");
  // Unlinking needs write permission on the folder, not on the file, so the kernel alone would
  // allow this; the layer checks the file's own mark.
  EXPECT_EQ(plat::fs::deleteFile(at("f")).error(), EACCES);
  ASSERT_TRUE(plat::fs::setReadOnly(at("f"), false));
  EXPECT_TRUE(plat::fs::deleteFile(at("F")));
  EXPECT_FALSE(fstest::stdfs::exists(path("f")));
}

TEST_F(FilesTest, RenameNeverReplacesATarget) {
  writeText("a", "first");
  writeText("b", "second");
  writeText("dir1/x", "");
  writeText("dir2/y", "");
  // The plain rename system call would silently replace "b"; the layer must refuse, also when the
  // target is spelled in another case.
  EXPECT_EQ(plat::fs::rename(at("a"), at("B")).error(), EEXIST);
  EXPECT_EQ(readText("a"), "first");
  EXPECT_EQ(readText("b"), "second");
  EXPECT_EQ(plat::fs::rename(at("dir1"), at("dir2")).error(), EEXIST);
  EXPECT_TRUE(fstest::stdfs::exists(path("dir2/y")));

  // The existing folder is matched as "dir2", while the new last name is taken as written.
  EXPECT_TRUE(plat::fs::rename(at("A"), at("DIR2/moved")));
  EXPECT_EQ(readText("dir2/moved"), "first");
  // The lookup of "Dir1" finds "dir1", the source itself. That must not count as an existing
  // target, or a change of case would end in EEXIST.
  EXPECT_TRUE(plat::fs::rename(at("dir1"), at("Dir1")));  // a change of case only
  EXPECT_TRUE(fstest::stdfs::exists(path("Dir1/x")));
  EXPECT_FALSE(fstest::stdfs::exists(path("dir1")));
  EXPECT_EQ(plat::fs::rename(at("missing"), at("c")).error(), ENOENT);
}

TEST_F(FilesTest, AtomicWriteReplacesContentAndKeepsPermissions) {
  EXPECT_TRUE(plat::fs::writeFileAtomically(at("f"), "one"));
  EXPECT_EQ(readText("f"), "one");
  // Mode 0640 is set by hand so that the next write has to carry it over to the new content; a
  // file with default permissions would show as a difference.
  fstest::stdfs::permissions(path("f"), perms::owner_read | perms::owner_write | perms::group_read);
  EXPECT_TRUE(plat::fs::writeFileAtomically(at("F"), "two"));
  EXPECT_EQ(readText("f"), "two");
  EXPECT_EQ(permissionsOf("f"), perms::owner_read | perms::owner_write | perms::group_read);
  makeReadOnly("f");
  EXPECT_EQ(plat::fs::writeFileAtomically(at("f"), "three").error(), EACCES);
  EXPECT_EQ(readText("f"), "two");
  EXPECT_EQ(plat::fs::writeFileAtomically(at("no/folder/f"), "x").error(), ENOENT);
  // Neither the write through "F" nor the two refused ones added an entry.
  EXPECT_EQ(entryCount(""), 1u);
}

TEST_F(FilesTest, FailedAtomicWriteKeepsTheOldContent) {
  writeText("f", "old");
  // A file-size limit makes the write itself fail part-way, as a full disk would.
  plat::Status status;
  {
      // The limit of 4096 bytes is far below the 100000 written. It ends with this block, so the
      // checks after it run without it.
      const zelktest::WriteLimit limit(4096);
      status = plat::fs::writeFileAtomically(at("f"), std::string(100000, 'n'));
  }

  // EFBIG is the error of a write beyond the file-size limit when SIGXFSZ does not end the
  // process.
  EXPECT_EQ(status.error(), EFBIG);
  EXPECT_FALSE(status.message().empty());
  EXPECT_EQ(readText("f"), "old");
  EXPECT_EQ(entryCount(""), 1u) << "the temporary file is removed";
}

// A write killed part-way: the child dies of SIGXFSZ inside the write, as a
// write cut off by a crash or power loss leaves its temporary file behind.
void killedWrite(const std::wstring& target) {
    // ASSERT_TRUE returns from this helper alone; a test that calls it goes on after the failure
    // is recorded.
    ASSERT_TRUE(zelktest::killedPartWay(
        [&] { static_cast<void>(plat::fs::writeFileAtomically(target, std::string(100000, 'k'))); }));
}

TEST_F(FilesTest, AtomicWriteRemovesWhatKilledWritesOfItsTargetLeft) {
  writeText("Show.xml", "old");
  for (int i = 0; i < 3; ++i) killedWrite(at("Show.xml"));
  // Other.xml does not exist yet, and a killed write must not create it. The three entries below
  // are thus Show.xml and one leftover for each target.
  killedWrite(at("Other.xml"));
  // Each write clears its target's earlier leftovers first: one is left per target.
  EXPECT_EQ(entryCount(""), 3u);
  EXPECT_EQ(readText("Show.xml"), "old");

  ASSERT_TRUE(plat::fs::writeFileAtomically(at("show.XML"), "new"));
  EXPECT_EQ(readText("Show.xml"), "new");
  EXPECT_EQ(entryCount(""), 2u) << "only the other target's leftover stays";
  ASSERT_TRUE(plat::fs::writeFileAtomically(at("Other.xml"), "other"));
  // The count stays at two because Other.xml appears while its leftover goes.
  EXPECT_EQ(entryCount(""), 2u);
}

TEST_F(FilesTest, AtomicWriteOfTheLongestNameAndOfOneTargetFromSeveralThreads) {
  // 58 characters of four bytes each: 232 bytes, within the 255 of a name.
  std::wstring longName;
  // The character lies beyond 16 bits but fits one wchar_t on Linux, and takes four bytes in
  // UTF-8. With 232 bytes used, a temporary name has just 23 bytes to add to the full target name.
  for (int i = 0; i < 58; ++i) longName += static_cast<wchar_t>(0x1F3B5);
  EXPECT_TRUE(plat::fs::writeFileAtomically(at("") + L"/" + longName, "tune"));
  EXPECT_EQ(*plat::fs::readFile(at("") + L"/" + longName), "tune");
  killedWrite(at("") + L"/" + longName);
  EXPECT_TRUE(plat::fs::writeFileAtomically(at("") + L"/" + longName, "tune 2"));
  // The leftover must be recognised as belonging to this target even when the name is this long.
  EXPECT_EQ(entryCount(""), 1u);

  // A write in progress is no leftover: concurrent writes of one target all succeed.
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value, since the loop changes it while the threads run; the rest is shared
    // by reference and outlives them through the join below.
    writers.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        if (!plat::fs::writeFileAtomically(at("shared"), std::string(1000, static_cast<char>('a' + t)))) ++failures;
      }
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  // Whichever writer came last, the file holds 1000 bytes; another size would mean a partial or
  // mixed write.
  EXPECT_EQ(readText("shared").size(), 1000u);
  // The long-named file and "shared" remain, with no temporary file from the 160 writes.
  EXPECT_EQ(entryCount(""), 2u);
}

TEST_F(FilesTest, FileLockExcludesOtherHoldersAndFollowsARenamedFile) {
    EXPECT_EQ(plat::fs::tryLockFile(at("missing"), false).error(), ENOENT);
    EXPECT_EQ(plat::fs::tryLockFile(at(""), false).error(), EISDIR);
    // With true the missing file is created; with false the same call gave ENOENT above.
    auto first = plat::fs::tryLockFile(at("f"), true);
    ASSERT_TRUE(first);
    EXPECT_EQ(readText("f"), "") << "made empty";
    // Another open of the same file, in this process, is another holder.
    EXPECT_EQ(plat::fs::tryLockFile(at("F"), false).error(), EWOULDBLOCK);
    {
        // The lock moves along with the object, so it is released at the end of this block
        // although first lives on.
        plat::fs::FileLock moved = std::move(*first);
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(first->held());
        EXPECT_EQ(plat::fs::tryLockFile(at("f"), false).error(), EWOULDBLOCK);
    }
    auto second = plat::fs::tryLockFile(at("f"), false);
    ASSERT_TRUE(second);
    // A new file renamed over the name is not covered by the old file's lock,
    // and the next holder locks the new file.
    ASSERT_TRUE(plat::fs::writeFileAtomically(at("f"), "new"));
    // second still holds the old file, which no longer has a name, so both locks exist side by
    // side.
    auto third = plat::fs::tryLockFile(at("f"), false);
    ASSERT_TRUE(third);
    EXPECT_EQ(plat::fs::tryLockFile(at("f"), false).error(), EWOULDBLOCK);
    EXPECT_EQ(readText("f"), "new");
}

TEST_F(FilesTest, ModifiedUnlessLockedGivesTheTimeOnlyWhileNoHolderHasTheFile) {
    writeText("f", "x");
    setModified("f", 1700000000);
    EXPECT_EQ(plat::fs::modifiedUnlessLocked(at("missing")).error(), ENOENT);
    EXPECT_EQ(plat::fs::modifiedUnlessLocked(at("")).error(), EISDIR);
    {
        // The lock has to end with this block, or the successful query after it would be refused
        // as well.
        auto held = plat::fs::tryLockFile(at("f"), false);
        ASSERT_TRUE(held);
        EXPECT_EQ(plat::fs::modifiedUnlessLocked(at("F")).error(), EWOULDBLOCK);
    }
    const auto modified = plat::fs::modifiedUnlessLocked(at("F"));
    ASSERT_TRUE(modified);
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*modified), 1700000000);
    // The probe gave its lock back: a holder takes the file after it.
    EXPECT_TRUE(plat::fs::tryLockFile(at("f"), false));
}

TEST_F(FilesTest, ReadFileGivesTheBytesOrTheError) {
  // The length is given because the text contains a zero byte, at which a plain literal would end;
  // 0xFF also shows that the bytes need not be UTF-8.
  writeText("f", std::string("a\0b\xFF", 4));
  EXPECT_EQ(*plat::fs::readFile(at("f")), std::string("a\0b\xFF", 4));
  EXPECT_EQ(plat::fs::readFile(at("")).error(), EISDIR);
  EXPECT_EQ(plat::fs::readFile(at("missing")).error(), ENOENT);
  // Files under /proc report size 0, so a reader that trusts the reported size would return
  // nothing.
  EXPECT_FALSE(plat::fs::readFile(L"/proc/self/status")->empty());
  // Files that report no size are read to their end, however long.
  const auto maps = plat::fs::readFile(L"/proc/self/maps");
  ASSERT_TRUE(maps);
  EXPECT_EQ(maps->back(), '\n');
  // A zero byte would point to buffer space that was returned without having been filled.
  EXPECT_EQ(std::count(maps->begin(), maps->end(), '\0'), 0);
  // A large file comes whole, byte for byte, and empty stays empty.
  std::string large(300000, '\0');
  // The repeating alphabet reveals lost, doubled or shifted blocks, unless the shift is a multiple
  // of 26.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 26);
  writeText("large", large);
  EXPECT_EQ(*plat::fs::readFile(at("large")), large);
  writeText("empty", "");
  EXPECT_EQ(*plat::fs::readFile(at("empty")), "");
}

TEST_F(FilesTest, ReadFileInPiecesHandsEveryByteInOrder) {
  std::string large(300001, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 26);
  writeText("large", large);
  writeText("empty", "");
  struct Case {
    const char* file;
    std::size_t pieceSize;
    std::size_t pieces;
  };
  // 300001 bytes in pieces of 65536 make four full ones and a rest of 37857, so five. A piece size
  // of 0 works as 1, and an empty file gives no call at all.
  for (const Case& c : {Case{"large", 65536, 5}, Case{"large", 300001, 1}, Case{"large", 0, 300001},
                        Case{"empty", 16, 0}}) {
    SCOPED_TRACE(std::string(c.file) + " in pieces of " + std::to_string(c.pieceSize));
    std::string read;
    std::size_t pieces = 0, longest = 0;
    const plat::Status status = plat::fs::readFileInPieces(at(c.file), c.pieceSize, [&](std::string_view piece) {
      read.append(piece);
      longest = std::max(longest, piece.size());
      ++pieces;
      return true;
    });
    ASSERT_TRUE(status);
    // One side is made a std::string to compare the text; two char pointers would be compared by
    // address.
    EXPECT_EQ(read, c.file == std::string("large") ? large : "");
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_LE(longest, std::max<std::size_t>(c.pieceSize, 1));
  }
  // A reader may stop early; the rest is not read.
  std::size_t pieces = 0;
  // The callback returns true twice and false on its third call. Stopping that way counts as
  // success, not as a failure.
  EXPECT_TRUE(plat::fs::readFileInPieces(at("large"), 1000, [&](std::string_view) { return ++pieces < 3; }));
  EXPECT_EQ(pieces, 3u);
  // Files that report no size are read to their end.
  std::string maps;
  EXPECT_TRUE(plat::fs::readFileInPieces(L"/proc/self/maps", 100, [&](std::string_view piece) {
    maps.append(piece);
    return true;
  }));
  EXPECT_EQ(maps.back(), '\n');
  // Fails the test when called: an error on opening must be reported before any piece is handed
  // over.
  const auto never = [](std::string_view) {
    ADD_FAILURE() << "no piece expected";
    return true;
  };
  EXPECT_EQ(plat::fs::readFileInPieces(at(""), 16, never).error(), EISDIR);
  EXPECT_EQ(plat::fs::readFileInPieces(at("missing"), 16, never).error(), ENOENT);
}

TEST_F(FilesTest, VolumeSpaceOfTheTempFolder) {
  const auto space = plat::fs::volumeSpace(at(""));
  ASSERT_TRUE(space);
  EXPECT_GT(space->availableBytes, 0u);
  // Free space may include blocks reserved for the superuser, which are not available to others,
  // so the two need not be equal.
  EXPECT_GE(space->freeBytes, space->availableBytes);
  EXPECT_GE(space->totalBytes, space->freeBytes);
  EXPECT_EQ(plat::fs::volumeSpace(at("missing")).error(), ENOENT);
}

}  // namespace
