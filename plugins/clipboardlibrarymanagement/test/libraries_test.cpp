// The libraries of a collection: scan, natural order, the default library,
// rescans after changes on disk, create, delete, copy, rename and import.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

#include "Libraries.h"
#include "events/Events.h"
#include "events/StandardEvent.h"
#include "library_fixture.h"

namespace librarytest {
namespace {

// Runs a libraries collection over real folders and checks that list, disk and message log agree
// after each operation. Renames, rescans and single-file imports are finished when the call
// returns. Create, delete, copy and folder imports run on the Files worker and show in the list
// only once their completion is told, so those tests call drain() before looking. One test blocks
// the worker on a named pipe to fix the order of a rename and the worker's queued requests.
class Libraries : public LibraryHost {
 protected:
  std::unique_ptr<clm::ClipboardLibrariesImpl> librariesAt(const stdfs::path& folder, bool defaults = true) {
    // The folder has to exist before the constructor scans it.
    stdfs::create_directories(folder);
    return std::make_unique<clm::ClipboardLibrariesImpl>(wide(folder), defaults, false);
  }
  std::vector<std::string> names(const clm::ClipboardLibrariesImpl& libraries) {
    return namesOf<clm::ClipboardLibrary>(libraries);
  }
};

TEST_F(Libraries, FoldersInNaturalOrderWithTheDefaultLibrary) {
  // Plain text order would put "newLib_10" before "newLib_9"; natural order compares the numbers.
  for (const char* name : {"newLib_10", "newLib_9", "Alpha", "alpha"}) {
    stdfs::create_directories(local_ / name);
  }
  // No folder "DEFAULT LIBRARY" was made here, so its place in the list comes from the defaults
  // file.
  const auto libraries = librariesAt(local_);
  // Two folders whose names differ only in case are one library.
  EXPECT_EQ(names(*libraries), (std::vector<std::string>{"Alpha", "DEFAULT LIBRARY", "newLib_9", "newLib_10"}));
  EXPECT_EQ(libraries->defaultLibraryName(), L"DEFAULT LIBRARY");
  // Looked up in lower case: names are matched without regard to case.
  const auto& defaults = libraries->get("default library").getAttributes();
  EXPECT_EQ(defaults.find("IsDefaultLibrary").getValueAsLong(), 1);
  EXPECT_EQ(defaults.find("ClipboardLibraryTime").getValueAsString(), L" ");
  EXPECT_EQ(defaults.find("ClipboardLibrariesPath").getValueAsString(), wide(local_));
  const auto& alpha = libraries->get("Alpha").getAttributes();
  EXPECT_EQ(alpha.find("IsDefaultLibrary").getValueAsLong(), 0);
  EXPECT_NE(alpha.find("ClipboardLibraryTime").getValueAsString().find(L'/'), std::wstring::npos);
  EXPECT_EQ(alpha.find("IsExternal").getValueAsLong(), 0);
  EXPECT_EQ(libraries->get("Alpha").types().size(), kShippedTypes.size());

  // Even with a folder on disk the default library shows a blank time, while others show a date
  // with slashes.
  stdfs::create_directories(local_ / "DEFAULT LIBRARY");
  const auto again = librariesAt(local_);
  EXPECT_EQ(again->get("DEFAULT LIBRARY").getAttributes().find("ClipboardLibraryTime").getValueAsString(), L" ");

  const auto plain = librariesAt(scratch_ / "plain", false);
  EXPECT_TRUE(plain->empty());
  EXPECT_TRUE(plain->defaultLibraryName().empty());
  EXPECT_THROW(plain->get("x"), zelk::NotFoundException);
}

TEST_F(Libraries, ARescanFollowsTheDiskAndKeepsWhatStayed) {
  for (const char* name : {"a", "c"}) {
    stdfs::create_directories(scratch_ / "lib" / name);
  }
  const auto libraries = librariesAt(scratch_ / "lib", false);
  // The type folders the worker makes in each library first.
  drain();
  // Attached after the first scan and the drain, so it hears the rescan alone.
  RecordingCollectionSink<clm::ClipboardLibrary> sink;
  libraries->addEventSink(&sink);
  stdfs::remove_all(scratch_ / "lib" / "a");
  stdfs::create_directories(scratch_ / "lib" / "b");
  clm::eventsRoot().standardEvents().find("UpdateClipboardLibraries").fire(nullptr);
  EXPECT_EQ(names(*libraries), (std::vector<std::string>{"b", "c"}));
  // "c" must not be heard of, since a library that stayed keeps its object; the removal is told
  // before the addition.
  EXPECT_EQ(sink.heard, (std::vector<std::string>{"removing a", "added b"}));
  // The sink is destroyed before the collection, which must not keep a pointer to it.
  libraries->removeEventSink(&sink);
}

TEST_F(Libraries, ARenameKeepsThePlaceAndNeverReplacesAFolder) {
  for (const char* name : {"a", "b", "c"}) {
    stdfs::create_directories(scratch_ / "lib" / name);
  }
  const auto libraries = librariesAt(scratch_ / "lib", false);
  drain();
  // Written straight to disk after the scan, so finding it under "z" shows that the entries were
  // read from the renamed folder.
  write(scratch_ / "lib" / "b" / "EQ" / "Vocal.xml");
  libraries->renameLibrary(L"b", L"z");
  // "z" stands where "b" stood, although sorting would put it last.
  EXPECT_EQ(names(*libraries), (std::vector<std::string>{"a", "z", "c"}));
  const auto& types = libraries->get("z").types();
  EXPECT_EQ(types.libraryName(), L"z");
  EXPECT_TRUE(types.get("EQ").entries().contains("Vocal"));
  // The tree joins its paths with backslashes on every platform, so wide() can supply only the
  // base folder.
  EXPECT_EQ(types.get("EQ").entries().typePath(), wide(scratch_ / "lib") + L"\\z\\EQ");

  write(scratch_ / "lib" / "a" / "EQ" / "Mine.xml");
  // "c" exists already: the rename must fail with a message and leave both folders as they were,
  // neither merged nor replaced.
  libraries->renameLibrary(L"a", L"c");
  const std::wstring folder = wide(scratch_ / "lib");
  EXPECT_EQ(messages(),
            std::vector<std::wstring>{L"ERROR Could not rename from " + folder + L"\\a to " + folder + L"\\c"});
  EXPECT_EQ(names(*libraries), (std::vector<std::string>{"a", "z", "c"}));
  EXPECT_TRUE(stdfs::exists(scratch_ / "lib" / "a" / "EQ" / "Mine.xml"));
  EXPECT_FALSE(stdfs::exists(scratch_ / "lib" / "c" / "EQ" / "Mine.xml"));
}

// The Files worker held: its copy of a folder that holds a named pipe waits
// in the pipe's open until release() opens the other end.
class HeldWorker {
 public:
  HeldWorker(files::Files& files, const stdfs::path& scratch) : files_(files), pipe_(scratch / "held" / "pipe") {
    stdfs::create_directories(pipe_.parent_path());
    EXPECT_EQ(::mkfifo(pipe_.c_str(), 0600), 0);
    files_.copyDirectoryAsync(plat::fromUtf8(pipe_.parent_path().string()),
                              plat::fromUtf8((scratch / "held copy").string()), L"*", L"", false, &sink_, true);
  }
  // Files was given a pointer to the member sink_, which must be withdrawn before it dies.
  ~HeldWorker() { files_.unsubscribe(&sink_); }

