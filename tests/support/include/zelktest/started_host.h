#pragma once

// The real host object started on a program folder through the host's test
// door (link ZelkHostTestDoor), its start and stop log kept by the kit
// (zelktest/host_log.h): quiet unless the test fails.

#include <filesystem>
#include <memory>
#include <string>

#include "zelkhost/InProcessHost.h"
#include "zelktest/host_log.h"

namespace zelktest {

// Every plug-in of <programFolder>\bin_release loaded, registered and
// started for the product; application data below appDataFolder.
inline std::unique_ptr<zelkhost::InProcessHost> startedHost(const std::wstring& programFolder,
                                                            const std::wstring& product,
                                                            const std::filesystem::path& appDataFolder) {
  return std::make_unique<zelkhost::InProcessHost>(programFolder, product, appDataFolder, testHostLog());
}

}  // namespace zelktest
