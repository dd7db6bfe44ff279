// Reading package descriptions out of packages made at run time.

#include "UpdateDescription.h"

#include "platform/version.h"
#include "upgrader_fixture.h"

namespace {

using namespace upgradertest;

// Gives the bytes of an ELF file with a version block inside, not a path. Tests hand them to
// write() as an installed program or to fileItem() as a packed one. The special build text stays
// empty unless a test sets it.
std::string program(const std::wstring& version, const std::wstring& special = L"") {
  plat::FileVersionTexts texts;
  texts.fileVersion = version;
  texts.specialBuild = special;
  return plat::versionedElfImage(texts);
}

class Description : public UpgraderTest {
 protected:
  void SetUp() override {
    UpgraderTest::SetUp();
    settings_.programFiles = wide("opt");
  }

  // Makes a package with the given XML as its description file and builds an UpdateDescription
  // from it in one step. The defaults stand for a Ke1 console and a 7z package. Errors from the
  // constructor pass through to the caller, which refusal() depends on.
  UpdateDescription describe(const std::string& xml, std::vector<Item> items = {}, int kind = sevenZipArchive,
                             const std::wstring& model = L"Ke1", bool onlyUpgrader = false) {
    // The list is taken by value, so putting the description in front leaves the caller's items as
    // they were.
    items.insert(items.begin(), fileItem("UpdateDescription5.xml", xml));
    const std::wstring path = package(kind == sevenZipArchive ? "pkg/p.7z" : "pkg/p.zip", items);
    // This does nothing when the folder is already there, so a test may call describe() several
    // times, as the loops below do.
    stdfs::create_directories(at("unpack"));
    // The 7 is what comes back later as the current desk firmware version, "7".
    return UpdateDescription(path, kind, wide("unpack"), 7, model, L"", onlyUpgrader, settings_);
  }
  // Returns the text of what describe() throws, with its default kind and model. When the
  // constructor returns normally the text is "(nothing thrown)", so a test can also check that a
  // description is accepted.
  std::wstring refusal(const std::string& xml, std::vector<Item> items = {}) {
    return thrownText([&] { describe(xml, std::move(items)); });
  }

  UpgraderSettings settings_;
};

// Both target paths can apply to a Ke1 console: the first because its product name contains "Ke1",
// the second because it names no product. Their order therefore decides, and swapping them would
// change the expected folder.
const std::string deskXml = R"(<Update>
  <TargetProducts>Ke1,Ke1k</TargetProducts>
  <IpAddress>192.168.1.20</IpAddress>
  <DeskSoftware>
    <Name>Desk software</Name>
    <SourcePath>DeskSoftware</SourcePath>
    <MainFileName>ZelkDesk</MainFileName>
    <TargetPath ProductName="Ke1k">%PROGRAM_FILES%/Zelk</TargetPath>
    <TargetPath>%PROGRAM_FILES%/Other</TargetPath>
  </DeskSoftware>
</Update>)";

TEST_F(Description, DeskSoftwareTakesTheFirstTargetOfTheModelAndReadsBothVersions) {
  // Each archive kind must give the same description, so the whole check runs once for 7z and once
  // for zip.
  for (const int kind : {sevenZipArchive, zipArchive}) {
    SCOPED_TRACE(kind);
    // This is the installed program. The %PROGRAM_FILES% of the target path becomes
    // settings_.programFiles, which is "opt" in the test's folder, so the file has to lie in
    // opt/Zelk.
    write("opt/Zelk/ZelkDesk", program(L"6.4.8.300"));
    const UpdateDescription description =
        describe(deskXml, {fileItem("DeskSoftware/ZelkDesk", program(L"6,4,8,360", L"build~1"), 0755)}, kind);
    ASSERT_TRUE(description.hasDeskSoftware());
    const DeskSoftwareInformation& desk = *description.deskSoftware();
    EXPECT_EQ(desk.getName(), L"Desk software");
    EXPECT_EQ(desk.targetPath, wide("opt") + L"/Zelk");  // "Ke1k" contains "Ke1"
    EXPECT_EQ(desk.getCurrentVersion(), L"6.4.8.300");
    EXPECT_EQ(desk.getDisplayedVersion(), L"6.4.8.300");
    // The packed program states its version with commas, "6,4,8,360", and it is reported with
    // dots.
    EXPECT_EQ(desk.getNewVersion(), L"6.4.8.360");
    // Here both programs have a version and the packed one also carries a special build text. The
    // next test has neither and expects force to be false and the current note to be empty.
    EXPECT_TRUE(desk.force);
    EXPECT_FALSE(desk.currentNote.empty());
    EXPECT_FALSE(desk.newNote.empty());
    EXPECT_EQ(description.coreAddress(), L"192.168.1.20");
    EXPECT_TRUE(description.isTargetProduct());
    EXPECT_FALSE(description.hasDatabase());
  }
}

