#pragma once

// The real host object over a test program folder (link ZelkTestSupportHost):
// files read and written through platform/fs, a PC rather than a console, and
// an application-data folder of the test's own.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host_object.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace zelktest {

inline host::HostEnvironment hostEnvironment(const std::filesystem::path& appDataFolder) {
  return host::fileEnvironment(plat::fromUtf8(appDataFolder.string()));
}

// A host object on the program folder with every plug-in of its bin_release
// loaded, registered and started, for the product word.
inline std::unique_ptr<host::Plugins> startedHost(const std::wstring& programFolder, const std::wstring& product,
                                                  std::uint32_t mainThreadId,
                                                  const std::filesystem::path& appDataFolder) {
  auto host = std::make_unique<host::Plugins>(hostEnvironment(appDataFolder), [](std::int32_t) {});
  host->initialise(programFolder, mainThreadId, product, 2);
  host->loadLibraries(programFolder + L"\\bin_release", L"*.so");
  host->registerPlugins();
  host->startAll();
  return host;
}

}  // namespace zelktest
