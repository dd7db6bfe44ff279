// The PC edition's desk emulation as the host paints it, without a display:
// every plug-in of the built program folder started without switches on the
// shipped Ke5k and Ke1 trees, with the built control libraries. Each
// emulation panel of the control bay and a fader bay's faders are written to
// PNG; the control bay's "MENU" key shows its unlit cell until the surface's
// lamp "MENU" is set to 1 through the tree, and then its lit cell; a fader
// bay's strip 1 draws its knob where its "Motors\FADER" stands.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "graphicalui/GraphicalUI.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/started_host.h"

namespace {

namespace draw = plat::draw;
namespace stdfs = std::filesystem;
using std::chrono::seconds;

// Where a bay's windows stand in its "Window Handles".
constexpr std::size_t kFaders = 1, kControlBayLeft = 3, kControlBayRight = 4;
// MENU: column 1, row 0 of the master window's screen keys; its look "TYPE_RECTANGULAR" draws the
// cells of "Emulation Button Big" (46 x 46, seven of them): "RECT_WHITE" 0 unlit, "RECT_PURPLE" 5 lit.
constexpr draw::Point kMenuCell{67, 1};
constexpr int kKeyCell = 46, kMenuUnlit = 0, kMenuLit = 5;
// The fader strip's knob ("Emulation Fader", 32 x 56) on its track from y 267 to 460 at x 18: its top
// 28 pixels above the track's point for the value (0 at the bottom, 519 at the top).
constexpr int kTrackX = 18, kTrackTop = 267, kTrackBottom = 460, kKnobAbove = 28, kFaderMaximum = 519;

int knobTop(std::int32_t value) {
  return kTrackBottom - int(double(kTrackBottom - kTrackTop) * (double(value) / kFaderMaximum)) - kKnobAbove;
}

// How many of the picture's opaque pixels the window shows at the point.
struct Match {
  int same = 0;
  int opaque = 0;
  bool most() const { return opaque > 0 && same * 10 >= opaque * 9; }
};
Match matchAt(const draw::Surface& shown, draw::Point at, const draw::Surface& picture, const draw::Rect& part) {
  Match match;
  for (int y = part.top; y < part.bottom; ++y)
    for (int x = part.left; x < part.right; ++x) {
      if (picture.alpha(x, y) != 255) continue;
      ++match.opaque;
      match.same += shown.pixel(at.x + x - part.left, at.y + y - part.top) == picture.pixel(x, y);
    }
  return match;
}

class EmulationInHost : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    program_.linkBuiltProgram();
    host_ = zelktest::startedHost(program_.mainDirectory(), GetParam(), program_.appDataFolder());
    ASSERT_NE(host_->getPlugin(L"Gui"), nullptr) << "Gui did not start";
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    desk_ = physicaldesk::findPhysicalDesk(host_->plugins());
    ASSERT_NE(screens_, nullptr);
    ASSERT_NE(desk_, nullptr);
    ASSERT_EQ(screens_->bays().getCount(), desk_->bays().getCount());
  }
  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
  }

  std::size_t bayOfType(const std::wstring& type) const {
    for (std::size_t b = 0; b < desk_->bays().getCount(); ++b)
      if (desk_->bays().getAt(b).getAttributes().find("Bay Type").getValueAsString().find(type) != std::wstring::npos)
        return b;
    return desk_->bays().getCount();
  }
  plat::Hwnd window(std::size_t bay, std::size_t kind) const {
    const zelk::Attribute& handles = screens_->bays().getAt(bay).getAttributes().find("Window Handles");
    if (!zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; }, seconds(20))) return 0;
    return plat::Hwnd(std::uint32_t(handles.getValueAsLongArray()[kind]));
  }
  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = host_->getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }
  // A picture of the controls library's lists, as the program folder holds it.
  std::optional<draw::Surface> picture(const char* name) const {
    return draw::Surface::loadPng(program_.system("controls") / "ControlsLibrary" / "pictures" / name);
  }
  // The window's picture once the condition holds of it (written to the
  // build folder either way); false when that does not come.
  bool shownUntil(plat::Hwnd hwnd, const std::string& file, const std::function<bool(const draw::Surface&)>& holds) {
    std::optional<draw::Surface> shown;
    const bool came = zelktest::pumpUntil(
        [&] {
          shown = plat::gui::snapshotOf(hwnd);
          return shown && holds(*shown);
        },
        seconds(20));
    if (shown) EXPECT_TRUE(shown->writePng(stdfs::current_path() / file));
    return came;
  }
  std::string prefix() const { return "gui_emulation_" + plat::toUtf8(GetParam()) + "_"; }

  zelktest::ProgramFolder program_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  graphicalui::GraphicalUI* screens_ = nullptr;
  physicaldesk::PhysicalDesk* desk_ = nullptr;
};