TEST_F(Description, MissingFilesGiveTheUnknownVersion) {
  const UpdateDescription description = describe(deskXml, {fileItem("DeskSoftware/ZelkDesk", "no version block")});
  EXPECT_EQ(description.deskSoftware()->getCurrentVersion(), L"-.-");
  EXPECT_EQ(description.deskSoftware()->currentNote, L"");
  EXPECT_EQ(description.deskSoftware()->getNewVersion(), L"0.0.0.0");
  EXPECT_FALSE(description.deskSoftware()->force);
}

TEST_F(Description, OnlyUpgraderShowsTheRunningProgramsVersion) {
  // Nothing is installed under opt here either, so the current version can't come from the target
  // folder. With onlyUpgrader set it comes from the running program, which is this test binary.
  const UpdateDescription description =
      describe(deskXml, {fileItem("DeskSoftware/ZelkDesk", program(L"6.4.8.360"))}, sevenZipArchive, L"Ke1", true);
  // Reads the test binary's own block through its real path first. Without a version block there
  // the comparison below would say nothing about the version shown.
  const auto own = plat::readFileVersionBlock(plat::fromUtf8(stdfs::read_symlink("/proc/self/exe").string()));
  ASSERT_TRUE(own && own->fileVersion);
  EXPECT_EQ(description.deskSoftware()->getCurrentVersion(), fileVersionText(L"/proc/self/exe"));
  EXPECT_NE(description.deskSoftware()->getCurrentVersion(), L"0.0.0.0");
}

TEST_F(Description, FolderEntriesUseExactModelKeysAndMarkerFiles) {
  // In these folders the version is the name of a marker file without its ".version" ending, so
  // 4.3.1.version stands for 4.3.1.
  write("shows/ke1/4.3.1.version");
  write("db/ke1/2.0.version");
  write("db/ke1/1.9.version");
  write("db/ke1k/9.9.version");
  // The target path without a product name is filed under the console's own model, Ke1. The other
  // two are filed under Ke1k and Zo4, which makes three keys.
  const UpdateDescription description = describe(R"(<Update>
    <DB><Name>Database</Name><SourcePath>DB</SourcePath><Version>2.1</Version>
      <TargetPath ProductName="Ke1k">)" + at("db/ke1k").string() + R"(</TargetPath>
      <TargetPath>)" + at("db/ke1").string() + R"(</TargetPath>
      <TargetPath ProductName="Zo4">)" + at("db/missing").string() + R"(</TargetPath>
    </DB>
    <DefaultShows><Version>4.4</Version><Name>Shows</Name><SourcePath>Shows</SourcePath>
      <TargetPath>)" + at("shows/ke1").string() + R"(</TargetPath><ReplaceMnoWithMono/>
    </DefaultShows>
  </Update>)");
  const DBInformation& db = *description.database();
  EXPECT_EQ(db.targetFolders.size(), 3U);
  // The lookup needs the whole key. Ke1 finds its own folder and not the Ke1k one listed before
  // it, unlike the desk software, where a product name that merely contains the model is enough.
  EXPECT_EQ(db.getInstalledVersion(L"Ke1"), L"1.9");  // two markers: the first listed
  EXPECT_EQ(db.getInstalledVersion(L"Ke1k"), L"9.9");
  // The Zo4 folder was never created, and a missing folder gives the unknown version instead of an
  // error.
  EXPECT_EQ(db.getInstalledVersion(L"Zo4"), L"-.-");
  EXPECT_EQ(db.getCurrentVersion(), L"-.-");  // the last key in order: Zo4
  EXPECT_EQ(db.getNewVersion(), L"2.1");
  const DefaultShowsInformation& shows = *description.defaultShows();
  EXPECT_EQ(shows.getCurrentVersion(), L"4.3.1");
  // The empty element is enough to switch this on; it needs no text.
  EXPECT_TRUE(shows.replaceMnoWithMono);
  EXPECT_FALSE(description.hasDefaultClipboardLibraries());
}

