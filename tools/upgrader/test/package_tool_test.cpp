// The package tool's commands, run in the test's own process.

#include "PackageTool.h"

#include "upgrader_fixture.h"

namespace {

using namespace upgradertest;

class Tool : public UpgraderTest {
 protected:
  int run(const std::vector<std::string>& arguments) {
    out_.str({});
    err_.str({});
    return runPackageTool(arguments, settings_, out_, err_);
  }
  std::string s(const std::string& relative) const { return at(relative).string(); }

  UpgraderSettings settings_;
  std::ostringstream out_;
  std::ostringstream err_;
};

const char* const description = R"(<Update>
  <TargetProducts>Ke1,Zo4</TargetProducts>
  <DeskSoftware><Name>Desk software</Name><SourcePath>DeskSoftware</SourcePath><MainFileName>ZelkDesk</MainFileName>
    <TargetPath>%PROGRAM_FILES%/Zelk</TargetPath></DeskSoftware>
  <DB><Name>Database</Name><SourcePath>DB</SourcePath><Version>2.0</Version></DB>
</Update>)";

TEST_F(Tool, MakesListsExtractsAndDescribesBothKinds) {
  const EnvGuard temp("TMPDIR", s("tmp"));
  stdfs::create_directories(at("tmp"));
  write("desc.xml", description);
  write("content/DeskSoftware/ZelkDesk", "program");
  write("content/DB/data.db", "rows");
  for (const std::string name : {"pkg.7z", "pkg.zip"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(run({"make", s("desc.xml"), s("content"), s(name)}), 0) << err_.str();
    ASSERT_EQ(run({"list", s(name)}), 0);
    const std::string separator = name == "pkg.7z" ? "\\" : "/";
    EXPECT_NE(out_.str().find("UpdateDescription5.xml\n"), std::string::npos);
    EXPECT_NE(out_.str().find("DeskSoftware" + separator + "ZelkDesk\n"), std::string::npos) << out_.str();

    ASSERT_EQ(run({"extract", s(name), "DeskSoftware" + separator + "ZelkDesk", s("x")}), 0) << err_.str();
    EXPECT_EQ(read("x/DeskSoftware/ZelkDesk"), "program");
    EXPECT_EQ(run({"extract", s(name), "Nothing", s("x")}), 1);
    EXPECT_NE(err_.str().find("Failed to unzip Nothing to"), std::string::npos);

    ASSERT_EQ(run({"describe", s(name), "--model", "Zo4", "--offline"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("Target products: Ke1,Zo4 (includes Zo4)"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("Desk software\tcurrent -.-\tnew 0.0.0.0"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("Database\tcurrent \tnew 2.0"), std::string::npos) << out_.str();
    EXPECT_FALSE(exists("tmp/Tallowmere Ke"));  // the unpack folder is gone again
  }
}

TEST_F(Tool, EveryCompressionLevelMakesThePackageItDescribes) {
  write("desc.xml", description);
  write("content/DeskSoftware/ZelkDesk", std::string(64 * 1024, 'z'));
  for (const std::string level : {"0", "1", "9", "store"}) {
    SCOPED_TRACE(level);
    const std::string name = "pkg" + level + ".7z";
    ASSERT_EQ(run({"make", s("desc.xml"), s("content"), s(name), "--level", level}), 0) << err_.str();
    ASSERT_EQ(run({"extract", s(name), "DeskSoftware\\ZelkDesk", s("x" + level)}), 0) << err_.str();
    EXPECT_EQ(read("x" + level + "/DeskSoftware/ZelkDesk"), std::string(64 * 1024, 'z'));
  }
  // The level reaches the compressor: the fastest level packs least, and a
  // stored package holds the file as it is.
  EXPECT_GT(stdfs::file_size(at("pkg0.7z")), stdfs::file_size(at("pkg9.7z")));
  EXPECT_GT(stdfs::file_size(at("pkgstore.7z")), 64U * 1024U);
}

TEST_F(Tool, ARefusedPackageIsReportedWithItsReason) {
  const EnvGuard temp("TMPDIR", s("tmp"));
  stdfs::create_directories(at("outside"));
  write("outside/keep", "keep");
  stdfs::create_directories(at("tmp"));
  stdfs::create_directory_symlink(at("outside"), at("tmp/Tallowmere Ke"));  // planted in the temp folder
  write("bad.xml", "<Update><DB>");
  stdfs::create_directories(at("empty"));
  ASSERT_EQ(run({"make", s("bad.xml"), s("empty"), s("bad.zip")}), 0) << err_.str();
  EXPECT_EQ(run({"describe", s("bad.zip"), "--model", "Ke1", "--offline"}), 0);
  EXPECT_EQ(out_.str().rfind("Package refused: Error while parsing ", 0), 0U) << out_.str();
  EXPECT_EQ(read("outside/keep"), "keep");
}

TEST_F(Tool, FindsThePackageTheUpgraderWouldTake) {
  write("desc.xml", description);
  stdfs::create_directories(at("content"));
  stdfs::create_directories(at("stick"));
  ASSERT_EQ(run({"make", s("desc.xml"), s("content"), s("stick/p.7z")}), 0) << err_.str();
  EXPECT_EQ(run({"find", s("stick")}), 0);
  EXPECT_EQ(out_.str(), s("stick") + "\\p.7z\t7z\n");
  EXPECT_EQ(run({"find", s("stick"), "--only-upgrader"}), 1);
  EXPECT_EQ(out_.str(), "No package found\n");
}

TEST_F(Tool, WrongUseShowsHowToUseIt) {
  const std::vector<std::vector<std::string>> wrong = {
      {}, {"list"}, {"describe", "p.7z", "--model"}, {"describe", "p.7z", "--offline", "x"}, {"make", "a", "b"},
      {"find", "x", "--all"}, {"make", "a", "b", "c.7z", "--level"}, {"make", "a", "b", "c.7z", "--level", "10"},
      {"make", "a", "b", "c.7z", "--level", "x"}, {"make", "a", "b", "c.7z", "--speed", "1"}};
  for (const auto& arguments : wrong) {
    EXPECT_EQ(run(arguments), 2);
    EXPECT_NE(err_.str().find("usage: zelk-package"), std::string::npos);
  }
  EXPECT_EQ(run({"make", s("missing.xml"), s("content"), s("out.tar")}), 1);
}

}  // namespace

namespace {

TEST_F(Tool, RunInstallsIntoTheDrivesAndPrintsTextsAndProgress) {
  const EnvGuard temp("TMPDIR", s("tmp"));
  stdfs::create_directories(at("tmp"));
  write("desc.xml", R"(<Update><TargetProducts>Ke5k</TargetProducts>
    <DB><Name>Database</Name><SourcePath>DB</SourcePath><Version>2.0</Version>
      <TargetPath ProductName="Ke5k">D:\DB Ke5k</TargetPath></DB></Update>)");
  write("content/DB/data.db", "rows");
  write("d/DB Ke5k/1.0.version");
  ASSERT_EQ(run({"make", s("desc.xml"), s("content"), s("pkg.7z")}), 0) << err_.str();

  EXPECT_EQ(run({"run", s("pkg.7z"), "--offline", "--model", "Ke5k"}), 0) << out_.str() << err_.str();
  EXPECT_EQ(read("d/DB Ke5k/data.db"), "rows");
  EXPECT_TRUE(exists("d/DB Ke5k/2.0.version"));
  EXPECT_NE(out_.str().find("Updating Database\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("[100%]"), std::string::npos);
  EXPECT_NE(out_.str().find("Installation succeeded. Press 'Proceed' to continue.\n"), std::string::npos);
  // The unpack folder goes at the end.
  EXPECT_FALSE(exists("tmp/Tallowmere Ke"));

  // Not for the console's model (from c:\Zelk.ini).
  write("c/Zelk.ini", "ProductName=Di6\n");
  EXPECT_EQ(run({"run", s("pkg.7z")}), 1);
  EXPECT_NE(out_.str().find("Package refused: it is not for Di6"), std::string::npos) << out_.str();
  EXPECT_EQ(run({"run", s("pkg.7z"), "--model"}), 2);
}

}  // namespace

namespace {

TEST_F(Tool, RunRefusesAnOversizedDescriptionBeforeItIsTakenOut) {
  const EnvGuard temp("TMPDIR", s("tmp"));
  stdfs::create_directories(at("tmp"));
  write("desc.xml", "<Update>" + std::string(5 << 20, ' ') + "</Update>");
  write("content/DB/data.db", "rows");
  for (const char* name : {"pkg.7z", "pkg.zip"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(run({"make", s("desc.xml"), s("content"), s(name)}), 0) << err_.str();
    EXPECT_EQ(run({"run", s(name), "--offline", "--model", "Ke5k"}), 1);
    EXPECT_EQ(out_.str(), "Package refused: UpdateDescription5.xml is larger than 4 MB\n");
    EXPECT_FALSE(exists("tmp/Tallowmere Ke"));
  }
}

TEST_F(Tool, RunClearsSimulatedBaysOnAnotherFirmware) {
  const EnvGuard temp("TMPDIR", s("tmp"));
  stdfs::create_directories(at("tmp"));
  write("desc.xml", R"(<Update><TargetProducts>Ke5k</TargetProducts>
    <DeskFirmware><Name>Firmware</Name><SourcePath>Xdos</SourcePath><TargetPath>D:\NewDeskFirmware</TargetPath>
      <MainFileName>xdos0012.H86</MainFileName></DeskFirmware></Update>)");
  write("content/Xdos/xdos0012.H86", ":020000022000DC\n:0100000001FE\n:00000001FF\n");
  ASSERT_EQ(run({"make", s("desc.xml"), s("content"), s("pkg.7z")}), 0) << err_.str();
  settings_.simulatedSurfaceBays = L"fader/1/12,control/2/7";
  EXPECT_EQ(run({"run", s("pkg.7z"), "--model", "Ke5k"}), 0) << out_.str() << err_.str();
  EXPECT_NE(out_.str().find("Bay 1 Dazedazo firmware 12\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("Bay 2 Rovudivado firmware 0\n"), std::string::npos);
  EXPECT_NE(out_.str().find("The console must power off\n"), std::string::npos);
  EXPECT_NE(out_.str().find("REMOVE STICK and press RECALL to shut down the console"), std::string::npos);
  EXPECT_TRUE(exists("d/NewDeskFirmware/xdos0012.H86"));

  settings_.simulatedSurfaceBays = L"fader/x/1";
  EXPECT_EQ(run({"run", s("pkg.7z"), "--model", "Ke5k"}), 1);
  EXPECT_NE(err_.str().find("is no kind/address/firmware item"), std::string::npos);
}

}  // namespace
