// The plug-in "Gui" as the PC edition starts it on a machine with a display:
// the host on the whole built program folder of a Ke5k, without start
// switches (start mode 2), under a private X server (DISPLAY is set, so the
// GUI thread draws through the Xlib back end). The test reaches the windows
// only as a user would, with the pointer (XTest), and reads what the server
// shows; the main thread's side is read in the trees.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "platform/timer_queue.h"
#include "platform/window/window.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/started_host.h"
#include "zelktest/x_display.h"  // last: it takes back Xlib's macros

namespace {

namespace draw = plat::draw;
namespace stdfs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// What the server shows in the rectangle (screen coordinates); the image's
// own operations stand for Xutil's macros.
draw::Surface serverPicture(Display* display, const draw::Rect& r) {
  draw::Surface picture(r.width(), r.height());
  XImage* image = XGetImage(display, DefaultRootWindow(display), r.left, r.top, unsigned(r.width()),
                            unsigned(r.height()), AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  for (int y = 0; y < r.height(); ++y) {
    std::uint32_t* row = picture.row(y);
    for (int x = 0; x < r.width(); ++x)
      row[x] = 0xFF000000u | std::uint32_t(image->f.get_pixel(image, x, y) & 0xFFFFFF);
  }
  image->f.destroy_image(image);
  picture.markDirty();
  return picture;
}

std::size_t coloursOf(const draw::Surface& picture) {
  std::set<draw::Colour> seen;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      seen.insert(picture.pixel(x, y));
  return seen.size();
}

// Pixels of another colour than the background inside the frame.
int inkInside(const draw::Surface& picture, draw::Colour background) {
  int ink = 0;
  for (int y = 3; y < picture.height() - 3; ++y)
    for (int x = 3; x < picture.width() - 3; ++x)
      if (picture.pixel(x, y) != background) ++ink;
  return ink;
}

bool holds(const draw::Surface& picture, draw::Colour colour) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == colour) return true;
  return false;
}

int differentPixels(const draw::Surface& a, const draw::Surface& b) {
  int different = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++different;
  return different;
}

// The rectangle of the top-level X window under the pointer, from the server.
std::optional<draw::Rect> topLevelUnderPointer(Display* display) {
  ::Window root = 0, child = 0;
  int rx, ry, wx, wy;
  unsigned mask;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rx, &ry, &wx, &wy, &mask);
  XWindowAttributes attributes{};
  if (child == 0 || XGetWindowAttributes(display, child, &attributes) == 0) return std::nullopt;
  return draw::Rect{attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height};
}

// The names of this process's threads.
std::vector<std::string> threadNames() {
  std::vector<std::string> names;
  for (const stdfs::directory_entry& task : stdfs::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    names.push_back(name);
  }
  return names;
}

bool mapped(const std::string& module) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(module) != std::string::npos) return true;
  return false;
}

// Every value the attribute takes, in order.
struct ValueJournal final : zelk::AttributeEventSink {
  explicit ValueJournal(zelk::Attribute& watched) : attribute(watched) { attribute.addEventSink(this); }
  ~ValueJournal() { attribute.removeEventSink(this); }
  void attributeChanged(zelk::Attribute& a, const zelk::Attribute&) override { values.push_back(a.getValueAsLong()); }
  zelk::Attribute& attribute;
  std::vector<std::int32_t> values;
};

