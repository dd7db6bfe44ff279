// Removable drives and volume labels over a fake mount table and device tree.

#include <memory>

#include "Drives.h"
#include "FilesImpl.h"
#include "files_fixture.h"
#include "recording_sink.h"
#include "zelktest/fake_volumes.h"

namespace {

// The test kit's fake machine: a fixed disk always, and while plugged a
// stick mounted twice and a second stick mounted read-only.
class FakeMachine : public DriveFixture {
 protected:
  FakeMachine() { machine_.plug(at("mnt/fixed"), {.removable = false}); }

  void mountTable(bool withStick) {
    if (!withStick) {
      machine_.unplug(at("mnt/stick one"));
      machine_.unplug(at("mnt/locked"));
      return;
    }
    const std::string stick = machine_.plug(at("mnt/stick one"), {.label = "SHOW STICK"});
    machine_.plug(at("mnt/locked"), {.readOnly = true});
    machine_.mountAgain(stick, at("mnt/again"));
  }

  zelktest::FakeVolumes machine_;
  MachinePaths paths_ = machine_.paths();
};

TEST_F(FakeMachine, ListsOnlyWritableRemovableMounts) {
  mountTable(true);
  write("mnt/stick one/hjlf489pcds.dat", "a user's own file");
  const auto drives = writableRemovableDrives(paths_);
  EXPECT_EQ(drives, (std::vector<std::wstring>{plat::fromUtf8(at("mnt/stick one").string()) + L"/"}));
  EXPECT_EQ(read("mnt/stick one/hjlf489pcds.dat"), "a user's own file");  // never truncated or removed
  std::filesystem::remove(at("mnt/stick one/hjlf489pcds.dat"));
  EXPECT_EQ(writableRemovableDrives(paths_).size(), 1U);
  EXPECT_FALSE(exists("mnt/stick one/hjlf489pcds.dat"));  // the probe is gone again
}

TEST_F(FakeMachine, WatchersHearTheFirstDriveAndTheLastOneGoing) {
  FilesImpl files(paths_);
  int subscriptions = 0;
  FilesImpl::Bindings bindings;
  bindings.ticks = [&](bool on) { subscriptions += on ? 1 : -1; };
  files.start(std::move(bindings));
  RecordingSink first, second;
  files.watchRemovableDrives(true, &first);
  files.watchRemovableDrives(true, &second);
  EXPECT_EQ(subscriptions, 1);
  EXPECT_TRUE(files.removableDrives().empty());
  mountTable(false);
  files.onEvent(nullptr);
  EXPECT_TRUE(first.heard.empty());
  mountTable(true);
  files.onEvent(nullptr);
  files.onEvent(nullptr);
  EXPECT_EQ(files.removableDrives().size(), 1U);
  mountTable(false);
  // A scan now sees the stick gone before the watch's next tick does.
  EXPECT_TRUE(files.listRemovableDrives().empty());
  EXPECT_EQ(files.removableDrives().size(), 1U);
  EXPECT_EQ(first.heard, std::vector<std::wstring>{L"drives"});
  files.onEvent(nullptr);
  EXPECT_EQ(first.heard, (std::vector<std::wstring>{L"drives", L"no drives"}));
  EXPECT_EQ(second.heard, first.heard);
  files.watchRemovableDrives(false, &first);
  EXPECT_EQ(subscriptions, 0);
  files.stop();
}

// A watcher told of the first drive may close a window whose own watcher
// stops watching and goes: that one is not called any more.
TEST_F(FakeMachine, AWatcherThatGoesWhileOthersAreToldIsNotCalled) {
  FilesImpl files(paths_);
  files.start({});
  struct Closing : RecordingSink {
    FilesImpl& files;
    std::unique_ptr<Closing>& other;
    Closing(FilesImpl& f, std::unique_ptr<Closing>& o) : files(f), other(o) {}
    void removableDrivesChanged(bool present) override {
      RecordingSink::removableDrivesChanged(present);
      if (other) {
        files.watchRemovableDrives(false, other.get());
        other.reset();
      }
    }
  };
  std::unique_ptr<Closing> a, b;
  a = std::make_unique<Closing>(files, b);
  b = std::make_unique<Closing>(files, a);
  files.watchRemovableDrives(true, a.get());
  files.watchRemovableDrives(true, b.get());
  mountTable(true);
  files.onEvent(nullptr);
  ASSERT_NE(a == nullptr, b == nullptr);
  EXPECT_EQ((a ? a : b)->heard, std::vector<std::wstring>{L"drives"});
  files.stop();
}

TEST_F(FakeMachine, VolumeLabelOfTheMountHoldingThePath) {
  mountTable(true);
  write("mnt/stick one/Shows/a.snp");
  FilesImpl files(paths_);
  EXPECT_EQ(files.volumeName(plat::fromUtf8(at("mnt/stick one/Shows/a.snp").string())), L"SHOW STICK");
  EXPECT_EQ(files.volumeName(plat::fromUtf8(at("mnt/fixed").string())), L"");
  EXPECT_EQ(files.volumeName(L"T:\\missing"), L"");
  // Pulled and plugged again, the stick is a new device its label names.
  mountTable(false);
  mountTable(true);
  EXPECT_EQ(files.volumeName(plat::fromUtf8(at("mnt/stick one/Shows/a.snp").string())), L"SHOW STICK");
  EXPECT_EQ(writableRemovableDrives(paths_).size(), 1U);
}

}  // namespace
