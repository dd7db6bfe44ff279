#pragma once

// The plug-ins a GUI benchmark's Ke7k host starts: "Gui" and those its
// screens and their bindings stand on, none that reaches a network.

#include <string>
#include <vector>

namespace guibench {

inline const std::vector<std::wstring> kGuiModules = {L"ZelkXml.so",         L"ZelkMessageLog.so",
                                                      L"ZelkEvents.so",      L"ZelkStatus.so",
                                                      L"ZelkTables.so",      L"ZelkMixer.so",
                                                      L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so",
                                                      L"ZelkTreeFactory.so", L"ZelkBusAssign.so",
                                                      L"ZelkRizeDuzuvu.so",  L"ZelkGraphicalUI.so",
                                                      L"ZelkGuiControls.so", L"ZelkScreenLogic.so",
                                                      L"ZelkStripLogic.so",  L"ZelkSystemInformation.so",
                                                      L"ZelkIsolation.so",   L"ZelkTactronixEmulation.so",
                                                      L"ZelkHashLookup.so",  L"ZelkCore.so",
                                                      L"ZelkNetwork.so",     L"ZelkGui.so"};

}  // namespace guibench