// The control bay starts on its screens: the master window shows MENU unlit,
// and lit once the lamp is set.
TEST_P(EmulationInHost, TheMenuKeyLightsWithItsLamp) {
  const std::size_t control = bayOfType(L"Rovudivado");
  ASSERT_LT(control, desk_->bays().getCount());
  const std::optional<draw::Surface> keys = picture("Emulation Button Big.png");
  ASSERT_TRUE(keys);
  const auto cell = [](int n) { return draw::Rect{n * kKeyCell, 0, (n + 1) * kKeyCell, kKeyCell}; };
  const plat::Hwnd master = window(control, kControlBayRight);
  ASSERT_NE(master, 0u);
  EXPECT_TRUE(shownUntil(window(control, kControlBayLeft), prefix() + "control_bay_left.png",
                         [](const draw::Surface& shown) { return shown.width() == 130; }));
  EXPECT_TRUE(shownUntil(master, prefix() + "control_bay_right.png", [&](const draw::Surface& shown) {
    return matchAt(shown, kMenuCell, *keys, cell(kMenuUnlit)).most();
  })) << "MENU is not drawn unlit";

  zelk::Attribute& lamp =
      at("PhysicalDesk\\Bays\\" + desk_->bays().getAt(control).getName() + "\\Leds\\MENU\\Attributes\\Value");
  lamp.setValue(std::int32_t{1});
  Match lit, unlit;
  EXPECT_TRUE(shownUntil(master, prefix() + "control_bay_right_menu_lit.png",
                         [&](const draw::Surface& shown) {
                           lit = matchAt(shown, kMenuCell, *keys, cell(kMenuLit));
                           unlit = matchAt(shown, kMenuCell, *keys, cell(kMenuUnlit));
                           return lit.most();
                         }))
      << "MENU is not drawn lit: " << lit.same << " of " << lit.opaque << " pixels of the lit cell";
  EXPECT_FALSE(unlit.most());
}

// A fader bay's strip 1 draws its knob where its motor fader stands, and
// follows it.
TEST_P(EmulationInHost, AFaderStripsKnobStandsAtItsMotorFader) {
  const std::size_t faderBay = bayOfType(L"Dazedazo");
  ASSERT_LT(faderBay, desk_->bays().getCount());
  const std::optional<draw::Surface> knob = picture("Emulation Fader.png");
  ASSERT_TRUE(knob);
  const plat::Hwnd faders = window(faderBay, kFaders);
  ASSERT_NE(faders, 0u);
  zelk::Attribute& motor = at("PhysicalDesk\\Bays\\" + desk_->bays().getAt(faderBay).getName() +
                              "\\Strips\\Strip 1\\Motors\\FADER\\Attributes\\Value");
  const draw::Rect whole{0, 0, knob->width(), knob->height()};
  for (const std::int32_t value : {400, 100}) {
    SCOPED_TRACE("fader " + std::to_string(value));
    motor.setValue(value);
    Match match;
    EXPECT_TRUE(shownUntil(faders, prefix() + "faders_" + std::to_string(value) + ".png",
                           [&](const draw::Surface& shown) {
                             match = matchAt(shown, {kTrackX, knobTop(value)}, *knob, whole);
                             return match.most();
                           }))
        << match.same << " of " << match.opaque << " pixels of the knob";
  }
}

INSTANTIATE_TEST_SUITE_P(Models, EmulationInHost, testing::Values(L"Ke5k", L"Ke1"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace
