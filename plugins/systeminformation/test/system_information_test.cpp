// "System Information" over the real Status on the shipped configuration:
// the uptime's rounding, the drive update over a table of volumes, the two
// board kits with their ready tests and the hwmon tree behind them, the
// version file, and the plug-in started on a fake machine (key store, drive
// C:, mount table, block devices and hwmon below ZELK_MACHINE_ROOT).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "ExternalDrives.h"
#include "MainboardInformation.h"
#include "SystemDescription.h"
#include "Uptime.h"
#include "events/Events.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelktest/manual_events.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/reset_hooks.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"

namespace {

namespace fs = std::filesystem;
using namespace systeminformation;

// The folders are made first because ofstream creates none. Binary mode keeps line ends as given,
// and an existing file is replaced.
void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A host with the settings and the record the plug-in reads.
class MachineHost final : public zelktest::TestHost {
 public:
  // An empty text plays a host without this setting; the other keys go to TestHost.
  std::wstring capacityLevel = L"2";
  // Tests that expect the capacity level to be published leave startMode alone and so rely on its
  // default being 2.
  zelk::HostSystemInformation record;
  std::wstring getValue(const std::wstring& key) override {
    return key == L"DSPCapacityLevel" ? capacityLevel : TestHost::getValue(key);
  }
  zelk::HostSystemInformation getSystemInformation() override {
    zelk::HostSystemInformation copy = record;
    // The product given to start() replaces the name in the record, so a name set in record has no
    // effect.
    copy.productName = product;
    return copy;
  }
};

// A fake machine: the key store, drive C:, and below ZELK_MACHINE_ROOT the
// mount table, the block devices with their removable flags, the labels and
// the hardware monitors.
class FakeMachine {
 public:
  // The three variables lead the platform code into the scratch folder and must be set before the
  // plug-in starts. The empty mount table means that a test sees only the volumes it mounts
  // itself.
  FakeMachine() {
    zelktest::setEnvironmentForTest("ZELK_MACHINE_ROOT", root().c_str());
    zelktest::setEnvironmentForTest("ZELK_REGISTRY_ROOT", (folder_.path() / "registry").c_str());
    zelktest::setEnvironmentForTest("ZELK_DRIVE_C", drive("c").c_str());
    writeText(root() / "proc/self/mountinfo", "");
  }
  fs::path root() const { return folder_.path() / "machine"; }
  fs::path drive(const std::string& letter) const {
    // The folder is made on request, so a test can write into the returned path directly.
    fs::create_directories(folder_.path() / "drives" / letter);
    return folder_.path() / "drives" / letter;
  }
  // A mounted volume of a whole disk; returns its mount point.
  fs::path mount(const std::string& disk, bool removable, const std::string& label = {}) {
    // The disks get 8:16, 8:32, 8:48 in the order of the calls. The numbers must differ, because
    // MachineVolumes::roots lists a device only once.
    const std::string device = "8:" + std::to_string(16 * ++disks_);
    const fs::path point = folder_.path() / "media" / disk;
    fs::create_directories(point);
    const fs::path node = root() / "devnodes" / disk;
    // An ordinary empty file serves as the device node; the label is a symbolic link to it, named
    // after the label as in the by-label folder of Linux.
    writeText(node, "");
    writeText(root() / "sys/dev/block" / device / "removable", removable ? "1\n" : "0\n");
    if (!label.empty()) {
      fs::create_directories(root() / "dev/disk/by-label");
      fs::create_symlink(node, root() / "dev/disk/by-label" / label);
    }
    // Appending lets several mounts add up in one table. The fields follow the order of mountinfo:
    // mount id (31 for the first disk), parent id, device, root, mount point, options, a shared
    // tag, the separator, file system, source and its options.
    std::ofstream(root() / "proc/self/mountinfo", std::ios::app)
        << 30 + disks_ << " 1 " << device << " / " << point.string() << " rw,relatime shared:1 - vfat " << node.string()
        << " rw\n";
    return point;
  }
  // One chip is one folder with a name file and one file per reading. Temperatures are given in
  // thousandths of a degree, as the kernel's hwmon files hold them, so 61000 is 61 degrees.
  void hwmon(const std::string& chip, const std::string& name, const std::map<std::string, std::string>& readings) {
    writeText(root() / "sys/class/hwmon" / chip / "name", name + "\n");
    for (const auto& [file, value] : readings)
      writeText(root() / "sys/class/hwmon" / chip / file, value + "\n");
  }

