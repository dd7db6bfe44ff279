// The plug-in "StaticAutomation" started after its dependencies, its first
// configuration written on the fresh data folder with no show loading, and
// the files of system/staticautomation on a started model, read through its
// XML service as the static automation reads them: the level folders (the
// Config folder made below the checks' scratch folder, not the user's data
// folder) and the running model's product file name; checks of the program
// models_test (zelktest/model_checks.h). The cue GPIO page and the cue
// list's status arrays find every attribute they use on the running model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "clipboard/Clipboard.h"
#include "gpio/GPIO.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "staticautomation/CueGpioControlImpl.h"
#include "staticautomation/CueListStatusArrays.h"
#include "staticautomation/DefaultValueSets.h"
#include "staticautomation/ShowFolders.h"
#include "staticautomation/StaticAutomation.h"
#include "status/Status.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"
#include "zelktest/recording_cue_list.h"

namespace staticautomation_models {

// What the category logged, less the load of "Empty Show": a fresh console's
// show list makes that show and selects it once it has started, and when that
// comes beside these checks depends on the other checks' times.
std::vector<std::wstring> toldBesidesTheEmptyShow(messagelog::MessageLog& log, const wchar_t* category) {
  std::vector<std::wstring> told;
  for (const auto& message : log.getLogmessages(messagelog::LogmessageFilter{category, -1})) {
    const std::wstring& text = message.text;
    if (text == L"Loading show done." || (text.starts_with(L"Loading show ") && text.ends_with(L"\\Empty Show")))
      continue;
    told.push_back(text);
  }
  return told;
}

class StaticAutomationOnEveryModel {
 public:
  explicit StaticAutomationOnEveryModel(const zelktest::StartedModel& model) : model_(model) {}

  void theLevelFoldersAndTheProductFileNameAreRead() {
    zelk::Plugins& host = model_.host().plugins();
    xml::Xml* xml = xml::findXml(host);
    ASSERT_NE(xml, nullptr);
    const std::wstring data = plat::fromUtf8(model_.scratch().string());
    const staticautomation::SnapshotPool pool(host.getValue(L"MainDirectory"), data, *xml);
    EXPECT_EQ(pool.directory(L"Config"), data + L"\\Shows");
    EXPECT_EQ(pool.directory(L"Snapshot"), data + L"\\Shows\\Show1\\Snapshots");
    EXPECT_TRUE(std::filesystem::is_directory(model_.scratch() / "Shows"));

    // The product file each model's shows hold.
    static const std::map<std::wstring, std::wstring> kProducts = {
        {L"Ke1", L"Ke1"},   {L"Ke1k", L"Ke1"},  {L"Ta2", L"Di6"},  {L"Ru2r", L"Di6"},
        {L"De2d", L"Ke1"},  {L"Ke3k", L"Ke3k"}, {L"Zo4", L"Di6"},  {L"Ze4v", L"Zo4"},
        {L"Ke5k", L"Ke3k"}, {L"Di6", L"Di6"},   {L"Ta6r", L"Di6"}, {L"Ke7k", L"Di6"}};
    const std::wstring product =
        staticautomation::productFileName(staticautomation::readProductNames(host, *xml), host);
    EXPECT_EQ(product, kProducts.at(model_.model()));
    std::printf("%ls: shows hold %ls.snp_v3\n", model_.model().c_str(), product.c_str());
  }

  // The model's default values read as the snapshot control reads them;
  // every entry they name is one of the running clipboard's (not applied
  // here: the checks after this one read the model as it started).
  void theDefaultValuesNameEntriesOfTheClipboard() {
    zelk::Plugins& host = model_.host().plugins();
    xml::Xml* xml = xml::findXml(host);
    clipboard::Clipboard* clipboard = clipboard::findClipboard(host);
    ASSERT_NE(xml, nullptr);
    ASSERT_NE(clipboard, nullptr);
    const staticautomation::DefaultValueSets sets(host, *xml);
    ASSERT_EQ(sets.levels().count("Show"), 1u);
    for (const auto& [level, list] : sets.levels())
      for (const staticautomation::DefaultValueSet& set : list)
        EXPECT_TRUE(clipboard->entries().contains(set.clipboardEntryName)) << level << ": " << set.clipboardEntryName;
  }

