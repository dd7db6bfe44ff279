// The program folder the build produces, run by the host object the way
// StartZelk runs it: every plug-in library of bin_release over the shipped
// configuration tree, for each of the twelve models (checks of the program
// models_test, zelktest/model_checks.h). Every plug-in must start, and the
// self-test run of all of them must pass, since a fault in the shipped
// configuration (a missing event, a status name, a table) shows here first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"

namespace shipped_system {

// The names of the plug-ins the build declares (comma-separated by CMake).
std::vector<std::wstring> expectedPlugins() {
  std::vector<std::wstring> names;
  std::istringstream list(std::getenv("ZELK_EXPECTED_PLUGINS"));
  for (std::string name; std::getline(list, name, ',');) {
    names.push_back(plat::fromUtf8(name));
  }
  return names;
}

std::ptrdiff_t startIndex(const std::vector<std::wstring>& started, const wchar_t* name) {
  const auto found = std::find(started.begin(), started.end(), name);
  return found == started.end() ? -1 : found - started.begin();
}

class ShippedSystemChecks {
 public:
  explicit ShippedSystemChecks(const zelktest::StartedModel& model) : model_(model), host_(&model.host()) {}

  void everyPluginStartsAndTheSelfTestRunPasses();
  void theSystemSettingsStartAfterTheirDependenciesAndFillTheStatusTree();

 private:
  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
};

void ShippedSystemChecks::everyPluginStartsAndTheSelfTestRunPasses() {
  const auto listing = plat::fs::listDirectory(zelktest::shippedProgramFolder() + L"\\bin_release", L"Zelk*.so");
  ASSERT_TRUE(listing.ok());
  ASSERT_FALSE(listing->empty());
  const std::vector<std::wstring> started = host_->loadedPlugins();
  const std::vector<std::wstring> expected = expectedPlugins();
  ASSERT_FALSE(expected.empty());
  // A plug-in made for other models only (the core driver of the other kind
  // of core link) registers but is not started.
  auto notForModel = [&](const std::wstring& name) { return host_->stateOf(name) == zelkhost::PluginState::notForProduct; };
  const auto skipped = static_cast<std::size_t>(std::count_if(expected.begin(), expected.end(), notForModel));
  EXPECT_EQ(started.size() + skipped, listing->size()) << "a library of bin_release did not register";
  for (const std::wstring& name : expected) {
    if (notForModel(name)) continue;
    EXPECT_NE(std::find(started.begin(), started.end(), name), started.end())
        << "the build declares the plug-in " << plat::toUtf8(name) << ", but it did not register";
  }
  for (const std::wstring& name : started) {
    // The demo audio player runs on a console only: on this PC it is "failed to load".
    const auto expectedState = name == L"AudioPlayer" ? zelkhost::PluginState::failed : zelkhost::PluginState::loaded;
    EXPECT_EQ(host_->stateOf(name), expectedState) << plat::toUtf8(name);
  }

  const zelkhost::SelfTestRun run = host_->testAll();
  EXPECT_EQ(run.failed, 0) << plat::toUtf8(run.text);
  for (const wchar_t* tested : {L"Xml", L"Tables", L"MessageLog", L"Status"}) {
    const auto counts = run.counts.find(tested);
    EXPECT_TRUE(counts != run.counts.end() && counts->second.succeeded > 0) << plat::toUtf8(tested) << " ran no case";
  }
}

// The system-settings plug-ins: in their order, with their first values, and
// the automation server's thread saying once that there is none.
void ShippedSystemChecks::theSystemSettingsStartAfterTheirDependenciesAndFillTheStatusTree() {
  const std::vector<std::wstring> started = host_->loadedPlugins();
  const auto after = [&](const wchar_t* later, std::initializer_list<const wchar_t*> earlier) {
    ASSERT_GE(startIndex(started, later), 0) << plat::toUtf8(later);
    for (const wchar_t* first : earlier) {
      EXPECT_LT(startIndex(started, first), startIndex(started, later))
          << plat::toUtf8(first) << " before " << plat::toUtf8(later);
    }
  };
  after(L"SystemInformation", {L"Events", L"Status"});
  after(L"Network", {L"SystemInformation"});
  after(L"Keyboard", {L"VirtualDesk", L"Status", L"Xml", L"RizeDuzuvu"});
  after(L"DateTime", {L"Status", L"Events", L"VirtualDesk", L"RizeDuzuvu"});
  after(L"BrightnessSettings", {L"Status"});
  after(L"ComServer", {L"MessageLog"});
  const std::wstring model = model_.model();
  const bool withAudio = model == L"Ke1k" || model == L"De2d" || model == L"Ke3k";
  EXPECT_EQ(startIndex(started, L"AudioPlayer") >= 0, withAudio);
  if (withAudio) after(L"AudioPlayer", {L"Status", L"Events", L"Files", L"SystemInformation"});

  auto status = [&](const std::string& rest) { return host_->getAttribute("Status\\Categories\\" + rest); };
  zelk::Attribute* name = status("System Information\\Parameters\\Product Information\\Attributes\\Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getValueAsString(), model);
  const auto version = host_->plugins().getSystemInformation().productVersion;
  EXPECT_EQ(
      status("System Information\\Parameters\\Version Information\\Attributes\\Product Version")->getValueAsString(),
      std::to_wstring(version[0]) + L"." + std::to_wstring(version[1]) + L"." + std::to_wstring(version[2]));
  zelk::Attribute* uptime = status("System Information\\Parameters\\Time\\Attributes\\Uptime");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return uptime->getValueAsLong() >= 1; }, std::chrono::seconds(5)));

  auto* log = dynamic_cast<messagelog::ZelkMessageLog*>(host_->getPlugin(L"MessageLog"));
  ASSERT_NE(log, nullptr);
  const auto warnings = [&] {
    const auto kept = log->messageLog().getLogmessages(messagelog::LogmessageFilter{L"ComServer", 8});
    return std::count_if(kept.begin(), kept.end(), [](const events::LogmessageData& message) {
      return message.text == L"ZelkComServerInterface not registered!";
    });
  };
  EXPECT_TRUE(zelktest::pumpUntil([&] { return warnings() >= 1; }, std::chrono::seconds(5)));
  zelktest::pumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(warnings(), 1);
}

// The settings' first values and the single warning come before the
// self-test run of every plug-in, which leaves its traces behind.
const zelktest::ModelChecks<ShippedSystemChecks> kShippedSystemChecks{
    "System",
    {
        {"TheSystemSettingsStartAfterTheirDependenciesAndFillTheStatusTree",
         &ShippedSystemChecks::theSystemSettingsStartAfterTheirDependenciesAndFillTheStatusTree},
        {"EveryPluginStartsAndTheSelfTestRunPasses",
         &ShippedSystemChecks::everyPluginStartsAndTheSelfTestRunPasses,
         {},
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace shipped_system