  // Lets the copy go on; false when the worker never opened the pipe.
  bool release() {
    // The worker may not have reached the pipe yet, so the attempt is repeated for up to 60
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      // A non-blocking open for writing fails with ENXIO while nobody has the pipe open for
      // reading. Success therefore means the worker is waiting in its open, and closing at once
      // gives it end of file, so its copy of the pipe ends empty.
      const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        ::close(fd);
        return true;
      }
      // Any other error will not pass by waiting.
      if (errno != ENXIO) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

 private:
  files::Files& files_;
  const stdfs::path pipe_;
  // The copy request takes a listener; this one adds nothing to the base.
  struct : clm::FilesEventSinkBase {
  } sink_;
};

TEST_F(Libraries, ALibraryRenamedBeforeTheWorkerRanIsNotMadeAgain) {
  stdfs::create_directories(scratch_ / "lib" / "Old");
  // Comes before the collection, so that whatever the collection asks of the worker queues behind
  // the blocked copy.
  HeldWorker worker(files(), scratch_);
  const auto libraries = librariesAt(scratch_ / "lib", false);
  // A listed library has its type folders at once, not once the worker got there.
  for (const auto& type : kShippedTypes) {
    EXPECT_TRUE(stdfs::is_directory(scratch_ / "lib" / "Old" / type)) << type;
  }
  // Requests naming "Old" may still be waiting at this point; run later, they must not bring the
  // folder back.
  libraries->renameLibrary(L"Old", L"New");
  // Fatal on failure, because drain() would otherwise wait for a worker that is still blocked.
  ASSERT_TRUE(worker.release());
  drain();
  EXPECT_FALSE(stdfs::exists(scratch_ / "lib" / "Old"));
  EXPECT_EQ(names(*libraries), (std::vector<std::string>{"New"}));
  for (const auto& type : kShippedTypes) {
    EXPECT_TRUE(stdfs::is_directory(scratch_ / "lib" / "New" / type)) << type;
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(Libraries, CreateDeleteAndCopyAreListedWhenTheWorkerIsDone) {
  const auto libraries = librariesAt(scratch_ / "lib", false);
  libraries->createLibrary(L"Band 10");
  libraries->createLibrary(L"Band 9");
  // A library joins the list when its completion is told, not at the call.
  EXPECT_TRUE(libraries->empty());
  drain();
  EXPECT_EQ(names(*libraries), (std::vector<std::string>{"Band 9", "Band 10"}));
  write(scratch_ / "lib" / "Band 9" / "EQ" / "Vocal.xml");
  // Both requests wait for the same drain; the copy brings "Vocal.xml" along.
  libraries->copyLibrary(L"Band 9", L"Band 11");
  libraries->deleteLibrary(L"Band 10");
  drain();
  EXPECT_EQ(names(*libraries), (std::vector<std::string>{"Band 9", "Band 11"}));
  EXPECT_TRUE(libraries->get("Band 11").types().get("EQ").entries().contains("Vocal"));
  // Names that are path steps: ".." would mean the scratch folder and "..\.." the data folder
  // above it. Neither call may touch the disk or the list.
  libraries->createLibrary(L"..");
  libraries->deleteLibrary(L"..\\..");
  drain();
  EXPECT_TRUE(stdfs::exists(scratch_ / "lib"));
  EXPECT_EQ(names(*libraries), (std::vector<std::string>{"Band 9", "Band 11"}));
}

TEST_F(Libraries, ImportsRefreshTheTypeTheyNameOrEveryLibrary) {
  stdfs::create_directories(scratch_ / "lib" / "Mine");
  const auto libraries = librariesAt(scratch_ / "lib", false);
  write(scratch_ / "stick" / "EQ" / "Vocal.xml");
  write(scratch_ / "stick" / "EQ" / "_FLAT EQ.xml");
  // With a library and a type named, that type's entries are refreshed. The delivered "_FLAT EQ"
  // does not become an entry of the target.
  libraries->importContent(wide(scratch_ / "stick" / "EQ"), wide(scratch_ / "lib" / "Mine" / "EQ"), true, L"Mine",
                           L"EQ");
  drain();
  EXPECT_EQ(namesOf<clm::ClipboardLibraryTypeEntry>(libraries->get("Mine").types().get("EQ").entries()),
            std::vector<std::string>{"Vocal"});
  // Without names the import may bring a whole library, so the collection itself is rescanned and
  // finds "Theirs".
  libraries->importContent(wide(scratch_ / "stick"), wide(scratch_ / "lib" / "Theirs"), true, L"", L"");
  drain();
  EXPECT_TRUE(libraries->contains("Theirs"));
  // The flag false imports a single file, which is listed without a drain.
  libraries->importContent(wide(scratch_ / "stick" / "EQ" / "Vocal.xml"),
                           wide(scratch_ / "lib" / "Mine" / "Gate" / "Vocal.xml"), false, L"Mine", L"Gate");
  EXPECT_TRUE(libraries->get("Mine").types().get("Gate").entries().contains("Vocal"));
  const std::wstring missing = wide(scratch_ / "stick" / "none.xml");
  libraries->importContent(missing, wide(scratch_ / "lib" / "Mine" / "Gate" / "none.xml"), false, L"Mine", L"Gate");
  // Comparing the whole log also shows that the earlier imports reported nothing.
  EXPECT_EQ(messages(), std::vector<std::wstring>{L"ERROR Import from " + missing + L" to " +
                                                  wide(scratch_ / "lib" / "Mine" / "Gate" / "none.xml") + L" failed"});
}

// The defaults file unreadable: the fault is posted and the folders found
// are still listed (only the default library is missing).
TEST_F(Libraries, AnUnreadableDefaultsFileCostsOnlyTheDefaultLibrary) {
  stdfs::create_directories(local_ / "Mine");
  // The closing tags are missing. The file has to be replaced before librariesAt(), as the
  // collection reads it while being built.
  writeConfiguration("clipboardlibrariesdefault.xml", "<ClipboardLibraryManagement><ClipboardLibraries>");
  const auto libraries = librariesAt(local_);
  EXPECT_EQ(names(*libraries), std::vector<std::string>{"Mine"});
  ASSERT_EQ(messages().size(), 1u);
  // Only the start is compared; the rest of the text is left open.
  EXPECT_EQ(messages()[0].rfind(L"SYSERROR Loading XML-file ", 0), 0u) << messages()[0];
}

}  // namespace
}  // namespace librarytest
