// The strip overview fields of the fader bays as the host paints them on the
// shipped Di6 and Ke1 trees with every plug-in and the built control
// libraries: the first fader bay's console window written to PNG, each
// overview field of its strips painted by its library over the whole of its
// rectangle (none of the blank of a control without a library left); input
// 3's pan set through the tree moves strip 3's pan bar; selecting strip 2
// draws the "Border Active" bands on its input, pan and bus fields; "Copy" 2
// on input 1 draws the copy frame of its input field; strip 3's ISO key gives
// its input and pan fields the isolation look; a strip lock draws the padlock
// of its label.

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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

constexpr draw::Colour kBorderActive = draw::rgb(235, 235, 235);  // the palette's "Border Active"
constexpr draw::Colour kCopyPaste = draw::rgb(176, 156, 40);      // "Copy Paste Dirty Yellow"
const std::set<std::wstring> kOverviewLibraries = {
    L"ZelkInputOverviewControl", L"ZelkWirelessInputOverviewControl", L"ZelkBusOverviewControl",
    L"ZelkPanOverviewControl",   L"ZelkChannelLinkOverviewControl",   L"ZelkLabelOverviewControl"};

using guitest::libraryOf;
using guitest::pixelsOf;
using guitest::same;

struct Placed {
  std::wstring library;
  std::string strip;
  draw::Rect rect;
  std::string name;
};

class OverviewColumn : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    program_.linkBuiltProgram();
    host_ = zelktest::startedHost(program_.mainDirectory(), GetParam(), program_.appDataFolder());
    ASSERT_NE(host_->plugins().getPlugin(L"Gui"), nullptr) << "Gui did not start";
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    ASSERT_NE(screens_, nullptr);
    const zelk::Attribute& handles = screens_->bays().getAt(0).getAttributes().find("Window Handles");
    ASSERT_TRUE(zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; }));
    window_ = plat::Hwnd(std::uint32_t(handles.getValueAsLongArray()[0]));
    for (const guitest::ShownControl& control : guitest::shownControls(host_->plugins(), *screens_)) {
      if (control.bay != 0 || !control.defined) continue;
      if (control.area.find("Preview") != std::string::npos || control.area.find("Emulation") != std::string::npos)
        continue;
      const std::wstring library = libraryOf(host_->plugins(), control.type);
      if (!kOverviewLibraries.contains(library)) continue;
      const zelk::Attribute* strip = control.placed->getAttributes().lookup("Current Strip Index");
      const zelk::LongArray at = control.placed->getAttributes().find("PositionAndSize").getValueAsLongArray();
      if (strip == nullptr || strip->getValueAsString().empty() || at.size() < 4) continue;
      fields_.push_back({library,
                         plat::toUtf8(strip->getValueAsString()),
                         {at[0], at[1], at[0] + at[2], at[1] + at[3]},
                         control.describe(*screens_)});
    }
  }
  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
  }

  // The field of the library on the strip; null when the bay shows none.
  const Placed* field(const std::wstring& library, const std::string& strip) const {
    for (const Placed& placed : fields_)
      if (placed.library == library && placed.strip == strip) return &placed;
    return nullptr;
  }
  draw::Surface pictureWhen(const std::function<bool(const draw::Surface&)>& holds) {
    return guitest::pictureWhen(window_, holds);
  }
  template <class T>
  void set(const std::string& path, const T& value) {
    guitest::setAttribute(host_->plugins(), path, value);
  }
  bool painted(const draw::Surface& picture) const {
    for (const Placed& placed : fields_)
      if (pixelsOf(picture, placed.rect, guiview::kBlankControlColour) != 0) return false;
    return true;
  }

  zelktest::ProgramFolder program_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  graphicalui::GraphicalUI* screens_ = nullptr;
  plat::Hwnd window_{};
  std::vector<Placed> fields_;
};

