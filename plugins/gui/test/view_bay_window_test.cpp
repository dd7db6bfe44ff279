// The bay window on the headless window layer, with drawing test controls
// and a recording publisher.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "guimessage/Messages.h"
#include "guiview/BayWindow.h"
#include "platform/message_queue.h"
#include "platform/window/messages.h"
#include "zelk/CollectionImpl.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/gui_view_doubles.h"
#include "zelktest/message_pump.h"

namespace guitest {
namespace {

namespace draw = plat::draw;
namespace gui = plat::gui;
using guimessage::ControlPlacement;
using zelktest::DrawingTestControl;
using zelktest::RecordingPublisher;
using zelktest::TestHosting;

const draw::Colour black = draw::rgb(0, 0, 0);
const draw::Colour red = DrawingTestControl::colourOf("Red");
const draw::Colour green = DrawingTestControl::colourOf("Green");
const draw::Colour blue = DrawingTestControl::colourOf("Blue");

class BayWindowTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(gui::useBackend(gui::Backend::Headless));
    gui::setHeadlessDisplays({{0, 0, 800, 600}, {800, 0, 1600, 600}});
    settle();
  }
  void TearDown() override {
    window.reset();
    settle();
    guimessage::discardPending();
    gui::setHeadlessDisplays({{0, 0, 1920, 1080}});
    settle();
  }

  // A 200 x 100 window of bay index 0 on no display, at (100, 50).
  void open(std::wstring display = L"", zelk::Attribute* redraw = nullptr) {
    window = std::make_unique<guiview::BayWindow>(nullptr, std::move(display), draw::Rect{100, 50, 300, 150}, 0,
                                                  publisher, hosting, std::set<std::string>{}, redraw);
  }
  graphicalui::ControlReference add(zelktest::screens::Control& item, ControlPlacement placement) {
    graphicalui::ControlReference reference{&item};
    post(std::make_unique<guimessage::AddControlMessage>(window->hwnd(), std::move(placement), reference));
    post(std::make_unique<guimessage::InitializeControlMessage>(window->hwnd(), reference));
    return reference;
  }
  void post(std::unique_ptr<guimessage::Message> message) { guimessage::postOrQueue(std::move(message)); }
  void setColour(const graphicalui::ControlReference& control, draw::Colour colour) {
    post(std::make_unique<guimessage::UpdateTypeAttributeMessage<std::int32_t>>(window->hwnd(), 1, control,
                                                                                std::int32_t(colour)));
  }
  void redraw() { post(std::make_unique<guimessage::RedrawControlsMessage>(window->hwnd())); }
  static void settle() {
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE))
      plat::dispatchMessage(msg);
    gui::updateWindows();
  }
  draw::Colour at(int x, int y) const { return window->snapshot().pixel(x, y); }

  TestHosting hosting;
  RecordingPublisher publisher;
  std::unique_ptr<guiview::BayWindow> window;
  zelktest::screens::Control overlayItem{"Overlay"}, plainItem{"Plain"}, otherItem{"Other"};
};

TEST_F(BayWindowTest, OverlaysPaintFirstPlainControlsStayOutOfThemAndNothingElseIsErasedUnderControls) {
  open();
  // The plain control is added first and covers the overlay's place.
  const auto plain = add(plainItem, {"Red", 0, 0, 150, 100});
  const auto overlay = add(overlayItem, {"Blue", 50, 0, 50, 50, 0, false, true});
  settle();
  EXPECT_EQ(at(60, 10), blue);  // the overlay, not painted over
  EXPECT_EQ(at(60, 70), red);   // the plain control below it
  EXPECT_EQ(at(10, 10), red);
  EXPECT_EQ(at(170, 50), black);  // covered by nothing: erased
  EXPECT_EQ(window->overlayClip().contains({60, 10}), false);
  EXPECT_EQ(window->overlayClip().contains({60, 70}), true);

  // Removing the plain control keeps the clip; removing the overlay rebuilds it.
  const draw::Region before = window->overlayClip();
  post(std::make_unique<guimessage::RemoveControlMessage>(window->hwnd(), plain));
  settle();
  EXPECT_EQ(window->overlayClip().rects(), before.rects());
  const auto second = add(otherItem, {"Red", 0, 0, 150, 100});
  post(std::make_unique<guimessage::RemoveControlMessage>(window->hwnd(), overlay));
  setColour(second, green);
  redraw();
  settle();
  EXPECT_TRUE(window->overlayClip().contains({60, 10}));
  EXPECT_EQ(at(60, 10), green);  // now the plain control paints where the overlay was
  EXPECT_EQ(window->controlCount(), 1u);
}

