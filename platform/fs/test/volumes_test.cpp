// The mount table and the block devices over a fake machine.

#include "platform/volumes.h"

#include <gtest/gtest.h>

#include "fs_fixture.h"

namespace {

using namespace plat::fs;
namespace stdfs = std::filesystem;

// Builds a small sysfs-like tree in the test folder and points paths_ at it, so the machine's own
// devices play no part. The mount table and the labels path are only named, not created; a test
// that needs the table writes it.
class FakeDevices : public fstest::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    paths_.mountInfo = (root_ / "mountinfo").string();
    paths_.sysRoot = (root_ / "sys").string();
    paths_.labels = (root_ / "labels").string();
    stdfs::create_directories(root_ / "sys/dev/block");
  }
  // As in sysfs, the device's folder holds the flag file, and dev/block has a link to it named
  // major:minor. A partition is passed as disk/partition, so its folder lies inside the disk's.
  void node(const std::string& relative, const std::string& device, const std::string& flagFile, const std::string& value) {
    stdfs::create_directories(root_ / "sys/devices" / relative);
    std::ofstream(root_ / "sys/devices" / relative / flagFile) << value << "\n";
    stdfs::create_directory_symlink(root_ / "sys/devices" / relative, root_ / "sys/dev/block" / device);
  }
  MachinePaths paths_;
};

TEST(MountInfo, ParsesEscapesOptionalFieldsAndSkipsMalformedLines) {
  // \040 is octal for 32, a space. The first line has two optional fields before the lone dash and
  // the last has none, so the source's position depends on the dash. The short line leaves no
  // entry, which puts /media at index 1.
  const auto entries = parseMountInfo(
      "36 35 98:0 /mnt1 /mnt/my\\040stick rw,noatime master:1 shared:2 - ext3 /dev/root rw,errors=continue\n"
      "short line\n"
      "37 35 8:1 / /media ro - vfat /dev/sdc1 ro\n");
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_EQ(entries[0].device, "98:0");
  EXPECT_EQ(entries[0].mountPoint, "/mnt/my stick");
  EXPECT_EQ(entries[0].source, "/dev/root");
  EXPECT_FALSE(entries[0].readOnly);
  EXPECT_EQ(entries[1].mountPoint, "/media");
  EXPECT_TRUE(entries[1].readOnly);
}

TEST_F(FakeDevices, RemovableFlagOfDisksAndTheirPartitions) {
  node("sdb", "8:16", "removable", "1");
  node("sdb/sdb1", "8:17", "partition", "1");
  node("sda", "8:0", "removable", "0");
  node("sda/sda1", "8:1", "partition", "1");
  EXPECT_EQ(blockDevices(paths_), (std::vector<std::string>{"8:0", "8:1", "8:16", "8:17"}));
  EXPECT_TRUE(isRemovableDevice("8:16", paths_));
  // sdb1 has no removable file of its own, so the answer has to come from the disk's folder above
  // it.
  EXPECT_TRUE(isRemovableDevice("8:17", paths_));
  EXPECT_FALSE(isRemovableDevice("8:0", paths_));
  EXPECT_FALSE(isRemovableDevice("8:1", paths_));
  EXPECT_FALSE(isRemovableDevice("9:9", paths_));
}

TEST_F(FakeDevices, MissingSourcesGiveNothing) {
  EXPECT_TRUE(readMountTable(paths_).empty());
  paths_.sysRoot = (root_ / "nowhere").string();
  EXPECT_TRUE(blockDevices(paths_).empty());
  // A table written after the first empty answer is still seen, and reading it does not need the
  // sysfs root, which is missing here.
  std::ofstream(paths_.mountInfo) << "20 1 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n";
  ASSERT_EQ(readMountTable(paths_).size(), 1U);
  EXPECT_EQ(readMountTable(paths_)[0].device, "8:17");
}

}  // namespace