TEST_P(OverviewColumn, TheFieldsPaintTheirRectanglesAndFollowTheTree) {
  ASSERT_FALSE(fields_.empty()) << "the first fader bay shows no overview field";
  std::map<std::wstring, int> perLibrary;
  for (const Placed& placed : fields_)
    ++perLibrary[placed.library];
  for (const wchar_t* library : {L"ZelkBusOverviewControl", L"ZelkPanOverviewControl",
                                 L"ZelkChannelLinkOverviewControl", L"ZelkLabelOverviewControl"})
    EXPECT_GE(perLibrary[library], 8) << plat::toUtf8(library);
  EXPECT_GE(perLibrary[L"ZelkInputOverviewControl"] + perLibrary[L"ZelkWirelessInputOverviewControl"], 8);

  const draw::Surface first = pictureWhen([&](const draw::Surface& picture) { return painted(picture); });
  EXPECT_TRUE(
      first.writePng(std::filesystem::current_path() / ("gui_overview_fields_" + plat::toUtf8(GetParam()) + ".png")));
  for (const Placed& placed : fields_) {
    SCOPED_TRACE(placed.name);
    EXPECT_EQ(pixelsOf(first, placed.rect, guiview::kBlankControlColour), 0);
  }

  // Input 3's pan through the tree: strip 3's pan field changes.
  const Placed* pan = field(L"ZelkPanOverviewControl", "3");
  ASSERT_NE(pan, nullptr);
  set("Mixer\\Channels\\3\\Functions\\Pan\\Parameters\\PanLR\\Attributes\\AudioValue", std::int32_t{-50});
  const draw::Surface panned =
      pictureWhen([&](const draw::Surface& picture) { return !same(picture, first, pan->rect); });
  EXPECT_FALSE(same(panned, first, pan->rect)) << "strip 3's pan bar did not move";

  // Strip 2 selected: the bands of its input, pan and bus fields.
  set("GraphicalUI\\Bays\\Bay 1\\Strips\\Strip 2\\Attributes\\Strip Selected", std::int32_t{1});
  std::vector<const Placed*> selected;
  for (const Placed& placed : fields_)
    if (placed.strip == "2" && placed.library != L"ZelkChannelLinkOverviewControl" &&
        placed.library != L"ZelkLabelOverviewControl")
      selected.push_back(&placed);
  ASSERT_GE(selected.size(), 3u);
  const auto banded = [&](const draw::Surface& picture) {
    for (const Placed* placed : selected)
      if (picture.pixel(placed->rect.left + 1, placed->rect.top + placed->rect.height() / 2) != kBorderActive ||
          picture.pixel(placed->rect.right - 2, placed->rect.top + placed->rect.height() / 2) != kBorderActive)
        return false;
    return true;
  };
  EXPECT_TRUE(banded(pictureWhen(banded))) << "strip 2's fields show no selection bands";

  // Input 1 marked for copying: its input field's copy frame.
  const Placed* input = field(L"ZelkInputOverviewControl", "1");
  ASSERT_NE(input, nullptr);
  set("Mixer\\Channels\\1\\Attributes\\Copy", std::int32_t{2});
  const auto framed = [&](const draw::Surface& picture) {
    return picture.pixel(input->rect.left + 1, input->rect.top + 30) == kCopyPaste;
  };
  EXPECT_TRUE(framed(pictureWhen(framed))) << "input 1 shows no copy frame";

  // Strip 3's ISO key: input 3 isolated, its input and pan fields take the
  // isolation look; strip 4's stay as they were.
  const Placed* input3 = field(L"ZelkInputOverviewControl", "3");
  const Placed* input4 = field(L"ZelkInputOverviewControl", "4");
  const Placed* pan4 = field(L"ZelkPanOverviewControl", "4");
  ASSERT_NE(input3, nullptr);
  ASSERT_NE(input4, nullptr);
  ASSERT_NE(pan4, nullptr);
  const draw::Surface plain = pictureWhen([](const draw::Surface&) { return true; });
  set("VirtualDesk\\Strips\\3\\Buttons\\Iso\\Attributes\\Value", std::int32_t{1});
  set("VirtualDesk\\Strips\\3\\Buttons\\Iso\\Attributes\\Value", std::int32_t{0});
  const draw::Surface isolated = pictureWhen([&](const draw::Surface& picture) {
    return !same(picture, plain, input3->rect) && !same(picture, plain, pan->rect);
  });
  EXPECT_FALSE(same(isolated, plain, input3->rect)) << "input 3's field shows no isolation";
  EXPECT_FALSE(same(isolated, plain, pan->rect)) << "strip 3's pan field shows no isolation";
  EXPECT_TRUE(same(isolated, plain, input4->rect)) << "strip 4's input field changed";
  EXPECT_TRUE(same(isolated, plain, pan4->rect)) << "strip 4's pan field changed";
  EXPECT_TRUE(isolated.writePng(std::filesystem::current_path() /
                                ("gui_overview_fields_isolated_" + plat::toUtf8(GetParam()) + ".png")));

  // Strip 1 locked: its label's padlock.
  const Placed* label = field(L"ZelkLabelOverviewControl", "1");
  ASSERT_NE(label, nullptr);
  const draw::Rect padlock{label->rect.right - 17, label->rect.top, label->rect.right, label->rect.top + 13};
  const draw::Surface before = pictureWhen([](const draw::Surface&) { return true; });
  // The first fader bay of the surface is the GUI's first bay.
  set("StripLogic\\StripLockBays\\Dazedazo 1\\StripLockStrips\\Strip 1\\Attributes\\Lock", std::int32_t{1});
  EXPECT_FALSE(
      same(pictureWhen([&](const draw::Surface& picture) { return !same(picture, before, padlock); }), before, padlock))
      << "strip 1's label shows no padlock";
}

INSTANTIATE_TEST_SUITE_P(Shipped, OverviewColumn, testing::Values(L"Di6", L"Ke1"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace
