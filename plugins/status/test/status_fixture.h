/*
 * Gives each test its own host and scratch folder, and checks that both plug-in libraries are
 * loaded before the test body runs. A test first sets the product and writes or selects a
 * configuration, then calls startStatus(), and only after a successful start uses root() and
 * attribute(), which reach the tree through the running plug-in.
 */
#pragma once

// The Xml and Status modules started on a program folder of the test's own,
// whose system\status\Status.xml the test writes, or on the shipped tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/library.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_module.h"
#include "zelktest/recording_output.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"

class StatusFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xmlModule().isLoaded()) << plat::toUtf8(plat::Library::lastError());
    ASSERT_TRUE(statusModule().isLoaded()) << plat::toUtf8(plat::Library::lastError());
    std::filesystem::create_directories(folder_ / "system" / "status");
    host.mainDirectory = plat::fromUtf8(folder_.string());
  }
  void TearDown() override { host.releaseAll(); }

  static zelktest::PluginModule& xmlModule() { return zelktest::moduleAt(zelktest::declared("ZELK_XML_PLUGIN")); }
  static zelktest::PluginModule& statusModule() { return zelktest::moduleAt(zelktest::declared("ZELK_STATUS_PLUGIN")); }

  void writeConfiguration(const std::string& categories) {
    std::ofstream(folder_ / "system" / "status" / "Status.xml")
        << "<Status><Categories>" << categories << "</Categories></Status>";
  }
  void useShippedConfiguration() { host.mainDirectory = plat::fromUtf8(std::getenv("ZELK_OUT_DIR")); }

  // Starts Xml, then Status; whether Status started.
  bool startStatus() {
    // Status reads its configuration with the Xml plug-in, so Xml must be running first.
    EXPECT_TRUE(host.start(xmlModule().plugin()));
    zelk::Plugin* plugin = statusModule().plugin();
    if (!host.start(plugin)) {
      // After a failed start the plug-in is not among those the host releases, so it is released
      // here.
      plugin->release();
      return false;
    }
    return true;
  }
  status::Status& root() { return dynamic_cast<status::ZelkStatus&>(*host.getPlugin(L"Status")).status(); }
  zelk::Attribute& attribute(const std::string& category, const std::string& parameter, const std::string& name) {
    return root().categories().find(category).parameters().find(parameter).getAttributes().find(name);
  }

  zelktest::TestHost host;
  zelktest::ScratchFolder scratch_{"zelkstatus"};
  // A reference into scratch_, so it must stay declared after it: members are initialised in the
  // order of declaration.
  const std::filesystem::path& folder_ = scratch_.path();
};
