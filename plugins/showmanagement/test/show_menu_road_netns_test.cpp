// The show menu's road on a Di6 and a Ke1 as StartZelk runs them, each case
// in a private network namespace (zelktest/road_test.h): the model's core and
// racks, ZelkSurfaceSim playing the bays, every plug-in of the program folder
// and a USB stick of the fake machine. MENU on the surface and the SHOW tab
// open the show menu. Input 1's fader at -10 dB is saved as "Gig" through
// SAVE AS and the keyboard's keys; EXPORT copies "Gig" to the stick's
// "Shows" (NO to the save question); with "Empty Show" loaded the local "Gig"
// is deleted (OK to the question), IMPORT brings it back from the stick, and
// LOAD with NO to the save question brings -10 dB back. The channel labels
// exported to the stick, input 1's line edited and an internal channel's line
// added, then imported: input 1's user label changes, the internal channel's
// does not. A report of the data folder's "Exceptions" exported lands on the
// stick and is gone here, "Exception Files Found" back to 0. Every key is the
// control bay's virtual key the touch screen presses, every answer the
// question page's key.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "showmanagement/ChannelLabelsFile.h"
#include "zelk/Attribute.h"
#include "zelktest/fake_volumes.h"
#include "zelktest/message_pump.h"
#include "zelktest/road_test.h"