TEST_F(BayWindowTest, APartialRepaintDrawsOnlyDirtyControlsAndLeavesTheExcludedRectangle) {
  open();
  const auto plain = add(plainItem, {"Red", 0, 0, 150, 100});
  const auto overlay = add(overlayItem, {"Blue", 150, 0, 50, 50, 0, false, true});
  settle();
  // The help window covers (10, 10)-(40, 40) of the client area, given in screen coordinates.
  window->setExcludedRect({110, 60, 140, 90});
  EXPECT_EQ(window->excludedRect(), (draw::Rect{10, 10, 40, 40}));
  // Now over all of the overlay and the plain control's right edge: (140, 0)-(200, 60).
  window->setExcludedRect({240, 50, 300, 110});
  setColour(plain, green);
  setColour(overlay, green);
  redraw();
  settle();
  EXPECT_EQ(at(60, 60), green);
  EXPECT_EQ(at(145, 30), red);    // the plain control's part in the excluded rectangle
  EXPECT_EQ(at(145, 80), green);  // and below it
  EXPECT_EQ(at(160, 10), blue);   // the dirty overlay, all inside it
  EXPECT_EQ(at(170, 80), black);  // never erased by a partial repaint
}

TEST_F(BayWindowTest, APassWithNothingDueLeavesTheRedrawCountAndDrawsNoTemplate) {
  AttributesImpl<0> attributes;
  zelk::Attribute& toggle = attributes.add("Toggle Redraw", std::int32_t{0});
  open(L"", &toggle);
  const auto plain = add(plainItem, {"Red", 0, 0, 40, 40});
  window->setShowTouchScreenTemplate(true);
  settle();  // forced: the template's first line at y = 25 is drawn, white beside the control
  EXPECT_EQ(at(60, 25), draw::rgb(255, 255, 255));
  EXPECT_EQ(window->redrawCount(), 1);  // the control was due on the first paint

  // Nothing due: no count, no template over a freshly erased spot.
  window->drawNow(draw::Region::rect({50, 20, 70, 30}), [](draw::DrawContext& dc) {
    dc.fillRect({50, 20, 70, 30}, draw::rgb(1, 2, 3));
    return draw::Region::rect({50, 20, 70, 30});
  });
  redraw();
  settle();
  EXPECT_EQ(window->redrawCount(), 1);
  EXPECT_EQ(at(60, 25), draw::rgb(1, 2, 3));

  setColour(plain, green);
  redraw();
  settle();
  EXPECT_EQ(window->redrawCount(), 2);
  EXPECT_EQ(at(60, 25), draw::rgb(255, 255, 255));  // a due pass draws the template again
  EXPECT_TRUE(zelktest::pumpUntil([&] { return toggle.getValueAsLong() == 2; }));
}

TEST_F(BayWindowTest, MouseInputReachesThePublisherInScreenCoordinatesWithTheWheelInNotches) {
  open();
  struct Case {
    std::uint32_t message;
    std::uintptr_t wParam;
    draw::Point at;
    std::string call;
  };
  const Case cases[] = {
      {gui::WM_LBUTTONDOWN, gui::MK_LBUTTON | gui::MK_SHIFT, {5, 6}, "left down 105,56 shift"},
      {gui::WM_RBUTTONDOWN, gui::MK_LBUTTON | gui::MK_RBUTTON | gui::MK_CONTROL, {7, 8}, "right down 107,58 ctrl"},
      // The left button is released while the right one is held: the capture stays.
      {gui::WM_LBUTTONUP, gui::MK_RBUTTON, {7, 8}, "left up 107,58"},
      {gui::WM_MOUSEMOVE, 0, {9, 9}, "move 109,59"},
      {gui::WM_MOUSEWHEEL, gui::packWords(0, std::uint16_t(-240)), {400, 300}, "wheel -2 400,300"},
      {gui::WM_MOUSEWHEEL, gui::packWords(0, 100), {400, 300}, "wheel 0 400,300"},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    plat::sendMessage(window->hwnd(), c.message, c.wParam, gui::packPoint(c.at));
    expected.push_back(c.call);
    if (c.message == gui::WM_LBUTTONUP) {
      EXPECT_EQ(gui::captureWindow(), window->hwnd());
    }
  }
  EXPECT_EQ(publisher.calls, expected);
  plat::sendMessage(window->hwnd(), gui::WM_RBUTTONUP, 0, gui::packPoint({1, 1}));
  EXPECT_EQ(gui::captureWindow(), plat::Hwnd(0));
}

