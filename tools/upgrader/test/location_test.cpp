// Finding the package in a folder and on removable volumes of a fake machine.

#include "PackageLocation.h"
#include "upgrader_fixture.h"

namespace {

using namespace upgradertest;

const std::vector<Item> normal = {fileItem("UpdateDescription5.xml", "<Update/>")};
const std::vector<Item> upgrader = {fileItem("UpdateDescription5.xml", "<Update/>"),
                                    fileItem("ZelkUpgrader/ZelkUpgrader.exe", "program")};

class Location : public UpgraderTest {
 protected:
  PackageSearch search_{L"Plomek"};
};

TEST_F(Location, NormalAndUpgraderPackagesAreKeptApart) {
  package("stick/a.zip", upgrader);
  package("stick/b.zip", normal);
  const PackageLocation normalRun = search_.searchFolder(wide("stick"), false);
  EXPECT_EQ(normalRun.path, wide("stick") + L"\\b.zip");
  EXPECT_EQ(normalRun.archiveKind, zipArchive);
  EXPECT_EQ(search_.searchFolder(wide("stick"), true).path, wide("stick") + L"\\a.zip");
}

TEST_F(Location, ZipIsTakenBeforeSevenZipWhateverTheOrder) {
  package("stick/a.7z", normal);
  write("stick/b.zip", "not an archive");
  package("stick/c.zip", {fileItem("Readme.txt", "no description")});
  package("stick/d.ZIP", normal);
  const PackageLocation found = search_.searchFolder(wide("stick"), false);
  EXPECT_EQ(found.path, wide("stick") + L"\\d.ZIP");
  EXPECT_EQ(found.archiveKind, zipArchive);
  stdfs::remove(at("stick/d.ZIP"));
  EXPECT_EQ(search_.searchFolder(wide("stick"), false).archiveKind, sevenZipArchive);
}

TEST_F(Location, ASevenZipPackageAlwaysCountsAsNormal) {
  package("stick/u.7z", upgrader);
  EXPECT_EQ(search_.searchFolder(wide("stick"), false).path, wide("stick") + L"\\u.7z");
  EXPECT_EQ(search_.searchFolder(wide("stick"), true).path, L"");
  EXPECT_EQ(search_.searchFolder(wide("missing"), false).path, L"");
}

// Devices 8:0 (fixed), 8:16 (removable, not mounted), 8:32 (removable, on
// drive A), 8:48 (removable, mounted twice, last on drive E): only the last
// one is searched, and there at its drive root.
TEST_F(Location, RemovableVolumesSkipDriveAFixedDisksAndUnmountedOnes) {
  plat::fs::MachinePaths machine;
  machine.mountInfo = at("mountinfo").string();
  machine.sysRoot = at("sys").string();
  stdfs::create_directories(at("sys/dev/block"));
  const std::pair<std::string, std::string> disks[] = {{"8:0", "0"}, {"8:16", "1"}, {"8:32", "1"}, {"8:48", "1"}};
  for (const auto& [device, removable] : disks) {
    write("sys/devices/" + device.substr(2) + "/removable", removable + "\n");
    stdfs::create_directory_symlink(at("sys/devices/" + device.substr(2)), at("sys/dev/block/" + device));
  }
  for (const char* folder : {"fixed", "floppy", "first", "stick"}) {
    package(std::string(folder) + "/p.zip", normal);
  }
  const EnvGuard driveA("ZELK_DRIVE_A", at("floppy").string());
  const EnvGuard driveE("ZELK_DRIVE_E", at("stick").string() + "/");
  write("mountinfo", "20 1 8:0 / " + at("fixed").string() + " rw - ext4 /dev/sda rw\n" +
                         "21 1 8:32 / " + at("floppy").string() + " rw - vfat /dev/sdc rw\n" +
                         "22 1 8:48 / " + at("first").string() + " rw - vfat /dev/sdd rw\n" +
                         "23 1 8:48 / " + at("stick").string() + " rw - vfat /dev/sdd rw\n");
  const VolumeMap volumes = buildVolumeMap(machine);
  EXPECT_EQ(volumes.at("8:32"), L"A:\\");
  EXPECT_EQ(volumes.at("8:48"), L"E:\\");
  EXPECT_EQ(volumes.at("8:0"), wide("fixed"));
  const PackageLocation found = search_.searchRemovableVolumes(volumes, false, machine);
  EXPECT_EQ(found.path, L"E:\\p.zip");
  EXPECT_EQ(found.archiveKind, zipArchive);

  stdfs::remove(at("stick/p.zip"));
  EXPECT_EQ(search_.searchRemovableVolumes(volumes, false, machine).path, L"");
}

}  // namespace