 private:
  zelktest::ScratchFolder folder_{"sysinfo-machine"};
  // Mounts so far; both the device number and the mount id derive from it.
  int disks_ = 0;
};

// Holds a fake machine, a host and events that fire only when a test says so. A test first lays
// out sensors, volumes and keys, then calls start() for the whole plug-in or startStatus() to
// build single parts by hand, and reads the results back through number() and text().
class SystemInformationTest : public testing::Test {
 protected:
  SystemInformationTest() {
    host_.mainDirectory = program_.mainDirectory();
    host_.add(events_);
    // The plug-in looks up these two timers by name at its start, so they are made here. The
    // mainboard timer is left out, so tests get the one of 2000 ms unless they declare it.
    timers().create("100ms", 100);
    timers().create("UpdateExternalDrives", 86400000);
  }
  // The plug-ins must go in the destructor's body: the members are destroyed afterwards, events_
  // first, and the parts still unsubscribe from its timers.
  ~SystemInformationTest() override { host_.releaseAll(); }

  void start(const std::wstring& product = L"Ta2") {
    // The name has to be set before the start, which compares it once to choose the mainboard
    // object.
    host_.product = product;
    // The list also checks the order: Status comes before the plug-in that writes into it. A
    // failing ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(host_.startTestPlugins(), (std::vector<std::wstring>{L"Xml", L"Status", L"SystemInformation"}));
  }
  // Status alone, for the parts tested on their own.
  void startStatus() {
    ASSERT_EQ(host_.startInHostOrder({module(L"Xml"), module(L"Status")}),
              (std::vector<std::wstring>{L"Xml", L"Status"}));
  }
  static zelk::Plugin* module(const wchar_t* name) {
    return zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin();
  }
  events::TimerEvents& timers() { return events_.events().timerEvents(); }
  status::Category& information() {
    // Works only once Status has been started. The cast to a reference throws when the plug-in is
    // of another type.
    return dynamic_cast<status::ZelkStatus&>(*host_.getPlugin(L"Status"))
        .status()
        .categories()
        .find("System Information");
  }
  zelk::Attributes& parameter(const char* name) { return information().parameters().find(name).getAttributes(); }
  zelk::Attribute& attribute(const char* parameterName, const char* name) {
    return parameter(parameterName).find(name);
  }
  std::int32_t number(const char* parameterName, const char* name) {
    return attribute(parameterName, name).getValueAsLong();
  }
  std::wstring text(const char* parameterName, const char* name) {
    return attribute(parameterName, name).getValueAsString();
  }

