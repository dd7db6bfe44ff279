#pragma once

// What the plug-in benchmarks of the patching share: the modules the
// plug-in needs started.

#include <string>
#include <vector>

namespace patchbench {

inline const std::vector<std::wstring> kNeeds = {
    L"ZelkXml.so",   L"ZelkStatus.so",      L"ZelkEvents.so", L"ZelkMessageLog.so",  L"ZelkTables.so",
    L"ZelkMixer.so", L"ZelkVirtualDesk.so", L"ZelkCore.so",   L"ZelkTreeFactory.so", L"ZelkIO.so"};

}  // namespace patchbench
