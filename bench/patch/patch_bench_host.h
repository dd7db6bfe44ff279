#pragma once

// What the plug-in benchmarks of the patching share: the built program
// folder (ZELK_OUT_DIR), the modules the plug-in needs started and a scratch
// folder per run for the host's application data.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "zelk_test_env.h"

namespace patchbench {

inline std::string outFolder() { return zelktest::declared("ZELK_OUT_DIR"); }

inline const std::vector<std::wstring> kNeeds = {
    L"ZelkXml.so",   L"ZelkStatus.so",      L"ZelkEvents.so", L"ZelkMessageLog.so",  L"ZelkTables.so",
    L"ZelkMixer.so", L"ZelkVirtualDesk.so", L"ZelkCore.so",   L"ZelkTreeFactory.so", L"ZelkIO.so"};

inline std::filesystem::path scratch(const std::string& prefix, const char* what) {
  return std::filesystem::temp_directory_path() / (prefix + what + "-" + std::to_string(getpid()));
}

}  // namespace patchbench
