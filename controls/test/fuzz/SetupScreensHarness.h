#pragma once

// The setup pages under random values, as the effects controls' harness
// drives its own (FxControlsHarness.h): the input's first byte picks one of
// the libraries, the rest are values of any id, type and length, then the
// control is initialised and painted over a recording controls library
// holding the lists, colours and fonts they ask for. Nothing may read
// outside a value or a table (the sanitizers tell). Shared by the fuzzer and
// its replay test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FxControlsHarness.h"
#include "zelktest/control_kit.h"

namespace setupscreensfuzz {

inline const std::vector<std::string>& libraries() {
  static const std::vector<std::string> names = {"ZelkKeyboardControl",
                                                 "ZelkChooseBrightnessControl",
                                                 "ZelkFunctionKeySetupScreenControl",
                                                 "ZelkTalkbackOscScreenControl",
                                                 "ZelkChannelLinkScreenControl",
                                                 "ZelkSyncSetupScreenControl",
                                                 "ZelkStripAssignmentSourceSelectionControl",
                                                 "ZelkDazedazoStripAssignmentStripSelectionControl",
                                                 "ZelkRovudivadoStripAssignmentStripSelectionControl",
                                                 "ZelkRovudivadoEncoderAssignmentStripSelectionControl",
                                                 "ZelkVcaSetupScreenControl"};
  return names;
}

inline zelktest::RecordingControlsLibrary& recordingLibrary() {
  static zelktest::RecordingControlsLibrary* library = [] {
    auto* made = new zelktest::RecordingControlsLibrary;
    for (const wchar_t* list : {L"SCREEN KEYB Setup Title Bar",
                                L"SCREEN KEYB Setup Label Select",
                                L"SCREEN KEYB Setup Key SZ 50_50 Select",
                                L"SCREEN KEYB Setup Key SZ 400_50 Deselect",
                                L"SCREEN KEYB Setup Colour 3 Select",
                                L"SCREEN KEYB Setup Right Arrow Key Select",
                                L"SCREEN MENU Function Background",
                                L"SCREEN MAIN MENU Brightness Low Select",
                                L"SCREEN INSERT SETUP Button ON",
                                L"Screen Textured Background 800_300",
                                L"SCREEN MENU SHOW Table Row Select",
                                L"MENU SYSTEM DESK Screen Square Button ON",
                                L"SCREEN VCA Setup Button Select",
                                L"SCREEN PARING Setup Chan Select",
                                L"SCREEN PARING Setup Chan InUse",
                                L"SCREEN MENU SYNC Large Button ON",
                                L"SCREEN MENU SYNC Background Dante Slave Mode",
                                L"SCREEN Output Selection Label Select",
                                L"SCREEN Output Selection Label Deselect",
                                L"SCREEN Output Selection Category Button Select"})
      made->addList(list, 30, 20, 7);
    for (const wchar_t* colour : {L"White", L"Black", L"Grey 120", L"Grey 170", L"Red", L"Grey 70", L"Grey 90",
                                  L"Channel Link Background", L"GREY Highlight", L"AUX Indication", L"Blue"})
      made->addColour(colour, plat::draw::rgb(120, 90, 200));
    for (const wchar_t* font :
         {L"KeyboardControl", L"Patch Name", L"Brightness Setting Button", L"Main Menu", L"System Messages",
          L"Menu Bold", L"SourceSelectionControl", L"Emulation Button", L"Setup Page Standard", L"Field Description"})
      made->addFont(font, plat::draw::Font(L"Arial", -11, 400));
    return made;
  }();
  return *library;
}

// Feeds and paints one input; the number of values the control took.
inline int drive(const std::uint8_t* data, std::size_t size) {
  return fxcontrolsfuzz::drivePicked(data, size, libraries(), recordingLibrary());
}

}  // namespace setupscreensfuzz