  // On a fresh data folder: "Shows\Config.snp_v3" and ".snp" written, "First
  // Snapshot Applied" 1 (the module links are evaluated), no show loading
  // (once the show list's own load of "Empty Show" is done), nothing logged
  // besides that load.
  void thePluginStartsAfterItsDependenciesAndWritesTheFirstConfiguration() {
    zelkhost::InProcessHost& host = model_.host();
    const std::vector<std::wstring> started = host.loadedPlugins();
    const auto at = [&](const wchar_t* name) {
      return std::find(started.begin(), started.end(), name) - started.begin();
    };
    ASSERT_LT(at(L"StaticAutomation"), static_cast<std::ptrdiff_t>(started.size()));
    for (const wchar_t* first : {L"Snapshots", L"CueList", L"Isolation", L"Files", L"Q47Simulation", L"Clipboard"})
      EXPECT_LT(at(first), at(L"StaticAutomation")) << plat::toUtf8(first);
    const std::wstring config = host.plugins().getValue(L"DataDirectory") + L"\\Shows\\Config";
    EXPECT_TRUE(zelktest::pumpUntil(
        [&] { return plat::fs::exists(config + L".snp_v3") && plat::fs::exists(config + L".snp"); }));
    auto value = [&](const char* path) { return host.getAttribute(std::string("Status\\Categories\\") + path); };
    EXPECT_EQ(value("Snapshot\\Parameters\\First Snapshot Applied\\Attributes\\Value")->getValueAsLong(), 1);
    EXPECT_TRUE(zelktest::pumpUntil(
        [&] { return value("Show\\Parameters\\Current Show\\Attributes\\IsLoading")->getValueAsLong() == 0; }));
    messagelog::MessageLog* log = messagelog::findMessageLog(host.plugins());
    ASSERT_NE(log, nullptr);
    const auto told = toldBesidesTheEmptyShow(*log, L"StaticAutomation");
    EXPECT_TRUE(told.empty()) << plat::toUtf8(told.front());
  }

  // The status attributes, the control bay's "TactronixMode" and the 80
  // input and 80 output pins the cue triggers use; "Gpio Global" starts at 1.
  void theCueGpioPageFindsWhatItUses() {
    zelk::Plugins& host = model_.host().plugins();
    gpio::GPIO* root = gpio::findGPIO(host);
    status::Status* status = status::findStatus(host);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(status, nullptr);
    const staticautomation::CueTable cues;
    staticautomation::CueListStatusArrays arrays(status->categories().find("Snapshot"), cues);
    zelktest::RecordingCueList cueList;
    staticautomation::CueGpioControlImpl gpio(host, *root, arrays, cueList);
    EXPECT_EQ(gpio.inputPinCount(), 80u);
    EXPECT_EQ(gpio.outputPinCount(), 80u);
    EXPECT_EQ(
        model_.host()
            .getAttribute("Status\\Categories\\Snapshot\\Parameters\\Cue Global Controls\\Attributes\\Gpio Global")
            ->getValueAsLong(),
        1);
  }

  // The running plug-in's cue list control (its start resolved the five cue
  // keys, the scope and apply keys and the scroll knob of the control bay,
  // or failed); the channel scope started after it and nothing logged by
  // either.
  void theCueListControlRunsWithItsKeys() {
    zelkhost::InProcessHost& host = model_.host();
    staticautomation::CueListControl* cueList = staticautomation::findCueListControl(host.plugins());
    ASSERT_NE(cueList, nullptr);
    const std::vector<std::wstring> started = host.loadedPlugins();
    const auto at = [&](const wchar_t* name) {
      return std::find(started.begin(), started.end(), name) - started.begin();
    };
    if (at(L"ChannelScope") < static_cast<std::ptrdiff_t>(started.size()))
      EXPECT_LT(at(L"StaticAutomation"), at(L"ChannelScope"));
    // The cue list of a fresh console is empty; a cue lookup finds none.
    EXPECT_EQ(cueList->cueAt(0), nullptr);
    messagelog::MessageLog* log = messagelog::findMessageLog(host.plugins());
    ASSERT_NE(log, nullptr);
    for (const wchar_t* category : {L"StaticAutomation", L"ChannelScope"}) {
      const auto told = toldBesidesTheEmptyShow(*log, category);
      EXPECT_TRUE(told.empty()) << plat::toUtf8(told.front());
    }
  }