TEST_F(BayWindowTest, TheDisplayPlacesTheWindowAndADisplayChangePlacesItAgain) {
  open();  // no display: stays where it was made, also on a display change
  gui::setHeadlessDisplays({{0, 0, 1024, 768}});
  settle();
  EXPECT_EQ(window->bounds(), (draw::Rect{100, 50, 300, 150}));
  EXPECT_FALSE(window->placeAtDisplay());

  window = std::make_unique<guiview::BayWindow>(nullptr, L"headless-1", draw::Rect{0, 0, 200, 100}, 1, publisher,
                                                hosting, std::set<std::string>{}, nullptr);
  EXPECT_EQ(window->bounds(), (draw::Rect{10000, 10000, 10000, 10000}));  // that display is gone
  gui::setHeadlessDisplays({{0, 0, 800, 600}, {800, 0, 1600, 600}});
  settle();
  EXPECT_EQ(window->bounds(), (draw::Rect{800, 0, 1000, 100}));
  window->fitToDisplay();
  EXPECT_EQ(window->bounds(), (draw::Rect{800, 0, 1600, 600}));
  plat::sendMessage(window->hwnd(), plat::WM_CLOSE, 0, 0);
  EXPECT_TRUE(window->exists());  // a bay window is never closed
}

TEST_F(BayWindowTest, TransparencyIsTheWindowsAlpha) {
  open();
  const std::pair<std::int32_t, std::uint8_t> cases[] = {{100, 0}, {50, 128}, {1, 253}, {150, 0}};
  for (const auto& [percent, alpha] : cases) {
    window->setTransparency(percent);
    EXPECT_EQ(window->opacity(), std::optional<std::uint8_t>(alpha)) << percent;
  }
  window->clearTransparency();
  EXPECT_EQ(window->opacity(), std::nullopt);
  window->setCursorVisible(true);
  EXPECT_EQ(window->cursor(), gui::Cursor::Arrow);
  window->setCursorVisible(false);
  EXPECT_EQ(window->cursor(), gui::Cursor::Hidden);
}

TEST_F(BayWindowTest, MessagesOfUnknownControlsAndMessagesLeftInTheQueueAreFreed) {
  open();
  add(plainItem, {"Red", 0, 0, 40, 40});
  settle();
  const graphicalui::ControlReference unknown{&otherItem};
  setColour(unknown, green);
  post(std::make_unique<guimessage::SetControlVisibilityMessage>(window->hwnd(), unknown, false));
  settle();
  EXPECT_EQ(window->controlCount(), 1u);
  EXPECT_EQ(hosting.made.at(0)->dirty(), false);
  // Left waiting when the window goes: the leak check sees them freed.
  setColour(graphicalui::ControlReference{&plainItem}, green);
  window.reset();
}

TEST_F(BayWindowTest, ThreeControlsOneEllipticAndOneOverlayMatchTheReferencePicture) {
  open();
  add(plainItem, {"Red", 10, 10, 80, 60});
  add(otherItem, {"Green", 100, 10, 80, 80, 0, true, false});
  add(overlayItem, {"Yellow", 60, 40, 80, 40, 0, false, true});
  settle();
  const auto picture = window->snapshot();
  const std::filesystem::path reference = std::filesystem::path(ZELK_GUI_TEST_DATA) / "bay_window_reference.png";
  const std::filesystem::path written = std::filesystem::path(ZELK_GUI_TEST_OUTPUT) / "bay_window_test.png";
  ASSERT_TRUE(picture.writePng(written));
  const auto expected = draw::Surface::loadPng(reference);
  ASSERT_TRUE(expected) << reference;
  ASSERT_EQ(expected->width(), picture.width());
  ASSERT_EQ(expected->height(), picture.height());
  // Within a small tolerance: anti-aliased ellipse edges may differ by a few levels.
  int different = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const draw::Colour a = picture.pixel(x, y), b = expected->pixel(x, y);
      const int d = std::abs(int(draw::redOf(a)) - int(draw::redOf(b))) +
                    std::abs(int(draw::greenOf(a)) - int(draw::greenOf(b))) +
                    std::abs(int(draw::blueOf(a)) - int(draw::blueOf(b)));
      if (d > 24) ++different;
    }
  EXPECT_LE(different, picture.width() * picture.height() / 200) << "see " << written;
}

}  // namespace
}  // namespace guitest
