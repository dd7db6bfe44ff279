// The curve fields and the bus sends of the fader bays as the host paints
// them on the shipped Di6 tree with every plug-in and the built control
// libraries: the first fader bay's console window written to PNG; input 1's
// "LF Gain" at +12 dB hatches strip 1's equaliser curve above its zero line;
// its "Compressor Threshold" at -20 dB moves the dynamics curve's knee; its
// send level to bus 1 set through the tree redraws the upper encoder row's
// bus-send field with the new level.

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bay_pictures.h"
#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "guiview/ControlLoader.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "shown_controls.h"
#include "zelk/Exception.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/started_host.h"

namespace {

namespace draw = plat::draw;

constexpr draw::Colour kActiveCurve = 0x3333FF;          // the equaliser curve's active pass
constexpr draw::Colour kGrey85 = draw::rgb(85, 85, 85);  // its bypassed pass
const std::string kChannel1 = "Mixer\\Channels\\1\\Functions\\";

using guitest::libraryOf;
using guitest::pixelsOf;
using guitest::same;

class CurveFields : public testing::Test {
 protected:
  void SetUp() override {
    program_.linkBuiltProgram();
    host_ = zelktest::startedHost(program_.mainDirectory(), L"Di6", program_.appDataFolder());
    ASSERT_NE(host_->plugins().getPlugin(L"Gui"), nullptr) << "Gui did not start";
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    ASSERT_NE(screens_, nullptr);
    const zelk::Attribute& handles = screens_->bays().getAt(0).getAttributes().find("Window Handles");
    ASSERT_TRUE(zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; }));
    window_ = plat::Hwnd(std::uint32_t(handles.getValueAsLongArray()[0]));
  }
  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
  }

  // The rectangle of the topmost field of the library on strip 1 of the
  // first fader bay; empty when it shows none.
  draw::Rect strip1Field(const std::wstring& library) {
    draw::Rect found;
    for (const guitest::ShownControl& control : guitest::shownControls(host_->plugins(), *screens_)) {
      if (control.bay != 0 || !control.defined) continue;
      if (control.area.find("Preview") != std::string::npos || control.area.find("Emulation") != std::string::npos)
        continue;
      if (libraryOf(host_->plugins(), control.type) != library) continue;
      const zelk::Attribute* strip = control.placed->getAttributes().lookup("Current Strip Index");
      const zelk::LongArray at = control.placed->getAttributes().find("PositionAndSize").getValueAsLongArray();
      if (strip == nullptr || strip->getValueAsString() != L"1" || at.size() < 4) continue;
      if (found.empty() || at[1] < found.top) found = {at[0], at[1], at[0] + at[2], at[1] + at[3]};
    }
    return found;
  }
  draw::Surface pictureWhen(const std::function<bool(const draw::Surface&)>& holds) {
    return guitest::pictureWhen(window_, holds);
  }
  template <class T>
  void set(const std::string& path, const T& value) {
    guitest::setAttribute(host_->plugins(), path, value);
  }

  zelktest::ProgramFolder program_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  graphicalui::GraphicalUI* screens_ = nullptr;
  plat::Hwnd window_{};
};

TEST_F(CurveFields, FollowTheChannelAndTheSend) {
  const draw::Rect eq = strip1Field(L"ZelkEQCurveControl");
  const draw::Rect dynamics = strip1Field(L"ZelkDynamicsCurveControl");
  const draw::Rect send = strip1Field(L"ZelkBusSendControl");
  ASSERT_FALSE(eq.empty()) << "strip 1 shows no equaliser curve";
  ASSERT_FALSE(dynamics.empty()) << "strip 1 shows no dynamics curve";
  ASSERT_FALSE(send.empty()) << "strip 1 shows no bus send";
  const auto painted = [&](const draw::Surface& picture) {
    for (const draw::Rect& rect : {eq, dynamics, send})
      if (pixelsOf(picture, rect, guiview::kBlankControlColour) != 0) return false;
    return true;
  };
  const draw::Surface first = pictureWhen(painted);
  EXPECT_TRUE(first.writePng(std::filesystem::current_path() / "gui_curve_fields_Di6.png"));
  EXPECT_TRUE(painted(first)) << "a field was left blank";

  // +12 dB on the low band: the columns of the curve's left part above its
  // zero line are hatched (the curve rectangle starts 10 pixels in, 8 down).
  set(kChannel1 + "Equalizer\\Parameters\\On/Off\\Attributes\\AudioValue", std::int32_t{1});
  set(kChannel1 + "Equalizer\\Parameters\\LF On/Off\\Attributes\\AudioValue", std::int32_t{1});
  set(kChannel1 + "Equalizer\\Parameters\\LF Gain\\Attributes\\AudioValue", 12.0);
  const int mid = eq.top + 8 + (eq.height() - 16) / 2;
  const draw::Rect lows{eq.left + 10, eq.top + 8, eq.left + 40, mid};
  const auto hatched = [&](const draw::Surface& picture) { return pixelsOf(picture, lows, kActiveCurve) > 60; };
  const draw::Surface boosted = pictureWhen(hatched);
  EXPECT_TRUE(boosted.writePng(std::filesystem::current_path() / "gui_curve_fields_Di6_boosted.png"));
  EXPECT_TRUE(hatched(boosted)) << pixelsOf(boosted, lows, kActiveCurve) << " hatched pixels above the zero line";
  EXPECT_EQ(pixelsOf(boosted, {eq.left + 10, mid + 1, eq.left + 40, eq.bottom - 8}, kActiveCurve), 0);
  EXPECT_EQ(pixelsOf(boosted, lows, kGrey85), 0);

  // The compressor's threshold at -20 dB: the dynamics curve changes.
  set(kChannel1 + "Compressor/Limiter\\Parameters\\Compressor On/Off\\Attributes\\AudioValue", std::int32_t{1});
  set(kChannel1 + "Compressor/Limiter\\Parameters\\Compressor Threshold\\Attributes\\AudioValue", -20.0);
  EXPECT_FALSE(
      same(pictureWhen([&](const draw::Surface& p) { return !same(p, boosted, dynamics); }), boosted, dynamics))
      << "the dynamics curve did not follow the threshold";

  // The send level to bus 1: the upper encoder row's field redraws.
  const draw::Surface before = pictureWhen([](const draw::Surface&) { return true; });
  set(kChannel1 + "Assign\\Parameters\\1 Bus Send Level\\Attributes\\Value", -10.0);
  const draw::Surface after = pictureWhen([&](const draw::Surface& p) { return !same(p, before, send); });
  EXPECT_TRUE(after.writePng(std::filesystem::current_path() / "gui_curve_fields_Di6_send.png"));
  EXPECT_FALSE(same(after, before, send)) << "the bus send did not follow its level";
}

}  // namespace