  // Declared first, so the environment is set before the host exists and the scratch folder is
  // removed after all else.
  FakeMachine machine_;
  zelktest::ProgramFolder program_;
  MachineHost host_;
  zelktest::ManualEvents events_;
};

TEST(Uptime, WholeSecondsRoundAboveHalfAndNeverWrap) {
  // 4294967296 + 1500 ms is 4294968 s and a remainder of 796 ms, which rounds up to 4294969; cut
  // to 32 bits it would be 1500 ms and give 1. A negative time counts as 0, and the largest input
  // stops at the cap.
  const struct {
    std::int64_t elapsedMs;
    std::int32_t seconds;
  } cases[] = {
      {0, 0}, {500, 0}, {501, 1}, {1500, 1}, {1501, 2}, {-20, 0}, {4294967296 + 1500, 4294969}, {INT64_MAX, INT32_MAX}};
  for (const auto& c : cases)
    EXPECT_EQ(wholeSeconds(c.elapsedMs), c.seconds) << c.elapsedMs;
}

TEST(PlatformVersion, TheRevisionLineOfTheRuntimeFile) {
  EXPECT_EQ(runTimeOEMRev("[Version]\r\nruntimeoemrev=7.1\r\n"), L"7.1");
  EXPECT_EQ(runTimeOEMRev("RunTimeOEMRev==8.0\nRunTimeOEMRev=9\n"), L"8.0") << "a run of = is one separator";
  // The key compared is "runtimeoemrev" with a blank behind it, which is not equal to the name.
  EXPECT_EQ(runTimeOEMRev("RunTimeOEMRev =7.1\n"), L"") << "the blank stays in the key";
  // The first line falls into three pieces and the second has another key, so no line is left.
  EXPECT_EQ(runTimeOEMRev("RunTimeOEMRev=7=1\nOther=2\n"), L"");
}

// A table of volumes in place of the machine's.
struct TableVolume {
  std::wstring root;
  bool removable = true;
  std::uint64_t totalBytes = 0;
  std::uint64_t freeBytes = 0;
  std::wstring label;
  std::vector<std::wstring> rootFiles;
  // Makes size() return nothing, which is different from a volume that reports 0 bytes.
  bool sizeFails = false;
};

class VolumeTable final : public VolumeSource {
 public:
  // The table itself is handed over to ExternalDrives, so the counter belongs to the test and must
  // outlive it. It counts calls of roots(), one for each drive update.
  explicit VolumeTable(std::vector<TableVolume> volumes, int* updates)
      : volumes_(std::move(volumes)), updates_(updates) {}
  std::vector<std::wstring> roots() override {
    ++*updates_;
    std::vector<std::wstring> roots;
    for (const TableVolume& volume : volumes_)
      roots.push_back(volume.root);
    return roots;
  }
  bool isRemovable(const std::wstring& root) override { return of(root).removable; }
  std::optional<VolumeSize> size(const std::wstring& root) override {
    const TableVolume& volume = of(root);
    if (volume.sizeFails) return std::nullopt;
    return VolumeSize{volume.totalBytes, volume.freeBytes};
  }
  std::wstring label(const std::wstring& root) override { return of(root).label; }
  bool holdsFile(const std::wstring& root, const std::wstring& pattern) override {
    for (const std::wstring& name : of(root).rootFiles) {
      if (plat::fs::matchesPattern(name, pattern)) return true;
    }
    return false;
  }

