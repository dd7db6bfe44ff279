// The program folder the build produces, run by the host object the way
// StartZelk runs it: every plug-in library of bin_release over the shipped
// configuration tree, for each of the twelve models. Every plug-in must start,
// and the self-test run of all of them must pass, since a fault in the shipped
// configuration (a missing event, a status name, a table) shows here first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/text.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/started_host.h"

namespace {

const wchar_t* const kModels[] = {L"Ke1", L"Ke1k", L"Ta2", L"Ru2r", L"De2d", L"Ke3k",
                                  L"Zo4", L"Ze4v", L"Ke5k", L"Di6", L"Ta6r", L"Ke7k"};

std::wstring programFolder() { return plat::fromUtf8(std::getenv("ZELK_OUT_DIR")); }

// The names of the plug-ins the build declares (comma-separated by CMake).
std::vector<std::wstring> expectedPlugins() {
  std::vector<std::wstring> names;
  std::istringstream list(std::getenv("ZELK_EXPECTED_PLUGINS"));
  for (std::string name; std::getline(list, name, ',');) {
    names.push_back(plat::fromUtf8(name));
  }
  return names;
}

class ShippedSystem : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    host_ = zelktest::startedHost(programFolder(), GetParam(), scratch_.path() / "appdata");
  }
  void TearDown() override { host_->stop([] { zelktest::pumpMessages(); }); }

  zelktest::ScratchFolder scratch_{"shipped-system"};
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_P(ShippedSystem, EveryPluginStartsAndTheSelfTestRunPasses) {
  const auto listing = plat::fs::listDirectory(programFolder() + L"\\bin_release", L"Zelk*.so");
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
    EXPECT_EQ(host_->stateOf(name), zelkhost::PluginState::loaded) << plat::toUtf8(name);
  }

  const zelkhost::SelfTestRun run = host_->testAll();
  EXPECT_EQ(run.failed, 0) << plat::toUtf8(run.text);
  for (const wchar_t* tested : {L"Xml", L"Tables", L"MessageLog", L"Status"}) {
    const auto counts = run.counts.find(tested);
    EXPECT_TRUE(counts != run.counts.end() && counts->second.succeeded > 0) << plat::toUtf8(tested) << " ran no case";
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ShippedSystem, testing::ValuesIn(kModels),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                           return plat::toUtf8(info.param);
                         });

}  // namespace
