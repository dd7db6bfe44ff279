#pragma once

// The control bay's touch screens of a model as the host paints them with
// every plug-in, the racks answering, in the private network namespace of
// scripts/netns (zelktest/road_test.h): its keys pressed as the touch cells
// press them, the screens an area shows and the bay's picture once its page
// has painted. The test's parameter is the simulators' word of the model: a
// Ke1 starts as its console does, its bays played by the surface simulator;
// the other models place their bays' touch screens on monitors of their own,
// which the headless window back end does not have: they start as the PC's
// editor, their touch screens in the emulation.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bay_pictures.h"
#include "graphicalui/GraphicalUI.h"
#include "guiview/ControlLoader.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/message_pump.h"
#include "zelktest/road_test.h"

namespace guitest {

namespace draw = plat::draw;
using Names = std::vector<std::string>;

// The main area of the control bay's touch screen below the menu's tab row.
inline constexpr draw::Rect kTouchPage{0, 55, 800, 300};

inline int luminance(draw::Colour c) { return (int(draw::redOf(c)) + draw::greenOf(c) + draw::blueOf(c)) / 3; }

// Pixels of the rectangle brighter than a caption on a dark key: a key's
// caption (white on its dark face, or the lit face itself).
inline int brightPixels(const draw::Surface& picture, const draw::Rect& rect) {
  return countPixels(picture, rect, [](draw::Colour c) { return luminance(c) > 200; });
}

// A key shown lit: its face is the light picture (most of it bright).
inline bool lit(const draw::Surface& picture, const draw::Rect& key) {
  return brightPixels(picture, key) * 2 > key.width() * key.height();
}

inline int redPixels(const draw::Surface& picture, const draw::Rect& rect) {
  return countPixels(picture, rect, [](draw::Colour c) {
    return draw::redOf(c) >= 150 && draw::greenOf(c) <= 90 && draw::blueOf(c) <= 90;
  });
}

// Pixels of the rectangle left in the blank of a control without a library.
inline int blankPixels(const draw::Surface& picture, const draw::Rect& rect) {
  return countPixels(picture, rect,
                     [](draw::Colour c) { return (c & 0xFFFFFF) == (guiview::kBlankControlColour & 0xFFFFFF); });
}

class ControlBayRoad : public zelktest::RoadTest, public testing::WithParamInterface<const char*> {
 protected:
  ControlBayRoad() : RoadTest("control-bay-road") {}

  bool ke1() const { return std::string(GetParam()) == "ke1"; }

  // The racks, the surface and the host, as the model's console starts; the
  // core's arguments and the host's program folder as the road gives them.
  void start(bool surface, std::vector<std::string> coreArguments = {}, std::filesystem::path programFolder = {}) {
    // The Ke1 starts as its console does, its bays played by the surface
    // simulator. A Di6 console places its bays' touch screens on monitors of
    // their own, which the headless window back end does not have: it starts
    // as the PC's editor, its touch screens in the emulation (the surface's
    // bays, when they play, beside it).
    ASSERT_NO_FATAL_FAILURE(startRoad({GetParam(), ke1() ? zelkhost::StartSwitch::splash : zelkhost::StartSwitch::none,
                                       surface, std::move(coreArguments), std::move(programFolder)}));
    ASSERT_NE(host_->plugins().getPlugin(L"Gui"), nullptr) << "Gui did not start";
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    ASSERT_NE(screens_, nullptr);
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    ASSERT_NE(desk_, nullptr);
    for (std::size_t i = 0; i < desk_->bays().getCount(); ++i)
      if (desk_->bays().getAt(i).getName().starts_with("Rovudivado")) bay_ = i;
    // The touch screens' bay of the control bay: the one with the
    // emulation's key strip and master section windows (3 and 4).
    ASSERT_TRUE(zelktest::pumpUntil([&] {
      for (std::size_t i = 0; i < screens_->bays().getCount(); ++i) {
        const zelk::LongArray handles =
            screens_->bays().getAt(i).getAttributes().find("Window Handles").getValueAsLongArray();
        if (handles.size() == 5 && handles[3] != 0) {
          guiBay_ = i;
          return true;
        }
      }
      return false;
    })) << "no control bay among the touch screens' bays";
    // The emulation shows the control bay: its console window, docked in
    // the emulation, holds the touch screens (800 pixels wide or more).
    at("Status\\Categories\\Gui\\Parameters\\DisplayMode\\Attributes\\EmulationBayIndex")
        .setValue(std::int32_t(guiBay_));
    const zelk::Attribute& handles = screens_->bays().getAt(guiBay_).getAttributes().find("Window Handles");
    ASSERT_TRUE(zelktest::pumpUntil([&] {
      for (const std::int32_t handle : handles.getValueAsLongArray()) {
        const plat::Hwnd window{std::uint32_t(handle)};
        const std::optional<draw::Surface> picture = plat::gui::snapshotOf(window);
        if (picture && picture->width() >= 800 && picture->height() >= 300) {
          window_ = window;
          return true;
        }
      }
      return false;
    })) << "no window of the control bay holds its touch screens: "
        << [&] {
             std::string sizes;
             for (std::size_t i = 0; i < screens_->bays().getCount(); ++i) {
               sizes += "bay " + std::to_string(i) + ":";
               for (const std::int32_t handle :
                    screens_->bays().getAt(i).getAttributes().find("Window Handles").getValueAsLongArray()) {
                 const std::optional<draw::Surface> picture = plat::gui::snapshotOf(plat::Hwnd{std::uint32_t(handle)});
                 sizes +=
                     picture ? " " + std::to_string(picture->width()) + "x" + std::to_string(picture->height()) : " -";
               }
               sizes += "; ";
             }
             return sizes;
           }();
  }

  // The test suite's name without its instantiation's ("SystemMenuRoad").
  static std::string suiteName() {
    const std::string name = testing::UnitTest::GetInstance()->current_test_suite()->name();
    return name.substr(name.rfind('/') + 1);
  }
  zelk::Attribute& bayAttribute(const char* name) { return desk_->bays().getAt(bay_).getAttributes().find(name); }
  void press(const std::string& button) {
    zelk::Attribute& value = desk_->bays().getAt(bay_).buttons().find(button).getAttributes().find("Value");
    value.setValue(1);
    value.setValue(0);
  }
  Names visible() {
    Names names;
    const zelk::Attributes& shown = screens_->bays().getAt(guiBay_).areas().find("TouchTopLeft").getAttributes();
    for (const std::wstring& name : shown.find("Visible Screens").getValueAsStringArray())
      names.push_back(plat::toUtf8(name));
    return names;
  }
  bool shows(const Names& names) {
    return zelktest::pumpUntil([&] { return visible() == names; }, std::chrono::seconds(30));
  }
  // The bay's picture once the page's own controls have painted it (none of
  // the blank of a control without a library in the page) and the condition
  // holds.
  draw::Surface pictureWhen(const std::function<bool(const draw::Surface&)>& holds) {
    return guitest::pictureWhen(
        window_, [&](const draw::Surface& picture) { return blankPixels(picture, kTouchPage) == 0 && holds(picture); });
  }
  void keep(const draw::Surface& picture, const std::string& step) {
    (void)picture.writePng(std::filesystem::current_path() /
                           (suiteName() + "_" + std::string(GetParam()) + "_" + step + ".png"));
  }

  graphicalui::GraphicalUI* screens_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  std::size_t bay_ = 0;     // the control bay among the virtual desk's bays
  std::size_t guiBay_ = 0;  // and among the touch screens' bays
  plat::Hwnd window_{};
};

}  // namespace guitest
