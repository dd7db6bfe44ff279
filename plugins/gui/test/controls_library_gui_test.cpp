// The plug-in "Gui" in the host with every plug-in of the program folder on
// the shipped trees, with the built control libraries (the real controls
// library among them):
// - on the Ke5k, with the test control module under one shipped library
//   name, the label row's "ZelkLabelOverviewControl", told to draw with names
//   of the authored library: each label of the console windows shows the
//   authored palette's "Copy Paste Yellow" over its rectangle and its texts in
//   the authored "White" and the authored font "Field Description";
// - on the Di6, the control bay's "USER 1 input fader pages" key pressed (a
//   user bank without channels): the fader bay's per-strip controls without a
//   {NoChannel} variant of their own are rebuilt as "Empty{NoChannel}", which
//   the built blank library paints in the grey of "GREY Dark" (inactive), not
//   the blank of a control without a library.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "guiview/ControlLoader.h"
#include "messagelog/MessageLog.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "shown_controls.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/started_host.h"
#include "zelktest/test_controls.h"

namespace {

namespace draw = plat::draw;

const std::wstring kLibrary = L"ZelkLabelOverviewControl";
constexpr draw::Colour kYellow = draw::rgb(255, 221, 0);  // the palette's "Copy Paste Yellow"
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);

// The library a control type is drawn by (its "Type").
std::wstring libraryOf(zelk::Plugins& host, const std::wstring& type) {
  guicontrols::GuiControls* definitions = guicontrols::findGuiControls(host);
  for (std::size_t t = 0; definitions != nullptr && t < definitions->controlTypes().getCount(); ++t) {
    const zelk::GenericItem& item = definitions->controlTypes().getAt(t);
    if (plat::fromUtf8(item.getName()) == type) return item.getAttributes().find("Type").getValueAsString();
  }
  return {};
}

TEST(ControlsLibraryGui, TheKe5kLabelsDrawWithTheAuthoredPaletteAndFont) {
  setenv("ZELK_TEST_CONTROL_BACKGROUND", "Copy Paste Yellow", 1);
  setenv("ZELK_TEST_CONTROL_TEXT", "White", 1);
  setenv("ZELK_TEST_CONTROL_FONT", "Field Description", 1);
  zelktest::testControlLog().clear();
  zelktest::ProgramFolder program;
  program.linkBuiltProgram();
  program.installTestControls({kLibrary});
  std::unique_ptr<zelkhost::InProcessHost> host =
      zelktest::startedHost(program.mainDirectory(), L"Ke5k", program.appDataFolder());
  zelk::Plugins& plugins = host->plugins();
  ASSERT_NE(plugins.getPlugin(L"Gui"), nullptr) << "Gui did not start";
  graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(plugins);
  ASSERT_NE(screens, nullptr);

  // The labels of the console windows (not the previews, the emulation's).
  struct Label {
    std::size_t bay;
    draw::Rect rect;
    std::string name;
  };
  std::vector<Label> labels;
  for (const guitest::ShownControl& control : guitest::shownControls(plugins, *screens)) {
    if (!control.defined || libraryOf(plugins, control.type) != kLibrary) continue;
    if (control.area.find("Preview") != std::string::npos || control.area.find("Emulation") != std::string::npos)
      continue;
    const zelk::LongArray at = control.placed->getAttributes().find("PositionAndSize").getValueAsLongArray();
    if (at.size() >= 4)
      labels.push_back({control.bay, {at[0], at[1], at[0] + at[2], at[1] + at[3]}, control.describe(*screens)});
  }
  ASSERT_FALSE(labels.empty()) << "the Ke5k places no label on a console window";

  for (std::size_t b = 0; b < screens->bays().getCount(); ++b) {
    const zelk::Attribute& handles = screens->bays().getAt(b).getAttributes().find("Window Handles");
    ASSERT_TRUE(zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; }));
    const auto window = plat::Hwnd(std::uint32_t(handles.getValueAsLongArray()[0]));
    // Painting follows the posted controls on the GUI thread.
    std::optional<draw::Surface> picture;
    const auto yellowEverywhere = [&] {
      picture = plat::gui::snapshotOf(window);
      if (!picture) return false;
      for (const Label& label : labels)
        if (label.bay == b && picture->pixel(label.rect.right - 2, label.rect.bottom - 2) != kYellow) return false;
      return true;
    };
    zelktest::pumpUntil(yellowEverywhere, std::chrono::seconds(10));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->writePng(std::filesystem::current_path() /
                                  ("gui_controls_library_ke5k_bay" + std::to_string(b) + ".png")));
    for (const Label& label : labels) {
      if (label.bay != b) continue;
      SCOPED_TRACE(label.name);
      int yellow = 0, white = 0;
      for (int y = label.rect.top; y < label.rect.bottom; ++y)
        for (int x = label.rect.left; x < label.rect.right; ++x) {
          const draw::Colour c = picture->pixel(x, y);
          yellow += c == kYellow;
          white += c == kWhite;
        }
      EXPECT_GT(yellow, label.rect.width() * label.rect.height() / 2);
      EXPECT_GT(white, 0) << "no text in the authored white";
    }
  }
  // The labels' texts are in the authored font (Arial, 12 pixels, bold).
  const std::vector<zelktest::TestControlCall> calls = zelktest::testControlLog().calls();
  const auto fontCalls = std::count_if(calls.begin(), calls.end(), [](const zelktest::TestControlCall& call) {
    return call.text.rfind(L"font ", 0) == 0;
  });
  EXPECT_GT(fontCalls, 0);
  for (const zelktest::TestControlCall& call : calls) {
    if (call.text.rfind(L"font ", 0) == 0) {
      EXPECT_EQ(call.text, L"font Arial -12 700");
    }
  }
  // The controls library was created: neither of its lines is in the log.
  messagelog::MessageLog* log = messagelog::findMessageLog(plugins);
  ASSERT_NE(log, nullptr);
  for (const events::LogmessageData& m : log->getLogmessages({L"Gui", messagelog::kSysError}))
    EXPECT_EQ(m.text.find(L"ControlsLibrary"), std::wstring::npos) << plat::toUtf8(m.text);
  host->stop([] { zelktest::pumpMessages(); });
  unsetenv("ZELK_TEST_CONTROL_BACKGROUND");
  unsetenv("ZELK_TEST_CONTROL_TEXT");
  unsetenv("ZELK_TEST_CONTROL_FONT");
}

