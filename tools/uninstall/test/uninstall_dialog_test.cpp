// The uninstaller's question as a headless window: its picture in each state
// and the answers that the keys, the mouse and the close box give.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "UninstallDialog.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform/window/messages.h"

namespace draw = plat::draw;
namespace gui = plat::gui;

namespace {

class Dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::setDefaultBackend(gui::Backend::Headless);
    open();
  }
  void TearDown() override { dialog->destroy(); }
  void open() {
    if (dialog) dialog->destroy();
    dialog = std::make_unique<UninstallDialog>();
    ASSERT_TRUE(dialog->open({0, 0, UninstallDialog::width, UninstallDialog::height}));
  }

  void key(std::uint32_t code) { (void)plat::postMessage(dialog->hwnd(), plat::WM_KEYDOWN, code, 0); }
  void click(draw::Rect r) {
    const draw::Point at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    (void)plat::postMessage(dialog->hwnd(), gui::WM_LBUTTONDOWN, 0, gui::packPoint(at));
  }
  // Serves what is queued and paints; the picture, also written for a person
  // to look at when ZELK_TEST_PICTURES names a folder.
  draw::Surface picture(const std::string& name) {
    plat::Msg message{};
    while (plat::peekMessage(message, plat::PM_REMOVE)) {
      if (message.message != plat::WM_QUIT) plat::dispatchMessage(message);
    }
    dialog->invalidate();
    gui::updateWindows();
    if (const char* folder = std::getenv("ZELK_TEST_PICTURES")) {
      EXPECT_TRUE(dialog->writePng(std::filesystem::path(folder) / (name + ".png")));
    }
    return dialog->snapshot();
  }
  // Text is smoothed at its edges: only its strokes' middle comes out dark.
  static bool anyDark(const draw::Surface& s, const draw::Rect& area) {
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const draw::Colour c = s.pixel(x, y);
        if (draw::redOf(c) < 0x50 && draw::greenOf(c) < 0x50 && draw::blueOf(c) < 0x50) return true;
      }
    return false;
  }

  std::unique_ptr<UninstallDialog> dialog;
};

const draw::Colour kFocus = draw::rgb(0, 120, 215);

TEST_F(Dialog, ShowsTheQuestionTheBoxAndTheButtonsAndTicksTheBox) {
  draw::Surface idle = picture("uninstall-idle");
  const draw::Rect box = UninstallDialog::checkBoxRect();
  EXPECT_EQ(idle.pixel(3, 3), draw::rgb(240, 240, 240));
  EXPECT_TRUE(anyDark(idle, {20, 12, 420, 56}));  // the question
  EXPECT_TRUE(anyDark(idle, UninstallDialog::checkBoxLabelRect()));
  EXPECT_FALSE(anyDark(idle, {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2}));  // not ticked
  // Yes has the focus.
  EXPECT_EQ(idle.pixel(UninstallDialog::buttonRect(UninstallDialog::yesButton).left, 110), kFocus);
  EXPECT_NE(idle.pixel(UninstallDialog::buttonRect(UninstallDialog::noButton).left, 110), kFocus);
  EXPECT_TRUE(anyDark(idle, UninstallDialog::buttonRect(UninstallDialog::yesButton)));
  EXPECT_TRUE(anyDark(idle, UninstallDialog::buttonRect(UninstallDialog::noButton)));

  click(box);
  draw::Surface ticked = picture("uninstall-ticked");
  EXPECT_TRUE(dialog->removeShows());
  EXPECT_TRUE(anyDark(ticked, {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2}));
  EXPECT_EQ(ticked.pixel(box.left, box.top + 4), kFocus);
  EXPECT_FALSE(dialog->answer().has_value());
}

TEST_F(Dialog, AnswersFromKeysMouseAndCloseBox) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> keys;
    int clickButton;  // -1: none
    bool close;
    bool yes, removeShows;
  };
  const Case cases[] = {
      {"Enter: Yes, box as it is", {gui::VK_RETURN}, -1, false, true, false},
      {"Tab Tab: box, Space ticks, Enter: Yes", {gui::VK_TAB, gui::VK_TAB, gui::VK_SPACE, gui::VK_RETURN}, -1, false,
       true, true},
      {"Tab to No, Enter", {gui::VK_TAB, gui::VK_RETURN}, -1, false, false, false},
      {"ticked, then Escape: No removes nothing", {gui::VK_TAB, gui::VK_TAB, gui::VK_SPACE, gui::VK_ESCAPE}, -1, false,
       false, false},
      {"click No", {}, UninstallDialog::noButton, false, false, false},
      {"click Yes", {}, UninstallDialog::yesButton, false, true, false},
      {"close box", {}, -1, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    for (const std::uint32_t code : c.keys) key(code);
    if (c.clickButton >= 0) click(UninstallDialog::buttonRect(c.clickButton));
    if (c.close) (void)plat::postMessage(dialog->hwnd(), plat::WM_CLOSE, 0, 0);
    const UninstallDialog::Answer answer = dialog->run();
    EXPECT_EQ(answer.yes, c.yes);
    EXPECT_EQ(answer.removeShows, c.removeShows);
  }
}

}  // namespace
