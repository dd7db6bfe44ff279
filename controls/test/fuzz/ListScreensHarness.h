#pragma once

// The list screens (cue list, GPIO, clipboard library, shows; messages, the
// MIDI events list and page, the snapshot scope panel, the bus selection
// grids, the channel scope page and fields) and their entry reader under
// random values, as the effects controls' harness drives its own
// (FxControlsHarness.h): the input's first byte picks one of the thirteen
// libraries, or the reader of "%"-separated
// entries (the choice after the fourth: 4, 14, ...); for a library the rest
// are values of any id, type and length (entries from a stick, a show or
// the message log, per-cue, per-port and per-event lists of unequal lengths,
// product names), then the control is
// initialised and painted over a recording controls library holding the
// lists, colours and fonts the pages ask for; for the reader the rest is an
// entry whose keys are read. Nothing may read outside a value or an entry
// (the sanitizers tell). Shared by the fuzzer and its replay test.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FxControlsHarness.h"
#include "zelk/TableBase.h"
#include "zelktest/control_kit.h"

namespace listscreensfuzz {

inline const std::vector<std::string>& libraries() {
  static const std::vector<std::string> names = {"ZelkCueListScreenControl",
                                                 "ZelkGPIOScreenControl",
                                                 "ZelkClipboardLibraryScreenControl",
                                                 "ZelkShowOverviewControl",
                                                 "ZelkMessagesScreenControl",
                                                 "ZelkMIDIEventsListControl",
                                                 "ZelkMIDIDeviceConfigControl",
                                                 "ZelkSnapshotScopeScreenControl",
                                                 "ZelkChannelSelectionScreenControl",
                                                 "ZelkChannelScopeConfigScreenControl",
                                                 "ZelkChannelScopeConfigControl",
                                                 "ZelkChannelScopeConfigControlKe1",
                                                 "ZelkChannelScopeConfigScreenControlKe1"};
  return names;
}

inline zelktest::RecordingControlsLibrary& recordingLibrary() {
  static zelktest::RecordingControlsLibrary* library = [] {
    auto* made = new zelktest::RecordingControlsLibrary;
    for (const wchar_t* icon :
         {L"Gpio In", L"Gpio Out", L"Snapshot", L"UA Recall Snapshot", L"Xfade", L"Notes", L"MIDI In", L"MIDI Out"})
      for (const wchar_t* word : {L" On Sequence", L" Off Sequence"})
        made->addList(std::wstring(icon) + word, 16, 14, 7);
    for (const wchar_t* list : {L"SCREEN CUE LIST Function Large Blue Button Deselect",
                                L"SCREEN CUE LIST Function Large Black Button Deselect",
                                L"SCREEN CUE LIST Function Small Black Button Deselect",
                                L"SCREEN CUE LIST Function Small Grey Button Select",
                                L"SCREEN CUE LIST Scroll Up",
                                L"SCREEN CUE LIST Scroll Down",
                                L"SCREEN CUE LIST Scroll Bar BG",
                                L"SCREEN CUE LIST List Table BG",
                                L"SCREEN CUE LIST Table Row Select",
                                L"SCREEN MENU Function Background",
                                L"SCREEN MENU GPIO Scroll Up",
                                L"SCREEN MENU GPIO Scroll Down",
                                L"SCREEN MENU GPIO Scroll Bar",
                                L"SCREEN MENU GPIO List Table BG",
                                L"SCREEN MENU GPIO Table Blue Row Select",
                                L"SCREEN MENU GPIO Table Red Row Select",
                                L"MENU SYSTEM DESK Screen Category Button OFF",
                                L"MENU SYSTEM DESK Screen Category Button ON",
                                L"Screen Textured Background 800_300",
                                L"SCREEN MENU SHOW Scroll Up",
                                L"SCREEN MENU SHOW Scroll Down",
                                L"SCREEN MENU SHOW Scroll Bar",
                                L"SCREEN CPL ScrollBar BG",
                                L"SCREEN CPL List Table BG",
                                L"SCREEN CPL Ext List Table BG",
                                L"SCREEN MENU SHOW List Table BG",
                                L"SCREEN MENU SHOW Ext List Table BG",
                                L"SCREEN MENU SHOW Table Row Select",
                                L"SCREEN MENU SHOW Ext Table Row Select",
                                L"SCREEN CPL Green Button OFF",
                                L"SCREEN CPL Red Button OFF",
                                L"SCREEN CPL Black Button OFF",
                                L"SCREEN MENU SHOW Black Button",
                                L"SCREEN MENU SHOW Red Button",
                                L"SCREEN MENU SHOW Light Grey Button OFF",
                                L"SCREEN MENU SHOW Light Grey Button ON",
                                L"SCREEN MENU SHOW Light Grey Long Button",
                                L"SCREEN MENU SHOW Left Arrow Button",
                                L"SCREEN MENU SHOW Right Arrow Button",
                                L"ScrollBar Scroll Up",
                                L"ScrollBar Scroll Down",
                                L"SCREEN MENU MSG_LOG Scroll Bar",
                                L"SCREEN MENU MIDI ScrollBar",
                                L"SCREEN MENU MIDI ScrollBar Up",
                                L"SCREEN MENU MIDI ScrollBar Down",
                                L"SCREEN MENU MIDI Table Frame",
                                L"SCREEN MENU MIDI Table Row Selected",
                                L"SCREEN MENU MIDI Radio Button OFF",
                                L"SCREEN MENU MIDI Radio Button ON",
                                L"SCREEN CUE LIST Hide Button Deselect",
                                L"SCREEN CUE LIST Hide Button Select",
                                L"SCREEN KEYB Setup Title Bar",
                                L"SCREEN KEYB Setup Exit Button",
                                L"SCREEN OSC Setup None Button",
                                L"SCREEN OSC Setup Bus Deselect",
                                L"SCREEN OSC Setup AUX Select",
                                L"SCREEN OSC Setup MST Select",
                                L"SCREEN OSC Setup Bus Select Left",
                                L"SCREEN OSC Setup Matrix Select Right",
                                L"SnapshotScope Input IN12",
                                L"SnapshotScope FX8",
                                L"BUS Font 32",
                                L"BUS Base Line",
                                L"SCREEN CHANNEL SCOPE Setup 3 Layers BG",
                                L"SCREEN CHANNEL SCOPE Setup Grey Button ON",
                                L"SCREEN CHANNEL SCOPE Setup Grey Button OFF",
                                L"SCREEN CHANNEL SCOPE Setup Wide Grey Button ON",
                                L"SCREEN CHANNEL SCOPE Setup Label Green Button ON",
                                L"SCREEN CHANNEL SCOPE Setup Blue Button OFF",
                                L"SCREEN CHANNEL SCOPE VCA Scope DeSel",
                                L"SCREEN CUE LIST TCX CHAN SCOPE Background",
                                L"SCREEN CUE LIST CHAN SCOPE BG",
                                L"TCX Minus Button",
                                L"TCX Cross Button",
                                L"Button Grey"})
      made->addList(list, 40, 30, 1);
    // The scope panel's cells and indicator.
    made->addList(L"SnapshotScope AUX", 4, 24, 2);
    made->addList(L"SnapshotScope DEQ", 17, 9, 2);
    made->addList(L"Iso Trim Copy", 12, 12, 9);
    for (const wchar_t* key : {L"Button ChannelScope", L"Button ChannelScope HPaired", L"Button ChannelScope VPaired",
                               L"Button ChannelScope VCA1", L"Button ChannelScope VCA2"})
      made->addList(key, 50, 50, 2);
    for (const wchar_t* colour :
         {L"White", L"Black", L"Green", L"Grey 170", L"Cue List Selection Bright", L"Cue List Selection Dark",
          L"Yellow", L"Red", L"Cue List Lumnet Inactive", L"Field Bright", L"Grey 45", L"Grey 70", L"Grey 90",
          L"AUX Indication", L"GRP Indication", L"MTX Indication", L"GREY Bright", L"GREY Indication"})
      made->addColour(colour, plat::draw::rgb(120, 90, 200));
    for (const wchar_t* font : {L"Textcontrol Text smaller",
                                L"CueList - Lumnet Number",
                                L"Field Description",
                                L"Field Sub Description",
                                L"FX Type Button",
                                L"System Messages Header",
                                L"System Messages",
                                L"ShowList Names",
                                L"ShowList Names Italic",
                                L"ShowList Names Size 12",
                                L"ShowList Times",
                                L"Screen Button Label",
                                L"Screen Button Label Size 10",
                                L"Main Menu",
                                L"MIDI EventsList",
                                L"MIDI EventsList big",
                                L"MIDI Devices List",
                                L"System Desk Bay Text Bold",
                                L"Menu Bold",
                                L"Patch Name",
                                L"Function Key"})
      made->addFont(font, plat::draw::Font(L"Arial", -11, 400));
    return made;
  }();
  return *library;
}

// Reads the keys of an entry: each text a view inside the entry, none of
// the separator.
inline int readEntry(fxcontrolsfuzz::Reader& in) {
  const std::wstring entry = in.text();
  int found = 0;
  for (const wchar_t* key : {L"nam", L"tim", L"cat", L"typ", L"msg"}) {
    const std::wstring_view field = zelk::KeyedField(entry, key);
    if (field.empty()) continue;
    if (field.data() < entry.data() || field.data() + field.size() > entry.data() + entry.size() ||
        field.find(L'%') != std::wstring_view::npos)
      std::abort();
    ++found;
  }
  return found;
}

// The choice of the entry reader, after the first four libraries (where the
// seeds have it).
constexpr std::size_t kEntryChoice = 4;

// Feeds and paints one input; the number of values the control took (or of
// keys the entry held).
inline int drive(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fxcontrolsfuzz::Reader in(data, size);
  const std::size_t choice = in.byte() % (libraries().size() + 1);
  if (choice == kEntryChoice) return readEntry(in);
  return fxcontrolsfuzz::driveLibrary(in, libraries()[choice < kEntryChoice ? choice : choice - 1], recordingLibrary());
}

}  // namespace listscreensfuzz
