#pragma once

// The dialogs, the power-off page, the menu tabs and the System menu's status
// pages under random values, as the effects controls' harness drives its own
// (FxControlsHarness.h): the input's first byte picks one of the ten
// libraries, the rest are values of any id, type and length (lists and
// texts of any length), then the control is initialised and painted. And
// the card slots of the local I/O and stage-box pages: a random number of
// slots (up to 1,000) and a widths list of any length and any signs laid out
// and painted, the layout held to its rules (every slot in one card, no card
// past the row, the row inside its span). Nothing may read outside a list;
// the layout always ends. Shared by the fuzzers and their replay test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FxControlsHarness.h"
#include "zelk/CardSlots.h"
#include "zelktest/control_kit.h"

namespace statuspagesfuzz {

inline const std::vector<std::string>& libraries() {
  static const std::vector<std::string> names = {"ZelkConfirmationScreenControl",
                                                 "ZelkConfirmationCancelScreenControl",
                                                 "ZelkProgressBarScreenControl",
                                                 "ZelkPowerOffScreenControl",
                                                 "ZelkMenuScreenControl",
                                                 "ZelkNetworkStatusScreenControl",
                                                 "ZelkNetworkAddressStatusScreenControl",
                                                 "ZelkMirroringStatusScreenControl",
                                                 "ZelkLocalIOStatusScreenControl",
                                                 "ZelkStageboxStatusScreenControl"};
  return names;
}

inline zelktest::RecordingControlsLibrary& recordingLibrary() {
  static zelktest::RecordingControlsLibrary* library = [] {
    auto* made = new zelktest::RecordingControlsLibrary;
    for (const wchar_t* list :
         {L"Screen Textured Background 800_300", L"MENU SYSTEM DESK Screen Category Button OFF",
          L"MENU SYSTEM DESK Screen Category Button ON", L"SCREEN File Operation In Progress BG",
          L"SCREEN PWR_OFF Long Red Button", L"SCREEN PWR_OFF Long Orange Button", L"SCREEN PWR_OFF Mute Button BG",
          L"SCREEN PWR_OFF Mute Button ON", L"SCREEN MENU TAB Background", L"SCREEN MENU Main Button OFF",
          L"SCREEN MENU Main Button ON", L"SCREEN MENU CLOSE Button", L"SCREEN MENU Function Background",
          L"MENU SYSTEM LOCAL_IO Panel", L"MENU SYSTEM LOCAL_IO Double Panel",
          L"MENU SYSTEM DESK Screen DSP Info Panel", L"MENU SYSTEM STAGEBOX Panel",
          L"MENU SYSTEM STAGEBOX Double Panel", L"MENU SYSTEM DESK Screen Square Button ON"})
      made->addList(list, 40, 30, 1);
    for (const wchar_t* colour : {L"White", L"Black", L"Red", L"Green", L"Yellow", L"Grey 90", L"Patch In",
                                  L"Patch Out", L"System - LocalIO - Card", L"System - Stagebox - Card"})
      made->addColour(colour, plat::draw::rgb(120, 90, 200));
    for (const wchar_t* font :
         {L"Confirmation Screen Title", L"Confirmation Screen Message", L"Confirmation Screen Button Label",
          L"Main Menu", L"Menu Bold", L"System Lumnet Status Text", L"System Q47 Status Text",
          L"System LocalIO Card Text Bold", L"System LocalIO Type Text", L"System Stagebox Type Text",
          L"System Stagebox Card Text Bold"})
      made->addFont(font, plat::draw::Font(L"Arial", -11, 400));
    return made;
  }();
  return *library;
}

// Feeds and paints one input; the number of values the control took.
inline int drive(const std::uint8_t* data, std::size_t size) {
  return fxcontrolsfuzz::drivePicked(data, size, libraries(), recordingLibrary());
}

// False when a layout breaks its rules.
inline bool layoutHolds(const zelk::SlotRow& row, int span, const std::vector<std::int32_t>& widths,
                        std::size_t forced) {
  if (row.count != 0 && (row.width < 1 || row.right(row.count - 1) > row.origin + span)) return false;
  std::size_t next = 0;
  for (const zelk::CardSpan& card : zelk::LayoutCards(row, widths, forced)) {
    if (card.first != next || card.slots < 1 || card.first + card.slots > row.count) return false;
    next = card.first + card.slots;
  }
  return next == row.count;
}

// A number of slots (two bytes, up to 1,000), then a widths list (two bytes
// of length, up to 1,000 entries of four bytes, any sign), the first byte
// after it choosing the product; laid out in both pages' rows and painted on
// both pages with types and states of that many slots and the flag lists
// a third as long. True when every layout held its rules.
inline bool driveSlots(const std::uint8_t* data, std::size_t size) {
  fxcontrolsfuzz::Reader in(data, size);
  const std::size_t slots = in.number<std::uint16_t>() % 1001;
  std::vector<std::int32_t> widths(in.number<std::uint16_t>() % 1001);
  for (std::int32_t& width : widths)
    width = in.number<std::int32_t>();
  bool holds = true;
  for (const auto& [span, origin] : {std::pair{600, 2}, std::pair{500, 102}})
    for (std::size_t forced : {std::size_t(-1), std::size_t(8)})
      holds = layoutHolds(zelk::SlotRow(slots, span, origin), span, widths, forced) && holds;
  static const wchar_t* const kProducts[] = {L"Di6", L"Ke1", L"Ke3k", L"Ke1k"};
  const std::wstring product = kProducts[in.byte() % 4];
  const std::vector<std::wstring> types(slots, L"Mic In 8"), states(slots / 2, L"error");
  const std::vector<std::int32_t> flags(slots / 3, 1);
  for (const char* name : {"ZelkLocalIOStatusScreenControl", "ZelkStageboxStatusScreenControl"}) {
    zelktest::ControlUnderTest page(name, recordingLibrary());
    page.set(1, types);
    page.set(2, states);
    page.set(3, flags);
    page.set(4, std::vector<std::int32_t>(flags.begin(), flags.begin() + long(flags.size() / 2)));
    page.set(5, widths);
    page.set(16, types);
    page.set(std::string(name).find("LocalIO") != std::string::npos ? 19 : 23, product);
    page.initialize(800, 245);
    page.paint();
  }
  return holds;
}

}  // namespace statuspagesfuzz