class XvfbHostGui : public testing::Test {
 protected:
  void SetUp() override {
    const stdfs::path xvfb = zelktest::XDisplay::findXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    const std::string display = server_.start(xvfb, "1600x1200x24");
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display.c_str(), 1);
    x_ = server_.probe();
    // The process's timer queue lives as long as the process does.
    (void)plat::TimerQueue::defaultQueue();
    before_ = threadNames();
    host_ = zelktest::startedHost(plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), L"Ke5k", scratch_.path() / "appdata");
    ASSERT_NE(host_->getPlugin(L"Gui"), nullptr) << "Gui did not start";
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    ASSERT_NE(screens_, nullptr);
    desk_ = physicaldesk::findPhysicalDesk(host_->plugins());
    ASSERT_NE(desk_, nullptr);
  }
  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
    ::unsetenv("DISPLAY");
  }

  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = host_->getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }
  zelk::Attribute& status(const std::string& category, const std::string& parameter, const std::string& attribute) {
    return at("Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\" + attribute);
  }
  // A bay's window of the kind (0 console, 1 fader emulation, 2 preview,
  // 3 and 4 the control bay's parts), once the GUI thread has told it.
  plat::Hwnd window(std::size_t bay, std::size_t kind) {
    const zelk::Attribute& handles = screens_->bays().getAt(bay).getAttributes().find("Window Handles");
    if (!zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; }, seconds(20))) return 0;
    return plat::Hwnd(std::uint32_t(handles.getValueAsLongArray()[kind]));
  }
  std::size_t controlBay() {
    for (std::size_t b = 0; b < screens_->bays().getCount(); ++b)
      if (window(b, 4) != 0) return b;
    return screens_->bays().getCount();
  }
  // Moves the pointer there; whether the server shows one of our windows.
  bool pointAt(draw::Point p) {
    bool shown = false;
    zelktest::pumpUntil([&] { return shown = server_.windowAt(p.x, p.y); }, seconds(20));
    return shown;
  }

  zelk::Attribute& desk(const std::string& path) { return at("PhysicalDesk\\" + path); }
  std::string bayName(std::size_t bay) const { return desk_->bays().getAt(bay).getName(); }
  // A press and release of the left button where the pointer is.
  void click() {
    XTestFakeButtonEvent(x_, 1, 1, CurrentTime);
    XSync(x_, 0);
    XTestFakeButtonEvent(x_, 1, 0, CurrentTime);
    XSync(x_, 0);
  }

  static stdfs::path output() { return std::getenv("ZELK_GUI_TEST_OUTPUT"); }
  // What the server shows of the window once it is the window's own picture
  // and not all one colour (written to the build folder either way); none
  // when that does not come.
  std::optional<draw::Surface> shownAsDrawn(plat::Hwnd hwnd, const std::string& file) {
    const std::optional<draw::Rect> placed = plat::gui::screenRect(hwnd);
    if (!placed) return std::nullopt;
    std::optional<draw::Surface> own;
    draw::Surface shown(1, 1);
    const bool same = zelktest::pumpUntil(
        [&] {
          own = plat::gui::snapshotOf(hwnd);
          shown = serverPicture(x_, *placed);
          return own && coloursOf(*own) > 1 && differentPixels(*own, shown) == 0;
        },
        seconds(20));
    EXPECT_TRUE(shown.writePng(output() / file));
    EXPECT_TRUE(same) << file << ": " << (own ? differentPixels(*own, shown) : -1)
                      << " pixels differ from the window's own picture";
    if (!same) return std::nullopt;
    return shown;
  }

  zelktest::XDisplay server_;
  Display* x_ = nullptr;
  std::vector<std::string> before_;  // the threads before the host started (names may still change)
  zelktest::ScratchFolder scratch_{"zelkxvfbgui"};
  std::unique_ptr<zelkhost::InProcessHost> host_;
  graphicalui::GraphicalUI* screens_ = nullptr;
  physicaldesk::PhysicalDesk* desk_ = nullptr;
};

