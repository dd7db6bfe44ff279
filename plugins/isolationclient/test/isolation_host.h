#pragma once

// The start the isolation client's tests share: the test's isolation.xml
// (and status rows, where it needs any) in a scratch program folder, the
// test's plug-ins started on it, and "Isolation" built again once the test
// has filled the mixer and the desk it reads.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "isolation/Isolation.h"
#include "platform/text.h"
#include "zelk/Plugin.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace isolationclient_test {

inline void startOn(zelktest::TestHost& host, zelk::Plugin& xml, const zelktest::ScratchFolder& folder,
                    const std::string& configuration, const std::vector<zelktest::StatusRow>& status = {}) {
  host.mainDirectory = plat::widenBytes(folder.text());
  host.add(xml);
  std::filesystem::create_directories(folder.path() / "system" / "isolation");
  std::ofstream(folder.path() / "system" / "isolation" / "isolation.xml") << configuration;
  if (!status.empty()) zelktest::writeStatusTable(folder.path(), status);
  host.startTestPlugins();
}

// "Isolation" stopped and started again over what the test filled; its root.
inline isolation::Isolation* restartIsolation(zelktest::TestHost& host) {
  zelk::Plugin* plugin = host.getPlugin(isolation::ZelkIsolation::pluginName);
  plugin->stop();
  if (!plugin->start(host)) return nullptr;
  return isolation::findIsolation(host);
}

}  // namespace isolationclient_test
