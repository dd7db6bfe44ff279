// The whole road of a placed control, from the screen's collection to the
// picture of a bay window on the headless window layer: made and bound on
// the main-thread side, hosted by the control loader. Without control
// libraries every placed control paints blank at its "PositionAndSize" and
// each missing library is told once; with the test controls each control
// draws itself, having had its values before Initialize.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui_model_fixture.h"
#include "guimodel/ChannelIndex.h"
#include "guimodel/ControlsImpl.h"
#include "guiview/BayWindow.h"
#include "guiview/ControlLoader.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "platform/window/window.h"
#include "tables/Tables.h"
#include "zelktest/gui_view_doubles.h"
#include "zelktest/test_controls.h"

namespace {

namespace draw = plat::draw;
namespace gui = plat::gui;
using Texts = std::vector<std::wstring>;

class GuiControlRoad : public guitest::GuiModelFixture {
 protected:
  void SetUp() override {
    GuiModelFixture::SetUp();
    ASSERT_TRUE(gui::useBackend(gui::Backend::Headless));
    services.tables = tables::findTables(host);
    services.channels = &channels;
    bay = &addBay("Dazedazo", 1, 0);
    context = std::make_unique<guimodel::BayContext>(*bay);
    for (const auto& [name, library] :
         {std::pair{"Knob", L"ZelkKnobControl"}, std::pair{"Meter", L"ZelkMeterControl"}}) {
      guicontrols::ControlType& type = types.addType(name, {});
      type.getAttributes().add("Type", std::wstring(library));
      zelk::Attributes& title = types.addProperty(type, "Title");
      title.add("Id", std::int32_t{3});
      title.add("Constant", std::wstring(L"Bay %bay%"));
    }
    place("Pan 1", L"Knob", {10, 10, 60, 40});
    place("Pan 2", L"Knob", {80, 10, 60, 40});
    place("Level", L"Meter", {10, 60, 130, 30});
    zelktest::testControlLog().clear();
  }
  void releaseModel() override {
    controls.reset();
    window.reset();
    settle();
    guimessage::discardPending();
    loader.reset();
  }

  void place(const std::string& name, const std::wstring& type, zelk::LongArray position) {
    auto* placed = new zelktest::screens::Control(name);
    placed->getAttributes().add("ControlName", type);
    placed->getAttributes().add("PositionAndSize", std::move(position));
    placed->getAttributes().add("PositionAndSizeTopOffset", zelk::LongArray{0});
    static_cast<zelktest::screens::Screen&>(bay->screens().find("Keyboard")).controls().add(placed);
  }
  // The loader on the program folder, a 200 x 100 bay window, the screen's
  // controls posted to it and painted.
  void show() {
    loader = std::make_unique<guiview::ControlLoader>(
        [this](std::int32_t, const std::wstring&, const std::wstring& text) { posted.push_back(text); });
    loader->init(program.mainDirectory(), L"Di6");
    window = std::make_unique<guiview::BayWindow>(nullptr, L"", draw::Rect{0, 0, 200, 100}, 0, publisher, *loader,
                                                  std::set<std::string>{}, nullptr);
    controls = std::make_unique<guimodel::ControlsImpl>(bay->screens().find("Keyboard").controls(),
                                                        types.guiControls().controlTypes(), *context, window->hwnd(),
                                                        services, guimodel::PhysicalDeskAccess(physical));
    settle();
  }
  static void settle() {
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE))
      plat::dispatchMessage(msg);
    gui::updateWindows();
  }
  // The pixels of the picture in the colour, as rectangles' bounds.
  static draw::Rect boundsOf(const draw::Surface& picture, draw::Colour colour, const draw::Rect& within) {
    draw::Rect found{within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y < within.bottom; ++y)
      for (int x = within.left; x < within.right; ++x)
        if (picture.pixel(x, y) == colour)
          found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
                   std::max(found.bottom, y + 1)};
    return found;
  }

  guimodel::ChannelIndex channels{std::vector<std::string>{}};
  guimodel::BindingServices services;
  zelktest::screens::Bay* bay = nullptr;
  std::unique_ptr<guimodel::BayContext> context;
  zelktest::RecordingPublisher publisher;
  Texts posted;
  std::unique_ptr<guiview::ControlLoader> loader;
  std::unique_ptr<guiview::BayWindow> window;
  std::unique_ptr<guimodel::ControlsImpl> controls;
};