// One start for the whole road: emulation and cursor on, the docked bay as
// the server shows it, a long press, the help box of "MENU", a press on
// "MENU", one on "COPY" lighting its LED, a drag of a fader strip's knob
// moving an input's level, and a stop that ends the thread,
// takes the windows off the server and unloads the module.
TEST_F(XvfbHostGui, TheKe5kStartsInEmulationTakesTheMouseShowsHelpAndStopsCleanly) {
  EXPECT_EQ(status("Gui", "DisplayMode", "EmulationEnabled").getValueAsLong(), 1);
  EXPECT_EQ(status("Gui", "CursorVisible", "Value").getValueAsLong(), 1);
  const std::vector<std::string> running = threadNames();
  EXPECT_NE(std::find(running.begin(), running.end(), "ZelkGui"), running.end());

  const plat::Hwnd console = window(0, 0);
  ASSERT_NE(console, 0u);
  const std::optional<draw::Rect> placed = plat::gui::screenRect(console);
  ASSERT_TRUE(placed);
  const draw::Point centre{(placed->left + placed->right) / 2, (placed->top + placed->bottom) / 2};
  ASSERT_TRUE(pointAt(centre)) << "the docked bay window is not on the server";
  {
    SCOPED_TRACE("screenshots");
    // The first bay's console window lies on top of the docked bays, with the
    // touch-screen template as the menus switch it on.
    status("Gui", "ShowTouchScreenTemplate", "Value").setValue(std::int32_t{1});
    const std::optional<draw::Surface> shown = shownAsDrawn(console, "xvfb_host_ke5k_bay1.png");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), 800);
    EXPECT_EQ(shown->height(), 600);
    EXPECT_GT(coloursOf(*shown), 1u);
    // Its navigation preview: the placed fader overviews, each a miniature
    // of its strip (the white of its unlit keys), none left blank.
    const std::optional<draw::Surface> preview = shownAsDrawn(window(0, 2), "xvfb_host_ke5k_preview1.png");
    ASSERT_TRUE(preview);
    EXPECT_FALSE(holds(*preview, draw::rgb(0x1E, 0x1E, 0x1E)));
    EXPECT_TRUE(holds(*preview, draw::rgb(255, 255, 255)));
    EXPECT_GT(coloursOf(*preview), 1u);
    ASSERT_TRUE(pointAt(centre));
    const std::optional<draw::Rect> main = topLevelUnderPointer(x_);
    ASSERT_TRUE(main);
    EXPECT_TRUE(serverPicture(x_, *main).writePng(output() / "xvfb_host_ke5k.png"));
    EXPECT_GT(main->width(), placed->width());
  }
  {
    SCOPED_TRACE("long press");
    ValueJournal left(status("Gui", "MouseEvent", "LeftButton"));
    ASSERT_TRUE(pointAt(centre));
    const auto pressed = std::chrono::steady_clock::now();
    XTestFakeButtonEvent(x_, 1, 1, CurrentTime);
    XSync(x_, 0);
    // Held until the long press is told (the publisher's own 500 ms timer).
    ASSERT_TRUE(zelktest::pumpUntil([&] { return left.values.size() == 2; }, seconds(10)))
        << testing::PrintToString(left.values);
    EXPECT_GE(std::chrono::steady_clock::now() - pressed, milliseconds(500));
    XTestFakeButtonEvent(x_, 1, 0, CurrentTime);
    XSync(x_, 0);
    ASSERT_TRUE(zelktest::pumpUntil([&] { return left.values.size() == 3; }, seconds(20)));
    EXPECT_EQ(left.values, (std::vector<std::int32_t>{1, 2, -1}));
    EXPECT_EQ(status("Gui", "MouseEvent", "Position").getValueAsLongArray(), (zelk::LongArray{centre.x, centre.y}));
  }
  {
    SCOPED_TRACE("help box");
    // MENU: the second cell of the master section's top right buttons.
    const plat::Hwnd master = window(controlBay(), 4);
    ASSERT_NE(master, 0u);
    const std::optional<draw::Rect> section = plat::gui::screenRect(master);
    ASSERT_TRUE(section);
    const draw::Point menu{section->left + 80, section->top + 10};
    zelk::Attribute& current = status("Offline Editor", "Help", "Current Help Text");
    ASSERT_TRUE(pointAt(menu));
    ASSERT_TRUE(zelktest::pumpUntil([&] { return !current.getValueAsString().empty(); }, seconds(10)))
        << "no help text after resting over MENU";
    const std::vector<std::wstring> entry =
        status("Offline Editor", "Help Texts", plat::toUtf8(current.getValueAsString())).getValueAsStringArray();
    ASSERT_FALSE(entry.empty());
    EXPECT_TRUE(entry[0].ends_with(L"\\Buttons\\MENU\\Attributes\\Value")) << plat::toUtf8(entry[0]);
    // The box lies 25 pixels below the pointer, from the pointer rightwards
    // or moved left to stay 10 pixels inside the main window.
    plat::Hwnd help = 0;
    ASSERT_TRUE(zelktest::pumpUntil(
        [&] {
          help = plat::gui::windowFromPoint({menu.x + 2, menu.y + 28});
          return help != 0 && help != master;
        },
        seconds(10)));
    const std::optional<draw::Rect> box = plat::gui::screenRect(help);
    ASSERT_TRUE(box);
    const std::optional<draw::Rect> main = topLevelUnderPointer(x_);
    ASSERT_TRUE(main);
    EXPECT_EQ(box->top, menu.y + 25);
    if (box->left != menu.x) {
      EXPECT_EQ(box->right, main->right - 10) << "left " << box->left;
    }
    // The server shows it: its background inside the frame, and its text.
    const draw::Colour background = draw::rgb(0xFF, 0xFF, 0xE1);
    const bool drawn = zelktest::pumpUntil(
        [&] {
          const draw::Surface picture = serverPicture(x_, *box);
          return picture.pixel(2, 2) == background && inkInside(picture, background) > 0;
        },
        seconds(20));
    ASSERT_TRUE(serverPicture(x_, *box).writePng(output() / "xvfb_host_ke5k_help.png"));
    EXPECT_TRUE(drawn);
  }
  {
    SCOPED_TRACE("MENU pressed");
    // The control bay starts on its screens: MENU presses the surface's key
    // and the touch screens show the main menu.
    const std::size_t bay = controlBay();
    const std::optional<draw::Rect> section = plat::gui::screenRect(window(bay, 4));
    ASSERT_TRUE(section);
    ValueJournal menu(desk("Bays\\" + bayName(bay) + "\\Buttons\\MENU\\Attributes\\Value"));
    ASSERT_TRUE(pointAt({section->left + 90, section->top + 24}));
    click();
    ASSERT_TRUE(zelktest::pumpUntil([&] { return menu.values.size() == 2; }, seconds(10)))
        << testing::PrintToString(menu.values);
    EXPECT_EQ(menu.values, (std::vector<std::int32_t>{1, 0}));
    const zelk::Attribute& touchTopLeft =
        screens_->bays().getAt(bay).areas().find("TouchTopLeft").getAttributes().find("Visible Screens");
    EXPECT_TRUE(zelktest::pumpUntil(
        [&] {
          return touchTopLeft.getValueAsStringArray() == (zelk::StringArray{L"Menu - Tabs", L"Menu - Main"});
        },
        seconds(10)));
  }
  {
    SCOPED_TRACE("COPY pressed");
    // COPY (the top left area's first column, third row) puts the console
    // into copy mode, whose lamp is the key's LED: lit in the tree and in the
    // picture the server shows of the key.
    const std::size_t bay = controlBay();
    const plat::Hwnd area = window(bay, 3);
    const std::optional<draw::Rect> section = plat::gui::screenRect(area);
    ASSERT_TRUE(section);
    ValueJournal copy(desk("Bays\\" + bayName(bay) + "\\Buttons\\COPY\\Attributes\\Value"));
    const zelk::Attribute& led = desk("Bays\\" + bayName(bay) + "\\Leds\\COPY\\Attributes\\Value");
    ASSERT_EQ(led.getValueAsLong(), 0);
    const std::optional<draw::Surface> unlit = shownAsDrawn(area, "xvfb_host_ke5k_copy_unlit.png");
    ASSERT_TRUE(unlit);
    const draw::Rect key{13, 95, 59, 141};
    ASSERT_TRUE(pointAt({section->left + 36, section->top + 118}));
    click();
    ASSERT_TRUE(zelktest::pumpUntil([&] { return copy.values.size() == 2; }, seconds(10)))
        << testing::PrintToString(copy.values);
    EXPECT_TRUE(zelktest::pumpUntil([&] { return led.getValueAsLong() == 1; }, seconds(10)));
    const auto changedInKey = [&](const draw::Surface& picture) {
      int changed = 0;
      for (int y = key.top; y < key.bottom; ++y)
        for (int x = key.left; x < key.right; ++x)
          if (unlit->pixel(x, y) != picture.pixel(x, y)) ++changed;
      return changed;
    };
    EXPECT_TRUE(zelktest::pumpUntil(
        [&] {
          const std::optional<draw::Surface> own = plat::gui::snapshotOf(area);
          return own && changedInKey(*own) > 20;
        },
        seconds(10)))
        << "the COPY key draws as it did before it was pressed";
    const std::optional<draw::Surface> lit = shownAsDrawn(area, "xvfb_host_ke5k_copy_lit.png");
    ASSERT_TRUE(lit);
    EXPECT_GT(changedInKey(*lit), 20) << "the server shows the COPY key as it was before it was pressed";
  }
  {
    SCOPED_TRACE("fader drag");
    // The lower part of a fader bay's preview shows its faders; strip 1's
    // knob dragged up moves its fader, the input's level and, with it, the
    // motor fader, the knob in the picture and the preview's fader overview.
    const std::size_t bay = controlBay() == 0 ? 1 : 0;
    const std::optional<draw::Rect> preview = plat::gui::screenRect(window(bay, 2));
    ASSERT_TRUE(preview);
    zelk::Attribute& faders = status("Gui", "DisplayMode", "FadersEmulationVisible");
    zelk::Attribute& shown = status("Gui", "DisplayMode", "EmulationBayIndex");
    ASSERT_TRUE(pointAt({preview->left + 10, preview->top + 120}));
    click();
    ASSERT_TRUE(zelktest::pumpUntil(
        [&] { return faders.getValueAsLong() == 1 && shown.getValueAsLong() == std::int32_t(bay); }, seconds(10)));
    const plat::Hwnd strips = window(bay, 1);
    const std::optional<draw::Rect> placed = plat::gui::screenRect(strips);
    ASSERT_TRUE(placed);
    const std::string strip = "Bays\\" + bayName(bay) + "\\Strips\\Strip 1\\";
    zelk::Attribute& fader = desk(strip + "Faders\\FADER\\Attributes\\Value");
    zelk::Attribute& motor = desk(strip + "Motors\\FADER\\Attributes\\Value");
    const std::int32_t before = motor.getValueAsLong();
    // The inputs' fader levels, to see the one the strip shows move.
    std::vector<std::pair<zelk::Attribute*, double>> levels;
    for (int input = 1; input <= 128; ++input) {
      zelk::Attribute* level = host_->getAttribute("Mixer\\Channels\\" + std::to_string(input) +
                                                   "\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue");
      if (level != nullptr) levels.emplace_back(level, level->getValueAsDouble());
    }
    ASSERT_FALSE(levels.empty());
    const std::optional<draw::Surface> still = shownAsDrawn(strips, "xvfb_host_ke5k_faders.png");
    ASSERT_TRUE(still);
    const std::optional<draw::Surface> previewStill = shownAsDrawn(window(bay, 2), "xvfb_host_ke5k_preview.png");
    ASSERT_TRUE(previewStill);
    // The knob's middle: the cap's zone starts 239 pixels below its place
    // on the 193-pixel travel, where 519 is the top.
    const draw::Point knob{placed->left + 25, placed->top + 193 * (519 - before) / 519 + 239 + 28};
    ASSERT_TRUE(pointAt(knob));
    XTestFakeButtonEvent(x_, 1, 1, CurrentTime);
    XSync(x_, 0);
    for (int up = 10; up <= 60; up += 10) {
      XTestFakeMotionEvent(x_, -1, knob.x, knob.y - up, CurrentTime);
      XSync(x_, 0);
      zelktest::pumpFor(milliseconds(50));
    }
    XTestFakeButtonEvent(x_, 1, 0, CurrentTime);
    XSync(x_, 0);
    // 60 pixels of the 193 are 161 steps of the fader's 520.
    const std::int32_t expected = std::min(before + 520 * 60 / 193, 519);
    EXPECT_TRUE(zelktest::pumpUntil([&] { return fader.getValueAsLong() == expected; }, seconds(10)))
        << fader.getValueAsLong() << " instead of " << expected;
    EXPECT_TRUE(zelktest::pumpUntil([&] { return motor.getValueAsLong() == expected; }, seconds(10)))
        << "the motor fader stands at " << motor.getValueAsLong();
    const auto movedLevels = std::count_if(levels.begin(), levels.end(), [](const auto& level) {
      return level.first->getValueAsDouble() != level.second;
    });
    EXPECT_EQ(movedLevels, 1) << "inputs whose fader level the drag moved";
    const std::optional<draw::Surface> moved = shownAsDrawn(strips, "xvfb_host_ke5k_faders_moved.png");
    ASSERT_TRUE(moved);
    EXPECT_GT(differentPixels(*still, *moved), 0) << "the knob did not move in the picture";
    // The preview's fader overview of strip 1 follows the motor fader.
    const std::optional<draw::Surface> previewMoved = shownAsDrawn(window(bay, 2), "xvfb_host_ke5k_preview_moved.png");
    ASSERT_TRUE(previewMoved);
    EXPECT_GT(differentPixels(*previewStill, *previewMoved), 0) << "the fader overview's knob did not move";
  }
  {
    SCOPED_TRACE("stop");
    host_->stop([] { zelktest::pumpMessages(); });
    host_.reset();
    const std::vector<std::string> left = threadNames();
    EXPECT_EQ(std::find(left.begin(), left.end(), "ZelkGui"), left.end());
    EXPECT_EQ(left.size(), before_.size()) << "threads are left: " << testing::PrintToString(left);
    EXPECT_FALSE(mapped("ZelkGui.so"));
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ASSERT_NE(XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count), 0);
    if (children != nullptr) XFree(children);
    EXPECT_EQ(count, 0u) << "windows are left on the server";
  }
}

}  // namespace