namespace {

using namespace std::chrono_literals;
namespace stdfs = std::filesystem;

constexpr char kFader[] = "Mixer\\Channels\\1\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue";
constexpr char kBay[] = "VirtualDesk\\Bays\\Rovudivado 1\\";
constexpr auto kStartLimit = 120s;

std::string fileText(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ShowMenuRoad : public zelktest::RoadTest, public testing::WithParamInterface<const char*> {
 protected:
  ShowMenuRoad() : RoadTest("showmenu-road") {}

  zelk::Attribute& status(const std::string& parameter, const std::string& category = "Show",
                          const std::string& name = "Value") {
    return at("Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\" + name);
  }
  zelk::Attribute& bay(const std::string& attribute) { return at(std::string(kBay) + "Attributes\\" + attribute); }
  zelk::Attribute& showOverview(const std::string& attribute) {
    const std::string menuBay = model() == "ke1" ? "Bay 2" : "Bay 4";
    return at("GraphicalUI\\Bays\\" + menuBay + "\\Screens\\ShowOverview\\Attributes\\" + attribute);
  }
  // A key of the control bay pressed and released, as its touch cell does.
  void pulse(const std::string& key) {
    zelk::Attribute& value = at(std::string(kBay) + "Buttons\\" + key + "\\Attributes\\Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }
  std::wstring dataFolder() {
    std::wstring folder = host_->plugins().getValue(L"DataDirectory");
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
  }
  std::wstring localShow(const std::wstring& name) { return dataFolder() + L"\\Shows\\" + name; }
  stdfs::path localPath(const std::wstring& name) {
    return stdfs::path(plat::toUtf8(plat::fs::mapPath(localShow(name))));
  }
  bool coreConnected() {
    if (model() == "ke1") {
      return status("Core", "System Information", "SPI Communication").getValueAsString() == L"Started";
    }
    return status("Core", "System Information", "Status").getValueAsLong() == 1;
  }
  bool loaded(const std::wstring& name) {
    return status("Current Show").getValueAsString() == localShow(name) &&
           status("Current Show", "Show", "IsLoading").getValueAsLong() == 0;
  }
  // Selects the named show in a list ("%nam%<name>%tim%..." entries); false when it is not listed.
  static bool select(const zelk::Attribute& list, zelk::Attribute& index, const std::wstring& name) {
    const zelk::StringArray& entries = list.getValueAsStringArray();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const std::wstring& entry) {
      return entry.starts_with(L"%nam%" + name + L"%tim%");
    });
    if (found == entries.end()) return false;
    index.setValue(static_cast<std::int32_t>(found - entries.begin()));
    return true;
  }
  bool selectLocal(const std::wstring& name) {
    return zelktest::pumpUntil([&] { return select(status("Shows"), status("ShowIndex"), name); }, 10s);
  }
  bool selectOnStick(const std::wstring& name) {
    return zelktest::pumpUntil(
        [&] { return select(showOverview("ShowsExternal"), showOverview("ShowIndexExternal"), name); }, 10s);
  }
  // The question the menu asks: its page is shown; the page's key answers.
  testing::AssertionResult answer(const char* request, const char* key) {
    if (!zelktest::pumpUntil([&] { return bay("TouchTopLeftMode").getValueAsString() == plat::fromUtf8(request); },
                             5s)) {
      return testing::AssertionFailure() << "asked \"" << plat::toUtf8(bay("ConfirmationRequest").getValueAsString())
                                         << "\", page \"" << plat::toUtf8(bay("TouchTopLeftMode").getValueAsString())
                                         << "\", not " << request;
    }
    pulse(key);
    return testing::AssertionSuccess();
  }
  bool settles(const std::function<bool()>& done) { return zelktest::pumpUntil(done, 30s); }
  // The control mapping drops a key's press that follows its last change
  // within its debounce time: each surface key waits a second.
  bool tap(const std::string& key) {
    zelktest::pumpFor(1s);
    const std::string bayNumber = model() == "ke1" ? " 1 " : " 4 ";
    return surface_->type("press" + bayNumber + key) && surface_->type("release" + bayNumber + key);
  }

  zelktest::FakeVolumes machine_;
};

TEST_P(ShowMenuRoad, SaveAsExportDeleteImportAndLoadBringTheLevelBackAndTheStickTakesLabelsAndReports) {
  const stdfs::path stick = machine_.plugNew("stick", {.label = "GIG"});
  ASSERT_NO_FATAL_FAILURE(startRoad({.model = GetParam()}));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreConnected(); }, kStartLimit));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return loaded(L"Empty Show"); }, 30s))
      << plat::toUtf8(status("Current Show").getValueAsString()) << " not " << plat::toUtf8(localShow(L"Empty Show"))
      << " loading " << status("Current Show", "Show", "IsLoading").getValueAsLong();

  // MENU on the surface, then the SHOW tab: the show menu's page polls the stick.
  ASSERT_TRUE(tap("MENU"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return bay("TouchTopLeftMode").getValueAsString() == L"Menu"; }, 10s));
  pulse("Menu Tab SHOW");
  ASSERT_TRUE(zelktest::pumpUntil(
      [&] { return bay("VirtualStripTouchMappingMode_MenuScreen").getValueAsString() == L"MainMenu_Show"; }, 10s));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return bay("Display Ext Storage").getValueAsString() == L"true"; }, 10s))
      << "the stick is not seen";
  const std::wstring menuPage = bay("TouchTopLeftMode").getValueAsString();

  // SAVE AS "Gig" typed on the keyboard (shift, g, i, g; the key at 28 enters it).
  zelk::Attribute& fader = at(kFader);
  fader.setValue(-10.0);
  pulse("Show Save As");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return bay("TouchTopLeftMode").getValueAsString() == L"Show SaveAs"; }, 5s));
  for (int key : {42, 34, 23, 34})
    pulse("KeyboardInd_" + std::to_string(key));
  EXPECT_EQ(status("SaveAsString").getValueAsString(), L"Gig");
  pulse("KeyboardInd_28");
  ASSERT_TRUE(settles([&] { return loaded(L"Gig") && status("Show Save In Progress").getValueAsLong() == 0; }))
      << plat::toUtf8(status("Current Show").getValueAsString());
  EXPECT_TRUE(stdfs::exists(localPath(L"Gig") / "Show.snp_v3"));
  EXPECT_EQ(bay("TouchTopLeftMode").getValueAsString(), menuPage) << "the keyboard page stays";

  // EXPORT of the loaded show, the one selected since its save: NO to the save, the stick's "Shows" holds its files.
  const zelk::StringArray& listed = status("Shows").getValueAsStringArray();
  const auto selected = static_cast<std::size_t>(status("ShowIndex").getValueAsLong());
  ASSERT_LT(selected, listed.size());
  EXPECT_TRUE(listed[selected].starts_with(L"%nam%Gig%tim%")) << plat::toUtf8(listed[selected]);
  pulse("Show Export");
  ASSERT_TRUE(answer("Show Export Save", "Confirmation OK Input"));
  ASSERT_TRUE(settles([&] { return stdfs::exists(stick / "Shows" / "Gig" / "Show.snp_v3"); }));
  EXPECT_EQ(fileText(stick / "Shows" / "Gig" / "Show.snp_v3"), fileText(localPath(L"Gig") / "Show.snp_v3"));

  // The loaded show is never deleted: "Empty Show" loaded first (NO to its save), then "Gig" deleted.
  ASSERT_TRUE(selectLocal(L"Empty Show"));
  pulse("Show Local Load");
  ASSERT_TRUE(answer("Show Load Save", "Confirmation OK Input"));
  ASSERT_TRUE(settles([&] { return loaded(L"Empty Show"); }));
  ASSERT_TRUE(selectLocal(L"Gig"));
  pulse("Show Local Delete");
  ASSERT_TRUE(answer("Show Delete Local", "Confirmation OK"));
  ASSERT_TRUE(settles([&] { return !stdfs::exists(localPath(L"Gig")); }));

  // IMPORT from the stick brings it back; LOAD brings its level back.
  ASSERT_TRUE(selectOnStick(L"Gig"));
  pulse("Show Import");
  ASSERT_TRUE(settles([&] { return stdfs::exists(localPath(L"Gig") / "Show.snp_v3"); }));
  fader.setValue(0.0);
  ASSERT_TRUE(selectLocal(L"Gig"));
  pulse("Show Local Load");
  ASSERT_TRUE(answer("Show Load Save", "Confirmation OK Input"));
  ASSERT_TRUE(settles([&] { return loaded(L"Gig"); }));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return std::abs(fader.getValueAsDouble() + 10.0) < 0.01; }, 10s))
      << fader.getValueAsDouble();

  // The channel labels: exported, input 1's line edited, an internal channel's added, imported.
  mixer::Mixer* mixer = mixer::findMixer(host_->plugins());
  ASSERT_NE(mixer, nullptr);
  mixer::Channel* internal = nullptr;
  for (std::size_t i = 0; i < mixer->channels().getCount() && internal == nullptr; ++i) {
    mixer::Channel& channel = mixer->channels().getAt(i);
    if (channel.getName() != "1" && channel.functions().lookup("Labels") != nullptr &&
        channel.getAttributes().lookup("Internal") != nullptr)
      internal = &channel;
  }
  ASSERT_NE(internal, nullptr);
  internal->getAttributes().find("Internal").setValue(std::int32_t{1});
  const std::string internalLabel =
      "Mixer\\Channels\\" + internal->getName() + "\\Functions\\Labels\\Parameters\\User\\Attributes\\Text";
  const std::wstring internalBefore = at(internalLabel).getValueAsString();
  const stdfs::path labels = stick / plat::toUtf8(showmanagement::kChannelLabelsFile);
  pulse("Show Export Channel Labels");
  ASSERT_TRUE(settles([&] { return fileText(labels).find("\r\n1,") != std::string::npos; })) << fileText(labels);
  std::string text = fileText(labels);
  const std::size_t line = text.find("\r\n1,") + 2;
  text.replace(line, text.find("\r\n", line) - line, "1,Kick In,KIn");
  text += internal->getName() + ",Internal,Int\r\n";
  std::ofstream(labels, std::ios::binary | std::ios::trunc) << text;
  zelk::Attribute& label = at("Mixer\\Channels\\1\\Functions\\Labels\\Parameters\\User\\Attributes\\Text");
  pulse("Show Import Channel Labels");
  ASSERT_TRUE(settles([&] { return label.getValueAsString() == L"Kick In"; }))
      << plat::toUtf8(label.getValueAsString());
  EXPECT_EQ(at("Mixer\\Channels\\1\\Functions\\Labels\\Parameters\\Short User\\Attributes\\Text").getValueAsString(),
            L"KIn");
  EXPECT_EQ(at(internalLabel).getValueAsString(), internalBefore);

  // A report of the data folder's "Exceptions": on the stick, gone here, the flag back to 0.
  const stdfs::path reports = stdfs::path(plat::toUtf8(plat::fs::mapPath(dataFolder()))) / "Exceptions";
  stdfs::create_directories(reports);
  std::ofstream(reports / "Exception 1.txt") << "a report";
  ASSERT_TRUE(settles([&] { return status("Exception Files Found").getValueAsLong() == 1; }));
  pulse("Show Export Exceptions");
  ASSERT_TRUE(settles([&] { return fileText(stick / "Exceptions" / "Exception 1.txt") == "a report"; }));
  EXPECT_TRUE(settles([&] { return !stdfs::exists(reports / "Exception 1.txt"); }));
  EXPECT_TRUE(settles([&] { return status("Exception Files Found").getValueAsLong() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Models, ShowMenuRoad, testing::Values("di6", "ke1"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
