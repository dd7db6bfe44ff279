// Removable drives and volume labels over a fake mount table and device tree.

#include <memory>

#include "Drives.h"
#include "FilesImpl.h"
#include "files_fixture.h"
#include "recording_sink.h"

namespace {

namespace stdfs = std::filesystem;

class FakeMachine : public DriveFixture {
 protected:
  FakeMachine() {
    paths_.mountInfo = at("proc/mountinfo").string();
    paths_.sysRoot = at("sys").string();
    paths_.labels = at("labels").string();
    // sdb is a removable disk whose partition sdb1 is what gets mounted; sda a fixed disk.
    disk("sdb", "1", "8:16");
    partition("sdb", "sdb1", "8:17");
    disk("sda", "0", "8:0");
    partition("sda", "sda1", "8:1");
    stdfs::create_directories(at("mnt/stick one"));
    stdfs::create_directories(at("mnt/fixed"));
    stdfs::create_directories(at("mnt/locked"));
    stdfs::create_directories(at("mnt/again"));  // a second mount of the stick
  }

  void disk(const std::string& name, const std::string& removable, const std::string& device) {
    write("sys/devices/" + name + "/removable", removable + "\n");
    stdfs::create_directories(at("sys/dev/block"));
    stdfs::create_directory_symlink(at("sys/devices/" + name), at("sys/dev/block/" + device));
  }
  void partition(const std::string& diskName, const std::string& name, const std::string& device) {
    write("sys/devices/" + diskName + "/" + name + "/partition", "1\n");
    stdfs::create_directory_symlink(at("sys/devices/" + diskName + "/" + name), at("sys/dev/block/" + device));
  }
  std::string mountLine(int id, const std::string& device, const std::string& point, const std::string& options,
                        const std::string& source) {
    return std::to_string(id) + " 1 " + device + " / " + point + " " + options + " shared:1 - vfat " + source + " rw\n";
  }
  std::string escaped(const std::string& path) {
    std::string out;
    for (char c : path) {
      out += c == ' ' ? std::string("\\040") : std::string(1, c);
    }
    return out;
  }
  void mountTable(bool withStick) {
    std::string text = mountLine(20, "0:21", "/proc", "rw,nosuid", "proc");
    text += mountLine(21, "8:1", escaped(at("mnt/fixed").string()), "rw,relatime", "/dev/sda1");
    if (withStick) {
      text += mountLine(22, "8:17", escaped(at("mnt/stick one").string()), "rw,relatime", at("dev-sdb1").string());
      text += mountLine(23, "8:16", at("mnt/locked").string(), "ro,relatime", "/dev/sdb");
      text += mountLine(24, "8:17", at("mnt/again").string(), "rw,relatime", at("dev-sdb1").string());
    }
    write("proc/mountinfo", text);
  }

  MachinePaths paths_;
};

TEST_F(FakeMachine, ListsOnlyWritableRemovableMounts) {
  mountTable(true);
  write("mnt/stick one/hjlf489pcds.dat", "a user's own file");
  const auto drives = writableRemovableDrives(paths_);
  EXPECT_EQ(drives, (std::vector<std::wstring>{plat::fromUtf8(at("mnt/stick one").string()) + L"/"}));
  EXPECT_EQ(read("mnt/stick one/hjlf489pcds.dat"), "a user's own file");  // never truncated or removed
  stdfs::remove(at("mnt/stick one/hjlf489pcds.dat"));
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
  write("dev-sdb1", "");
  stdfs::create_directories(at("labels"));
  stdfs::create_symlink(at("dev-sdb1"), at("labels/SHOW\\x20STICK"));
  write("mnt/stick one/Shows/a.snp");
  FilesImpl files(paths_);
  EXPECT_EQ(files.volumeName(plat::fromUtf8(at("mnt/stick one/Shows/a.snp").string())), L"SHOW STICK");
  EXPECT_EQ(files.volumeName(plat::fromUtf8(at("mnt/fixed").string())), L"");
  EXPECT_EQ(files.volumeName(L"T:\\missing"), L"");
}

}  // namespace