  // The cue list page's parts run on the shipped trees: the page's six keys
  // are on the control bay, "Scope All" puts every scope group in scope (the
  // scope control), the update question is written (the cue list logic), and
  // leaving preview mode without its file ends it at once (the preview mode
  // control); nothing logged.
  void theCueListPageAndItsPartsRun() {
    zelkhost::InProcessHost& host = model_.host();
    for (const char* key : {"CueList - New Cue", "CueList - Dublicate Cue", "CueList - Move Cue",
                            "CueList - Control Touch", "CueList - All Touch", "CueList - Shift Touch"})
      EXPECT_NE(
          host.getAttribute(std::string("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\") + key + "\\Attributes\\Value"),
          nullptr)
          << key;
    auto status = [&](const std::string& path) {
      return host.getAttribute("Status\\Categories\\Snapshot\\Parameters\\" + path);
    };
    zelk::Attribute* gain = status("Snapshot Scope\\Attributes\\Input Input GAIN");
    zelk::Attribute* scopeAll = status("Cue Global Controls\\Attributes\\Scope All");
    ASSERT_NE(gain, nullptr);
    ASSERT_NE(scopeAll, nullptr);
    gain->setValue(std::int32_t{0});
    scopeAll->setValue(std::int32_t{1});
    EXPECT_EQ(gain->getValueAsLong(), 1);
    scopeAll->setValue(std::int32_t{0});
    zelk::Attribute* question = status("Cue List\\Attributes\\Update String");
    ASSERT_NE(question, nullptr);
    question->setValue(std::wstring(L"SetUpdateName"));
    EXPECT_EQ(question->getValueAsString().rfind(L"Are you sure you want to update the snapshot in: ", 0), 0u);
    question->setValue(std::wstring());
    zelk::Attribute* state = host.getAttribute("Status\\Categories\\Desk\\Parameters\\Preview Mode\\Attributes\\State");
    zelk::Attribute* prevent =
        host.getAttribute("Status\\Categories\\Desk\\Parameters\\Preview Mode\\Attributes\\Prevent Update");
    ASSERT_NE(state, nullptr);
    ASSERT_NE(prevent, nullptr);
    const std::wstring before = state->getValueAsString();
    prevent->setValue(std::int32_t{1});
    state->setValue(std::wstring(L"Leaving"));
    EXPECT_EQ(prevent->getValueAsLong(), 0);
    state->setValue(before);
    messagelog::MessageLog* log = messagelog::findMessageLog(host.plugins());
    ASSERT_NE(log, nullptr);
    const auto told = toldBesidesTheEmptyShow(*log, L"StaticAutomation");
    EXPECT_TRUE(told.empty()) << plat::toUtf8(told.front());
  }

 private:
  zelktest::StartedModel model_;
};

using Check = zelktest::ModelCheckOf<StaticAutomationOnEveryModel>;
const zelktest::ModelChecks<StaticAutomationOnEveryModel> kStaticAutomationChecks{
    "StaticAutomation",
    {Check{"ThePluginStartsAfterItsDependenciesAndWritesTheFirstConfiguration",
           &StaticAutomationOnEveryModel::thePluginStartsAfterItsDependenciesAndWritesTheFirstConfiguration},
     Check{"TheLevelFoldersAndTheProductFileNameAreRead",
           &StaticAutomationOnEveryModel::theLevelFoldersAndTheProductFileNameAreRead},
     Check{"TheDefaultValuesNameEntriesOfTheClipboard",
           &StaticAutomationOnEveryModel::theDefaultValuesNameEntriesOfTheClipboard},
     Check{"TheCueGpioPageFindsWhatItUses", &StaticAutomationOnEveryModel::theCueGpioPageFindsWhatItUses},
     Check{"TheCueListControlRunsWithItsKeys", &StaticAutomationOnEveryModel::theCueListControlRunsWithItsKeys},
     Check{"TheCueListPageAndItsPartsRun", &StaticAutomationOnEveryModel::theCueListPageAndItsPartsRun}}};

}  // namespace staticautomation_models