 private:
  // Asking for a root that is not in the table throws, so a mangled root shows up as a failing
  // test and not as an empty answer.
  const TableVolume& of(const std::wstring& root) const {
    for (const TableVolume& volume : volumes_) {
      if (volume.root == root) return volume;
    }
    throw std::logic_error("no such volume");
  }
  std::vector<TableVolume> volumes_;
  int* updates_;
};

constexpr std::uint64_t kMiB = 1048576;

TEST_F(SystemInformationTest, TheDriveUpdateListsRemovableVolumesOfHalfAGibibyteAndMore) {
  startStatus();
  events::TimerEvent& timer = *timers().create("drives", 86400000);
  int updates = 0;
  // Two of the five volumes remain. "small" is below 512 MiB, "/" is not removable and "failing"
  // has no size, while "stick" lies exactly on the limit and counts. The package on "/" does not
  // matter; the flag comes from the one on "nolabel".
  ExternalDrives drives(
      timer, parameter("External Drives"),
      std::make_unique<VolumeTable>(
          std::vector<TableVolume>{
              {L"/media/small/", true, 256 * kMiB, 100 * kMiB, L"SMALL", {}},
              {L"/media/stick/", true, 512 * kMiB, 3993 * kMiB + kMiB / 2, L"STICK", {}},
              {L"/", false, 64000 * kMiB, 1000 * kMiB, L"", {L"V6.4.8.360_Update_Console.7z"}},
              {L"/media/failing/", true, 0, 0, L"", {}, true},
              {L"/media/nolabel/", true, 8000 * kMiB, 7 * kMiB, L"", {L"V6.4.8.360_Update_Console.7z"}},
          },
          &updates));
  drives.update();
  EXPECT_EQ(number("External Drives", "Count"), 2);
  EXPECT_EQ(attribute("External Drives", "Volume Names").getValueAsStringArray(),
            (zelk::StringArray{L"/media/stick/", L"/media/nolabel/"}));
  // The arrays run in parallel, so a volume without a label keeps its place with an empty text.
  EXPECT_EQ(attribute("External Drives", "Labels").getValueAsStringArray(), (zelk::StringArray{L"STICK", L""}));
  // Free sizes are whole MiB rounded down: 3993 and a half becomes 3993.
  EXPECT_EQ(attribute("External Drives", "Free Sizes").getValueAsLongArray(), (zelk::LongArray{3993, 7}));
  EXPECT_EQ(number("External Drives", "Has Update Package"), 1);
}

TEST_F(SystemInformationTest, WithoutDrivesEverythingIsEmptyAndAPackageInASubfolderDoesNotCount) {
  startStatus();
  events::TimerEvent& timer = *timers().create("drives", 86400000);
  int updates = 0;
  // Set to 1 beforehand, so the 0 at the end proves that the update wrote it.
  attribute("External Drives", "Has Update Package").setValue(1);
  ExternalDrives none(timer, parameter("External Drives"),
                      std::make_unique<VolumeTable>(std::vector<TableVolume>{}, &updates));
  none.update();
  EXPECT_EQ(number("External Drives", "Count"), 0);
  EXPECT_TRUE(attribute("External Drives", "Volume Names").getValueAsStringArray().empty());
  EXPECT_TRUE(attribute("External Drives", "Free Sizes").getValueAsLongArray().empty());
  EXPECT_EQ(number("External Drives", "Has Update Package"), 0);
}

TEST_F(SystemInformationTest, UpdateTimeUpdatesAtOnceAndSetsThePeriodOrFallsBackToADay) {
  startStatus();
  zelktest::ManualEvents drivesOnly;  // this timer alone, so a day passes in few steps
  events::TimerEvent& timer = *drivesOnly.events().timerEvents().create("drives", 86400000);
  int updates = 0;
  ExternalDrives drives(timer, parameter("External Drives"),
                        std::make_unique<VolumeTable>(
                            std::vector<TableVolume>{{L"/media/a/", true, 1024 * kMiB, kMiB, L"", {}}}, &updates));
  EXPECT_EQ(updates, 0) << "no update at construction";
  // The update runs inside setValue: the count is right before any time has passed.
  attribute("External Drives", "Update Time").setValue(1000);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(number("External Drives", "Count"), 1);
  // Three periods of 1000 ms add three updates to the first one.
  drivesOnly.advance(3000);
  EXPECT_EQ(updates, 4) << "then every second";
  // A negative time sets the period of a day without an update, so a minute later the number is
  // still 4.
  attribute("External Drives", "Update Time").setValue(-1);
  EXPECT_EQ(updates, 4) << "no update at once";
  drivesOnly.advance(60000);
  EXPECT_EQ(updates, 4) << "the next one a day later";
  // Zero acts like the negative value: no update at once, and one fire within the following day
  // makes 5.
  attribute("External Drives", "Update Time").setValue(0);
  drivesOnly.advance(86400000);
  EXPECT_EQ(updates, 5);
}

TEST_F(SystemInformationTest, UptimeCountsFromStartAndFromAResume) {
  startStatus();
  // The clock reads this variable, so time moves only where the test adds to it. The start value
  // is not 0, which shows that only differences count.
  std::int64_t now = 5000000;
  Uptime uptime(*timers().create("tick", 100), attribute("Time", "Uptime"), [&] { return now; });
  now += 1500;
  // Fires the event without moving the clock. 1500 ms have passed, exactly half a second over, and
  // that rounds down to 1.
  events_.tick("tick");
  EXPECT_EQ(number("Time", "Uptime"), 1);
  now += 1;
  events_.tick("tick");
  EXPECT_EQ(number("Time", "Uptime"), 2);
  // The elapsed time is now 4294968797 ms; the remainder of 797 rounds up to 4294969.
  now += std::int64_t{1} << 32;  // past where a 32-bit tick count wraps
  events_.tick("tick");
  EXPECT_EQ(number("Time", "Uptime"), 4294969);
  uptime.restart();
  // Counted from the restart, 400 ms round down to 0, and the large value is gone with this fire.
  now += 400;
  events_.tick("tick");
  EXPECT_EQ(number("Time", "Uptime"), 0);
}

// Kept by the test and not by the kit, so the counts can still be read after the kit has been
// destroyed.
struct KitCalls {
  int releases = 0;
  int reads = 0;
};

class ScriptedSensorKit final : public SensorKit {
 public:
  ScriptedSensorKit(std::int32_t ready, KitCalls& calls) : ready_(ready), calls_(calls) {}
  std::int32_t initial() override { return ready_; }
  void release() override { ++calls_.releases; }
  // The comma counts first and then gives 2100. The other sensors do not count, so one round of
  // readings adds 1.
  std::int32_t fan1() override { return ++calls_.reads, 2100; }
  std::int32_t fan2() override { return 1900; }
  std::int32_t sysTemp() override { return 38; }
  std::int32_t cpuTemp() override { return 52; }

