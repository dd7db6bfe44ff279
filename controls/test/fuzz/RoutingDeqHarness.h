#pragma once

// The routing pages and the dynamic-EQ fields under random values, as the
// effects controls' harness drives its own (FxControlsHarness.h): the
// input's first byte picks one of the eleven libraries, the rest are values
// of any id, type and length, then the control is initialised and painted
// over a recording controls library holding the lists, colours and fonts
// they ask for. Nothing may read outside a value or a table (the sanitizers
// tell). Shared by the fuzzer and its replay test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FxControlsHarness.h"
#include "zelktest/control_kit.h"

namespace routingdeqfuzz {

inline const std::vector<std::string>& libraries() {
  static const std::vector<std::string> names = {"ZelkInsertScreenControl",       "ZelkPatchScreenControl",
                                                 "ZelkTielinesScreenControl",     "ZelkMonitoringScreenControl",
                                                 "ZelkPelmar901LevelControl",     "ZelkPelmar901CompExpControl",
                                                 "ZelkPelmar901FrequencyControl", "ZelkPelmar901BwOctControl",
                                                 "ZelkPelmar901QControl",         "ZelkBwOctControl",
                                                 "ZelkPelmar901OverviewControl"};
  return names;
}

inline zelktest::RecordingControlsLibrary& recordingLibrary() {
  static zelktest::RecordingControlsLibrary* library = [] {
    auto* made = new zelktest::RecordingControlsLibrary;
    for (const wchar_t* list : {L"SCREEN INSERT PAGE Button ON",
                                L"SCREEN INSERT SELECT LINKED Button ON",
                                L"SCREEN INSERT FX SELECT Button OFF",
                                L"SCREEN INSERT SETUP LINK Button ON",
                                L"SCREEN INSERT LABEL STEREO Button OFF",
                                L"SCREEN INSERT SEND Button OFF",
                                L"SCREEN TIE_LINES IN Button OFF",
                                L"Tielines IsolateAll Select",
                                L"SCREEN PATCHING Input Button ON",
                                L"SCREEN PATCHING Red Button OFF",
                                L"SCREEN PATCHING MENU Button ON",
                                L"TCX FX Button CLOSE",
                                L"SCREEN Monitor Setup Background",
                                L"SCREEN Monitor Setup Label Select",
                                L"SCREEN MENU Function Background",
                                L"TCX DEQ Background Light",
                                L"TCX DEQ Background Blank",
                                L"DEQ Threshold",
                                L"DEQ COMP/EXP",
                                L"EQ Q",
                                L"EQ Frequency",
                                L"EQ Locut Shelf",
                                L"DEQ BELOW ON",
                                L"Pelmar Logo ON",
                                L"Pelmar Rel Meter",
                                L"Pelmar CompExp Meter",
                                L"Pelmar Touchfield Meter",
                                L"EQ EYE",
                                L"Iso Trim Copy"})
      made->addList(list, 30, 20, 7);
    for (const wchar_t* colour : {L"DEQ Bright", L"DEQ Dark", L"DEQ Indication", L"White", L"Black", L"Border Active",
                                  L"DYN Indication", L"Copy Paste Yellow", L"Patch In Indication", L"FX Indication"})
      made->addColour(colour, plat::draw::rgb(120, 90, 200));
    for (const wchar_t* font :
         {L"Field Description", L"Field Sub Description", L"Value", L"Value Unit", L"Function Key", L"Function Group",
          L"Menu", L"Menu Bold", L"Menu Small", L"Patch Name", L"Patch Number", L"Dynamics Control"})
      made->addFont(font, plat::draw::Font(L"Arial", -11, 400));
    return made;
  }();
  return *library;
}

// Feeds and paints one input; the number of values the control took.
inline int drive(const std::uint8_t* data, std::size_t size) {
  return fxcontrolsfuzz::drivePicked(data, size, libraries(), recordingLibrary());
}

}  // namespace routingdeqfuzz