// No control library yet: each placed control paints 0x1E1E1E exactly at its
// "PositionAndSize", the rest of the window is black, and the libraries not
// built are told once, in one message naming the first (the controls
// library), in the platform's form of the path; a screen built again tells
// nothing new.
TEST_F(GuiControlRoad, WithoutLibrariesEachControlPaintsBlankAtItsPlace) {
  show();
  const draw::Surface picture = window->snapshot();
  for (const draw::Rect& place : {draw::Rect{10, 10, 70, 50}, draw::Rect{80, 10, 140, 50}, draw::Rect{10, 60, 140, 90}})
    EXPECT_EQ(boundsOf(picture, guiview::kBlankControlColour, place.inflated(5, 5).intersect({0, 0, 200, 100})), place);
  EXPECT_EQ(picture.pixel(75, 30), draw::rgb(0, 0, 0));
  EXPECT_EQ(picture.pixel(190, 95), draw::rgb(0, 0, 0));
  const std::wstring main = program.mainDirectory();
  EXPECT_EQ(posted, (Texts{L"Loading '" + plat::fs::mapPath(main) +
                           L"/ZelkControlsLibrary.control' failed: the control library is not built. The controls "
                           L"of a library that is not built stay blank; the others not built are not told one by "
                           L"one."}));
  EXPECT_EQ(loader->notBuiltCount(), 3u);
  controls.reset();
  controls = std::make_unique<guimodel::ControlsImpl>(bay->screens().find("Keyboard").controls(),
                                                      types.guiControls().controlTypes(), *context, window->hwnd(),
                                                      services, guimodel::PhysicalDeskAccess(physical));
  settle();
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_EQ(window->controlCount(), 3u);
}

// With the test controls every control draws itself in place, after its
// values and its size reached it; removing the screen releases them all.
TEST_F(GuiControlRoad, TestControlsDrawInPlace) {
  program.installTestControls({L"ZelkKnobControl", L"ZelkMeterControl"});
  program.installTestControlsLibrary();
  const int before = zelktest::testControlLog().live();
  show();
  EXPECT_EQ(posted, Texts{});
  const draw::Surface picture = window->snapshot();
  const draw::Colour background = draw::rgb(40, 90, 160);
  EXPECT_EQ(picture.pixel(15, 45), background);
  EXPECT_EQ(picture.pixel(85, 45), background);
  EXPECT_EQ(picture.pixel(15, 85), background);
  EXPECT_EQ(picture.pixel(75, 30), draw::rgb(0, 0, 0));
  EXPECT_EQ(zelktest::testControlLog().live(), before + 3);
  const std::vector<zelktest::TestControlCall> calls = zelktest::testControlLog().calls();
  std::set<int> seen;
  for (const zelktest::TestControlCall& call : calls) {
    if (!seen.insert(call.control).second) continue;
    const Texts own = zelktest::testControlLog().callsOf(call.control);
    ASSERT_GE(own.size(), 4u);
    EXPECT_EQ(own[0], L"create");
    EXPECT_EQ(own[1], L"set 3 Bay 1");
    EXPECT_TRUE(own[2].starts_with(L"initialize ")) << plat::toUtf8(own[2]);
    EXPECT_TRUE(own[3].starts_with(L"paint ")) << plat::toUtf8(own[3]);
  }
  EXPECT_EQ(seen.size(), 3u);
  controls.reset();
  settle();
  EXPECT_EQ(window->controlCount(), 0u);
  EXPECT_EQ(zelktest::testControlLog().live(), before);
}

}  // namespace