 private:
  std::int32_t ready_;
  KitCalls& calls_;
};

class ScriptedBoardKit final : public BoardKit {
 public:
  ScriptedBoardKit(std::int32_t open, KitCalls& calls) : open_(open), calls_(calls) {}
  std::int32_t open() override { return open_; }
  void close() override { ++calls_.releases; }
  void thermSensorValue(std::int32_t index, std::int32_t& reading) override {
    // Each sensor asked for adds 1 here, so one round over both temperatures adds 2.
    ++calls_.reads;
    // Different values for the two indexes reveal a mix-up of system and CPU; any other index
    // leaves the reading alone.
    if (index == 1) reading = 41;
    if (index == 0) reading = 63;
  }

 private:
  std::int32_t open_;
  KitCalls& calls_;
};

TEST_F(SystemInformationTest, TheSensorKitIsReadyWhenBitsEightToFifteenAreClear) {
  startStatus();
  // 0x0100 sets bit 8 and 0xFF00 all eight bits of the mask. 0x0001 and 0x10000 set the bits 0 and
  // 16, just outside or below it, and so do not prevent the start.
  const struct {
    std::int32_t initial;
    bool ready;
  } cases[] = {{0x0100, false}, {0xFF00, false}, {0x0001, true}, {0x10000, true}, {0, true}};
  for (const auto& c : cases) {
    KitCalls calls;
    {
      // The enclosing block ends this object before the last count is checked, so the release by
      // its destructor is included.
      MainboardInformation board(std::make_unique<ScriptedSensorKit>(c.initial, calls), timers(),
                                 parameter("Desk Mainboard"));
      EXPECT_EQ(board.isRunning(), c.ready) << c.initial;
      EXPECT_EQ(calls.releases, c.ready ? 0 : 1) << "a kit that is not ready is released at once";
      // One period of the timer that is made when none is declared: a running object reads once,
      // an inert one not at all.
      events_.advance(2000);
      EXPECT_EQ(calls.reads, c.ready ? 1 : 0);
    }
    // A kit released at once must not be released again by the destructor, which would give 2.
    EXPECT_EQ(calls.releases, 1) << "released once, at the latest when the object goes";
  }
  // The attributes keep the values of the last reading although the objects are gone.
  EXPECT_EQ(number("Desk Mainboard", "Fan 1"), 2100);
  EXPECT_EQ(number("Desk Mainboard", "Fan 2"), 1900);
  EXPECT_EQ(number("Desk Mainboard", "System Temperature"), 38);
  EXPECT_EQ(number("Desk Mainboard", "CPU Temperature"), 52);
}

TEST_F(SystemInformationTest, TheBoardKitOfTheKe1GivesTemperaturesOnlyAndOpensOnlyOnOne) {
  startStatus();
  KitCalls refused;
  // 2 is not zero and still counts as refused. The kit is closed all the same, as the count of 1
  // below shows.
  MainboardInformationKe1 closed(std::make_unique<ScriptedBoardKit>(2, refused), timers(), parameter("Desk Mainboard"));
  EXPECT_FALSE(closed.isRunning());
  EXPECT_EQ(refused.releases, 1);
  KitCalls calls;
  MainboardInformationKe1 board(std::make_unique<ScriptedBoardKit>(1, calls), timers(), parameter("Desk Mainboard"));
  events_.advance(2000);
  EXPECT_EQ(number("Desk Mainboard", "System Temperature"), 41);
  EXPECT_EQ(number("Desk Mainboard", "CPU Temperature"), 63);
  // This object has no fan attributes, so the fan keeps the 0 it had.
  EXPECT_EQ(number("Desk Mainboard", "Fan 1"), 0);
  // The timer has fired while both objects were alive, so 0 reads means that the refused one never
  // took part.
  EXPECT_EQ(refused.reads, 0);
}

TEST_F(SystemInformationTest, ADeclaredMainboardTimerKeepsItsPeriod) {
  startStatus();
  // Has to exist before the object is built, which looks for it then.
  timers().create("DeskMainboard:UptimeTimer", 5000);
  KitCalls calls;
  MainboardInformation board(std::make_unique<ScriptedSensorKit>(0, calls), timers(), parameter("Desk Mainboard"));
  // With the default of 2000 ms two readings would have come by now; the declared 5000 ms are
  // reached only with the next step.
  events_.advance(4000);
  EXPECT_EQ(calls.reads, 0);
  events_.advance(1000);
  EXPECT_EQ(calls.reads, 1);
  // The three are the two of the fixture and the declared one.
  EXPECT_EQ(timers().getCount(), 3u) << "no second timer made";
}

TEST_F(SystemInformationTest, TheHwmonKitsReadCpuSystemAndFans) {
  // Two chips besides coretemp have a temp1, and the first one wins: 27800 gives 28, not the 33 of
  // nct6775. The fans still come from nct6775, so they need not sit on the chip that gives the
  // system temperature.
  machine_.hwmon("hwmon0", "acpitz", {{"temp1_input", "27800"}});
  machine_.hwmon("hwmon1", "coretemp", {{"temp1_input", "45500"}, {"temp2_input", "44000"}});
  machine_.hwmon("hwmon2", "nct6775", {{"fan1_input", "1234"}, {"fan2_input", "987"}, {"temp1_input", "33000"}});
  const std::string sys = (machine_.root() / "sys").string();
  std::unique_ptr<SensorKit> sensors = makeHwmonSensorKit(sys);
  ASSERT_EQ(sensors->initial() & 0xFF00, 0);
  // 45500 is exactly half and rounds up to 46, unlike the half second in wholeSeconds. The 44000
  // of temp2 is not used.
  EXPECT_EQ(sensors->cpuTemp(), 46);
  EXPECT_EQ(sensors->sysTemp(), 28) << "temp1 of the first chip that is not the CPU's";
  EXPECT_EQ(sensors->fan1(), 1234);
  EXPECT_EQ(sensors->fan2(), 987);
  std::unique_ptr<BoardKit> board = makeHwmonBoardKit(sys);
  ASSERT_EQ(board->open(), 1);
  // No sensor here gives -1, so it would remain if the kit left the reading untouched.
  std::int32_t cpu = -1;
  board->thermSensorValue(0, cpu);
  EXPECT_EQ(cpu, 46);
}

TEST_F(SystemInformationTest, TheHwmonKitsAreNotReadyWithoutTheirSensors) {
  const std::string sys = (machine_.root() / "sys").string();
  // The fake machine has no sys folder yet, so this also covers a class folder that cannot be
  // listed.
  EXPECT_NE(makeHwmonSensorKit(sys)->initial() & 0xFF00, 0) << "no chips at all";
  EXPECT_NE(makeHwmonBoardKit(sys)->open(), 1);
  // Now both temperatures exist and only the fans are lacking, which separates the needs of the
  // two kits.
  machine_.hwmon("hwmon0", "k10temp", {{"temp1_input", "50000"}});
  machine_.hwmon("hwmon1", "acpitz", {{"temp1_input", "30000"}});
  EXPECT_NE(makeHwmonSensorKit(sys)->initial() & 0xFF00, 0) << "no fans";
  EXPECT_EQ(makeHwmonBoardKit(sys)->open(), 1) << "the Ke1's kit needs no fans";
}

// The plug-in on the fake machine, as the host starts it.

TEST_F(SystemInformationTest, OnAPcTheEmbeddedFlagIsClearAndTheDescriptionIsWritten) {
  host_.dataDirectory = L"/data/Ta2";
  // The fourth number is not part of the published text, hence 6.4.8 below.
  host_.record.productVersion = {6, 4, 8, 0};
  host_.record.specialBuild = L"Build 360";
  host_.record.privateBuild = L"Release";
  // A folder is enough, since only the name of the entry is used. Each part must be a single
  // character to match the pattern.
  fs::create_directories(machine_.drive("c") / "7.2.1.9");
  start();
  // No console key was created, so the machine counts as a PC.
  EXPECT_EQ(number("OS Information", "Embedded"), 0);
  EXPECT_EQ(text("OS Information", "OS Version"), L"");
  EXPECT_EQ(text("Product Information", "Name"), L"Ta2");
  EXPECT_EQ(text("Product Information", "Data Directory"), L"/data/Ta2");
  EXPECT_EQ(text("Version Information", "Product Version"), L"6.4.8");
  EXPECT_EQ(text("Version Information", "Build Version"), L"Build 360");
  EXPECT_EQ(text("Version Information", "Release Stage"), L"Release");
  EXPECT_EQ(text("Version Information", "Platform Version"), L"7.2.1.9");
  EXPECT_EQ(number("Core", "DSP Capacity Level"), 2);
}

// The plug-ins window's start is start mode 2 without a capacity level of
// the host's: the level is the default, 0, and the start goes on.
TEST_F(SystemInformationTest, AStartWithoutACapacityLevelPublishesLevelZero) {
  host_.capacityLevel.clear();
  start();
  // 0 is neither the 2 this host normally gives nor the 1 of the configuration, so it must have
  // been written by the start.
  EXPECT_EQ(number("Core", "DSP Capacity Level"), 0);
  EXPECT_EQ(text("Product Information", "Name"), L"Ta2");
}

TEST_F(SystemInformationTest, OnAConsoleTheEmbeddedValuesArePublished) {
  // The presence of this key makes the machine a console, so it is created before the start.
  ASSERT_TRUE(plat::registry::createKey(plat::registry::kConsoleKey));
  ASSERT_TRUE(plat::registry::writeString(plat::registry::kConsoleKey, L"OS Version", L"12"));
  ASSERT_TRUE(plat::registry::writeString(plat::registry::kConsoleKey, L"OS Revision", L"20231009"));
  // Drive C: has no entry with a four-part name here, so the platform version falls back to this
  // file.
  writeText(machine_.drive("c") / "WERUNTIME.INI", "[x]\nRunTimeOEMRev=7.1\n");
  // The host still offers level 2, but it is taken over in start mode 2 only.
  host_.record.startMode = 0;
  start();
  EXPECT_EQ(number("OS Information", "Embedded"), 1);
  EXPECT_EQ(text("OS Information", "OS Version"), L"12");
  EXPECT_EQ(text("OS Information", "OS Revision"), L"20231009");
  EXPECT_EQ(text("Version Information", "Platform Version"), L"7.1");
  EXPECT_EQ(number("Core", "DSP Capacity Level"), 1) << "the configuration's value outside the normal start mode";
}

TEST_F(SystemInformationTest, AMissingEmbeddedValueLeavesBothVersionsEmpty) {
  ASSERT_TRUE(plat::registry::createKey(plat::registry::kConsoleKey));
  // The version alone is readable. It is not published without the revision, and the flag is set
  // all the same.
  ASSERT_TRUE(plat::registry::writeString(plat::registry::kConsoleKey, L"OS Version", L"12"));
  start();
  EXPECT_EQ(number("OS Information", "Embedded"), 1);
  EXPECT_EQ(text("OS Information", "OS Version"), L"");
  EXPECT_EQ(text("OS Information", "OS Revision"), L"");
}

TEST_F(SystemInformationTest, TwoSticksOneWithAnUpdatePackageAreCountedWhenUpdateTimeIsSet) {
  const fs::path first = machine_.mount("sdb", true, "STICK");
  machine_.mount("sdc", true);
  // A fixed disk, which must not appear in the count of 2.
  machine_.mount("sda", false);
  writeText(first / "V6.4.8.360_Update_Console.7z", "7z");
  start();
  EXPECT_EQ(number("External Drives", "Count"), 0) << "no update at start";
  // No time is advanced after this: setting the value runs the update itself.
  attribute("External Drives", "Update Time").setValue(1000);
  EXPECT_EQ(number("External Drives", "Count"), 2);
  EXPECT_EQ(number("External Drives", "Has Update Package"), 1);
  EXPECT_EQ(attribute("External Drives", "Labels").getValueAsStringArray(), (zelk::StringArray{L"STICK", L""}));
  // The volume name is the mount point with the slash that roots() appends.
  EXPECT_EQ(attribute("External Drives", "Volume Names").getValueAsStringArray()[0],
            plat::fromUtf8(first.string()) + L"/");
}

TEST_F(SystemInformationTest, TheHwmonTreeFillsDeskMainboardWithinAPeriodAndUptimeCounts) {
  machine_.hwmon("hwmon0", "coretemp", {{"temp1_input", "61000"}});
  machine_.hwmon("hwmon1", "it8728", {{"temp1_input", "35000"}, {"fan1_input", "1500"}, {"fan2_input", "1400"}});
  // Any name other than Ke1 leads to the kit with fans.
  start(L"Ke5k");
  // One period of the default mainboard timer; the first values come with its first fire, not at
  // the start.
  events_.advance(2000);
  EXPECT_EQ(number("Desk Mainboard", "CPU Temperature"), 61);
  EXPECT_EQ(number("Desk Mainboard", "System Temperature"), 35);
  EXPECT_EQ(number("Desk Mainboard", "Fan 1"), 1500);
  EXPECT_EQ(number("Desk Mainboard", "Fan 2"), 1400);
}

TEST_F(SystemInformationTest, OnTheKe1TheBoardGivesTemperaturesOnly) {
  // The same sensors as in the test before, fans included, so the missing fan value below is due
  // to the product name alone.
  machine_.hwmon("hwmon0", "coretemp", {{"temp1_input", "61000"}});
  machine_.hwmon("hwmon1", "it8728", {{"temp1_input", "35000"}, {"fan1_input", "1500"}, {"fan2_input", "1400"}});
  start(L"Ke1");
  events_.advance(2000);
  EXPECT_EQ(number("Desk Mainboard", "CPU Temperature"), 61);
  EXPECT_EQ(number("Desk Mainboard", "System Temperature"), 35);
  EXPECT_EQ(number("Desk Mainboard", "Fan 1"), 0);
}

TEST_F(SystemInformationTest, ADspCapacityLevelThatIsNoNumberLeavesStart) {
  // Not empty, so it reaches the number conversion, whose exception passes through the plug-in's
  // start and the host's call.
  host_.capacityLevel = L"x";
  host_.product = L"Ta2";
  EXPECT_ANY_THROW(host_.startInHostOrder({module(L"Xml"), module(L"Status"), module(L"SystemInformation")}));
}

}  // namespace