TEST_F(Description, TargetProductsAreSplitAtCommasWithoutTrimming) {
  // "Ke1k, Ru2r" splits into "Ke1k" and " Ru2r", and the leading space keeps the second from
  // matching. Empty pieces from doubled or outer commas do no harm, upper and lower case differ,
  // and "Ke1" doesn't match the longer "Ke1k".
  const std::tuple<std::string, std::wstring, bool> cases[] = {
      {"Ke1k, Ru2r", L"Ru2r", false}, {"Ke1k,,Ru2r", L"Ru2r", true}, {"Ke1k", L"Ke1", false},
      {"", L"Ke1", false},            {"Di6", L"di6", false},        {",Zo4,", L"Zo4", true},
  };
  for (const auto& [products, model, expected] : cases) {
    const UpdateDescription description =
        describe("<Update><TargetProducts>" + products + "</TargetProducts></Update>", {}, zipArchive, model);
    EXPECT_EQ(description.isTargetProduct(), expected) << products;
  }
}

TEST_F(Description, CoreActionsKeepTheirOrderAndUnknownWordsAreSkipped) {
  // Of the five action words "Reboot" and the lower-case "copy" are not known. They are dropped
  // without an error, which leaves StopProgram, Copy and RunProgram in that order.
  const UpdateDescription description = describe(R"(<Update><CoreSoftware>
      <Name>Core</Name><SourcePath>Core</SourcePath><MainFileName>core.bin</MainFileName><Type>dsp</Type>
      <Path>/opt/core</Path><Permissions>755</Permissions><Version>3.2</Version>
      <Actions><Action>StopProgram</Action><Action>Reboot</Action><Action>Copy</Action><Action>copy</Action>
        <Action>RunProgram</Action></Actions></CoreSoftware></Update>)");
  const CoreSoftwareInformation& core = *description.coreSoftware();
  // The current version is empty here, not the "-.-" that desk software and folder entries show.
  EXPECT_EQ(core.getCurrentVersion(), L"");
  EXPECT_EQ(core.getNewVersion(), L"3.2");
  ASSERT_EQ(core.actions.size(), 3U);
  EXPECT_EQ(core.actions[0]->requestNumber(), 4);
  EXPECT_EQ(core.actions[1]->requestNumber(), 10);
  EXPECT_EQ(core.actions[1]->failureNumber(), 12);
  EXPECT_EQ(core.actions[2]->requestNumber(), 13);
  // The parameter is put together from the type, the path and the main file name, with a slash
  // between the last two: "dsp", "/opt/core" and "core.bin". The permissions do not appear in it.
  EXPECT_EQ(core.actions[2]->parameter(), L"*type*dsp*path*/opt/core/core.bin");
}

TEST_F(Description, DeskFirmwareForTheModelOrNone) {
  // The only firmware file is for Zo4 and the console is a Ke1. The entry still exists and shows
  // the current version, but its new version is "none".
  const UpdateDescription none = describe(R"(<Update><DeskFirmware><Name>Firmware</Name>
      <MainFileName ProductName="Zo4">xdos0815.H86</MainFileName></DeskFirmware></Update>)");
  EXPECT_EQ(none.deskFirmware()->getCurrentVersion(), L"7");
  EXPECT_EQ(none.deskFirmware()->getNewVersion(), L"none");

  // The Xdos entry comes first in the XML, yet the DeskFirmware entry is used because its list
  // "Ke1,Ta2" names this model. The new version is taken from the file name, so xdos1234.H86 gives
  // 1234.
  const UpdateDescription both = describe(R"(<Update>
      <Xdos><Name>Xdos</Name><MainFileName>xdos0001.H86</MainFileName><SourcePath>X</SourcePath><TargetPath>t</TargetPath></Xdos>
      <DeskFirmware><Name>Firmware</Name><MainFileName ProductName="Ke1,Ta2">xdos1234.H86</MainFileName>
        <SourcePath>Firmware</SourcePath><TargetPath>D:\NewDeskFirmware</TargetPath></DeskFirmware></Update>)");
  EXPECT_EQ(both.deskFirmware()->getName(), L"Firmware");
  EXPECT_EQ(both.deskFirmware()->getNewVersion(), L"1234");
  EXPECT_EQ(both.deskFirmware()->sourcePath, L"Firmware");

  // Without a DeskFirmware element the Xdos entry is used. Its version stays text, so the leading
  // zeros of 0001 are kept.
  const UpdateDescription xdos = describe(R"(<Update>
      <Xdos><Name>Xdos</Name><MainFileName>xdos0001.H86</MainFileName><SourcePath>X</SourcePath><TargetPath>t</TargetPath></Xdos></Update>)");
  EXPECT_EQ(xdos.deskFirmware()->getName(), L"Xdos");
  EXPECT_EQ(xdos.deskFirmware()->getNewVersion(), L"0001");
}

