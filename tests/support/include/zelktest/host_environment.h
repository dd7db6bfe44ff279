#pragma once

// The older way to the real host object (link ZelkTestSupportHost), which
// reaches into the host's room. Left only for the TCP core driver's namespace
// test until it moves to zelktest/started_host.h (the host's test door);
// write no new use of it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "host_object.h"
#include "platform/text.h"

namespace zelktest {

// A host object on the program folder with every plug-in of its bin_release
// loaded, registered and started, for the product word.
inline std::unique_ptr<host::Plugins> startedHost(const std::wstring& programFolder, const std::wstring& product,
                                                  std::uint32_t mainThreadId,
                                                  const std::filesystem::path& appDataFolder) {
  auto host = std::make_unique<host::Plugins>(host::fileEnvironment(plat::fromUtf8(appDataFolder.string())),
                                              [](std::int32_t) {});
  host->initialise(programFolder, mainThreadId, product, 2);
  host->loadLibraries(programFolder + L"\\bin_release", L"*.so");
  host->registerPlugins();
  host->startAll();
  return host;
}

}  // namespace zelktest
