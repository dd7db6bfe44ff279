#pragma once

// The ZAZO and DESK pages, the status and cue list overviews (both layouts),
// the version page and the thumbnail under random values, as the effects
// controls' harness drives its own (FxControlsHarness.h): the input's first
// byte picks one of the eight libraries, the rest are values of any id, type
// and length, then the control is initialised and painted. And the status
// overview's message line over hostile message lists: the count of unread
// messages from the first byte, the rest cut into entries at each zero
// byte, each byte a character, in both layouts. Nothing may read outside a list. Shared by
// the fuzzers and their replay test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FxControlsHarness.h"
#include "zelk/StatusOverviews.h"
#include "zelktest/control_kit.h"

namespace overviewscreensfuzz {

inline const std::vector<std::string>& libraries() {
  static const std::vector<std::string> names = {"ZelkZAZOStatusScreenControl",
                                                 "ZelkDeskStatusScreenControl",
                                                 "ZelkSystemStatusOverviewControl",
                                                 "ZelkSystemStatusOverviewControlKex000",
                                                 "ZelkCueListOverviewControl",
                                                 "ZelkCueListOverviewControlKex000",
                                                 "ZelkVersionControl",
                                                 "ZelkThumbnailControl"};
  return names;
}

inline zelktest::RecordingControlsLibrary& recordingLibrary() {
  static zelktest::RecordingControlsLibrary* library = [] {
    auto* made = new zelktest::RecordingControlsLibrary;
    for (const wchar_t* list :
         {L"SCREEN MENU Function Background", L"MENU SYSTEM DESK Screen Category Button OFF",
          L"MENU SYSTEM DESK Screen Category Button ON", L"MENU SYSTEM ZAZO Screen Info Panel",
          L"MENU SYSTEM DESK Screen Square Button OFF", L"MENU SYSTEM DESK Screen Info Panel",
          L"MENU SYSTEM DESK Screen Info Panel Connected", L"MENU SYSTEM DESK Screen Info Panel Not Connected",
          L"MENU SYSTEM DESK Screen Info Panel Reduced Width",
          L"MENU SYSTEM DESK Screen Info Panel Connected Reduced Width",
          L"MENU SYSTEM DESK Screen Info Panel Not Connected Reduced Width", L"Logo Di6", L"Analog Clock"})
      made->addList(list, 40, 30, 1);
    for (const wchar_t* colour :
         {L"White", L"Black", L"Red", L"Green", L"Orange", L"GREY Bright", L"Grey 59", L"Grey 90", L"Grey 170",
          L"MENU Background", L"ZAZO Meter Green", L"ZAZO Meter Green off", L"ZAZO Meter Blue", L"ZAZO Meter Blue off",
          L"ZAZO Meter Yellow", L"ZAZO Meter Yellow off", L"ZAZO Meter Cyan", L"ZAZO Meter Cyan off"})
      made->addColour(colour, plat::draw::rgb(120, 90, 200));
    for (const wchar_t* font :
         {L"Main Menu", L"System Desk Bay Text", L"System Desk Bay Text Bold", L"System Status Icon Text",
          L"System Status Message Text", L"CueListControl", L"CueListControl Selected", L"Release State Notice",
          L"Copyright", L"Version", L"Analog Clock Date Time"})
      made->addFont(font, plat::draw::Font(L"Arial", -11, 400));
    return made;
  }();
  return *library;
}

// Feeds and paints one input; the number of values the control took.
inline int drive(const std::uint8_t* data, std::size_t size) {
  return fxcontrolsfuzz::drivePicked(data, size, libraries(), recordingLibrary());
}

// The message list of the input: after the first byte (the unread count)
// entries cut at zero bytes, each byte one character.
inline std::vector<std::wstring> messagesOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::wstring> entries(1);
  for (std::size_t k = 1; k < size; ++k) {
    if (data[k] == 0) {
      entries.emplace_back();
    } else {
      entries.back().push_back(wchar_t(data[k]));
    }
  }
  return entries;
}

// Paints both overviews' message line over the list; the text the line reads.
inline std::wstring driveMessages(const std::vector<std::wstring>& messages, std::int32_t unread) {
  for (const char* name : {"ZelkSystemStatusOverviewControl", "ZelkSystemStatusOverviewControlKex000"}) {
    zelktest::ControlUnderTest overview(name, recordingLibrary());
    overview.set(10, unread);
    overview.set(11, messages);
    overview.initialize(200, 45);
    overview.paint();
  }
  return zelk::UnreadMessageText(messages);
}

inline std::wstring driveMessageBytes(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  return driveMessages(messagesOf(data, size), std::int32_t(data[0] % 4));
}

}  // namespace overviewscreensfuzz