TEST_F(Description, OnlyTheFirstAppDataPlaceholderIsReplaced) {
  // This has to be set before the description is read, because the placeholder is replaced from it
  // while the target paths are taken in.
  const EnvGuard data("XDG_DATA_HOME", at("xdg").string());
  const UpdateDescription description = describe(R"(<Update><DB><Name>DB</Name><SourcePath>DB</SourcePath>
      <Version>1</Version><TargetPath>%APP_DATA%/a/%APP_DATA%</TargetPath></DB></Update>)");
  EXPECT_EQ(description.database()->targetFolders.at(L"Ke1"), wide("xdg") + L"/a/%APP_DATA%");
}

TEST_F(Description, BrokenPackagesAreRefusedWithTheirReason) {
  // A search with rfind that may only match at position 0 tests how the text begins. The parser's
  // own detail after the colon is left open.
  EXPECT_EQ(refusal("", {}).rfind(L"Error while parsing " + wide("unpack") + L"\\UpdateDescription5.xml:", 0), 0U);
  EXPECT_EQ(refusal("<Update><DB>"), refusal("<Update><DB>"));
  EXPECT_EQ(refusal("<Update><DB>").rfind(L"Error while parsing ", 0), 0U);
  // A missing element is named by its full path. Here the name and the source path are present, so
  // the version is the first one found missing.
  EXPECT_EQ(refusal("<Update><DB><Name>D</Name><SourcePath>S</SourcePath></DB></Update>"),
            L"Missing element Update/DB/Version");
  EXPECT_EQ(refusal("<Update><CoreSoftware><Name>C</Name></CoreSoftware></Update>"),
            L"Missing element Update/CoreSoftware/SourcePath");
  // The description itself is fine, but the package lacks the program it names. The message writes
  // the entry with a backslash.
  EXPECT_EQ(refusal(deskXml), L"Failed to unzip DeskSoftware\\ZelkDesk to " + wide("unpack"));
  EXPECT_EQ(refusal("<!DOCTYPE u [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Update><IpAddress>&x;</IpAddress></Update>"),
            L"(nothing thrown)");

  // Without the description file at all.
  const std::wstring path = package("pkg/none.zip", {fileItem("Other.xml", "<Update/>")});
  // describe() would add the description file itself, so the object is built directly. The unpack
  // folder already exists from the calls above.
  EXPECT_EQ(thrownText([&] { UpdateDescription(path, zipArchive, wide("unpack"), 0, L"Ke1", L"", false, settings_); }),
            L"Failed to unzip UpdateDescription5.xml to " + wide("unpack"));
}

TEST_F(Description, ADescriptionOverTheSizeLimitIsRefusedBeforeItIsTakenOut) {
  // The tags add 8 and 9 characters to the padding, so this text is 17 bytes over the limit.
  const std::string big = "<Update>" + std::string(UpdateDescription::maxDescriptionBytes, ' ') + "</Update>";
  for (const int kind : {sevenZipArchive, zipArchive}) {
    SCOPED_TRACE(kind);
    const std::wstring path =
        package(kind == sevenZipArchive ? "pkg/big.7z" : "pkg/big.zip", {fileItem("UpdateDescription5.xml", big)});
    stdfs::create_directories(at("unpack"));
    EXPECT_EQ(thrownText([&] { UpdateDescription(path, kind, wide("unpack"), 0, L"Ke1", L"", false, settings_); }),
              L"UpdateDescription5.xml is larger than 4 MB");
    // The size is checked before unpacking, so no file may be left in the folder.
    EXPECT_FALSE(exists("unpack/UpdateDescription5.xml"));
  }
  // Up to the limit it is read.
  const std::string fits = "<Update>" + std::string(UpdateDescription::maxDescriptionBytes - 17, ' ') + "</Update>";
  EXPECT_EQ(fits.size(), UpdateDescription::maxDescriptionBytes);
  EXPECT_EQ(refusal(fits), L"(nothing thrown)");
}

TEST_F(Description, APackageThatDoesNotOpenHasNoEntries) {
  // An archive that can't be opened is not an error for the constructor; the result is just empty.
  // That differs from an archive that opens but has no description file, which is refused.
  write("pkg/broken.7z", "not an archive");
  const UpdateDescription description(wide("pkg/broken.7z"), sevenZipArchive, wide("unpack"), 0, L"Ke1", L"", false,
                                      settings_);
  EXPECT_FALSE(description.hasDeskSoftware() || description.hasDefaultShows() || description.hasDatabase() ||
               description.hasCoreSoftware() || description.hasDeskFirmware() ||
               description.hasDefaultClipboardLibraries());
  EXPECT_EQ(description.targetProducts(), L"");
  EXPECT_FALSE(description.isTargetProduct());
}

}  // namespace