// The place-holders of a strip without channel on the Di6's fader bay.
TEST(ControlsLibraryGui, TheDi6UserBankWithoutChannelsShowsTheGreyPlaceHolders) {
  zelktest::ProgramFolder program;
  program.linkBuiltProgram();
  std::unique_ptr<zelkhost::InProcessHost> host =
      zelktest::startedHost(program.mainDirectory(), L"Di6", program.appDataFolder());
  zelk::Plugins& plugins = host->plugins();
  ASSERT_NE(plugins.getPlugin(L"Gui"), nullptr) << "Gui did not start";
  graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(plugins);
  guicontrols::GuiControls* definitions = guicontrols::findGuiControls(plugins);
  ASSERT_NE(screens, nullptr);
  ASSERT_NE(definitions, nullptr);
  const zelk::Attribute& handles = screens->bays().getAt(0).getAttributes().find("Window Handles");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; }));

  zelk::Attribute* key =
      plugins.getAttribute("PhysicalDesk\\Bays\\Rovudivado 1\\Buttons\\USER 1 input fader pages\\Attributes\\Value");
  const zelk::Attribute* bank =
      plugins.getAttribute("Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank\\Attributes\\Value");
  ASSERT_NE(key, nullptr);
  ASSERT_NE(bank, nullptr);
  key->setValue(std::int32_t{1});
  key->setValue(std::int32_t{0});
  ASSERT_TRUE(zelktest::pumpUntil([&] { return bank->getValueAsString() == L"Dazedazo USER 1"; }))
      << plat::toUtf8(bank->getValueAsString());

  // The first bay's per-strip controls of its console window whose own
  // {NoChannel} variant is not defined: the blank place-holder takes them.
  std::vector<std::pair<draw::Rect, std::string>> blanks;
  for (const guitest::ShownControl& control : guitest::shownControls(plugins, *screens)) {
    if (control.bay != 0 || !control.defined) continue;
    if (control.area.find("Preview") != std::string::npos || control.area.find("Emulation") != std::string::npos)
      continue;
    const zelk::Attribute* strip = control.placed->getAttributes().lookup("Current Strip Index");
    if (strip == nullptr || strip->getValueAsString().empty()) continue;
    if (definitions->controlTypes().lookup(plat::toUtf8(control.type) + "{NoChannel}") != nullptr) continue;
    const zelk::LongArray at = control.placed->getAttributes().find("PositionAndSize").getValueAsLongArray();
    if (at.size() >= 4) blanks.push_back({{at[0], at[1], at[0] + at[2], at[1] + at[3]}, control.describe(*screens)});
  }
  ASSERT_FALSE(blanks.empty()) << "the Di6's fader bay shows no per-strip control";

  constexpr draw::Colour kGreyDark = draw::rgb(50, 50, 50);  // "GREY Dark", grey already: greyed the same
  const auto window = plat::Hwnd(std::uint32_t(handles.getValueAsLongArray()[0]));
  std::optional<draw::Surface> picture;
  zelktest::pumpUntil(
      [&] {
        picture = plat::gui::snapshotOf(window);
        return picture && std::all_of(blanks.begin(), blanks.end(), [&](const auto& blank) {
                 return picture->pixel(blank.first.left + 1, blank.first.top + 1) == kGreyDark;
               });
      },
      std::chrono::seconds(10));
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->writePng(std::filesystem::current_path() / "gui_controls_library_di6_user_bank.png"));
  for (const auto& [rect, name] : blanks) {
    SCOPED_TRACE(name);
    int grey = 0, blank = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) {
        grey += picture->pixel(x, y) == kGreyDark;
        blank += picture->pixel(x, y) == guiview::kBlankControlColour;
      }
    EXPECT_EQ(grey, rect.width() * rect.height());
    EXPECT_EQ(blank, 0);
  }
  host->stop([] { zelktest::pumpMessages(); });
}

}  // namespace
