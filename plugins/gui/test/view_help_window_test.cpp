// The help box: the help texts of the real status tree turned into the
// box's text, posted as UTF-8 to the help window, which places itself
// beside the pointer in a parent window of the headless window layer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "guimessage/Messages.h"
#include "guimodel/HelpTexts.h"
#include "guiview/HelpWindow.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "status/Status.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace guitest {
namespace {

namespace draw = plat::draw;
namespace gui = plat::gui;

// Each placement is kept, not just the latest, so a test can count them and still compare the last
// one. The hide calls are counted because a flag could not tell one call from two.
struct Placements final : guiview::HelpWindowEventSink {
  std::vector<draw::Rect> shown;
  int hidden = 0;
  void helpShown(const draw::Rect& rect) override { shown.push_back(rect); }
  void helpHidden() override { ++hidden; }
};

class HelpWindowTest : public testing::Test {
 protected:
  // The back end is chosen before the first window is created, and the folder and product are set
  // before the plugins start. A failed ASSERT here skips the test body, but googletest still runs
  // TearDown, so that has to cope with empty pointers.
  void SetUp() override {
    ASSERT_TRUE(gui::useBackend(gui::Backend::Headless));
    host.mainDirectory = program.mainDirectory();
    host.product = L"Ke5k";
    host.startTestPlugins();
    status = status::findStatus(host);
    ASSERT_NE(status, nullptr);
    texts = std::make_unique<guimodel::HelpTexts>(*status);
    gui::WindowStyle style;
    style.frame = gui::Frame::Plain;
    ASSERT_TRUE(parent.create(style, L"", {100, 100, 900, 700}));
    // The lambda reads the field at each call, so a test moves the pointer just by assigning to
    // it.
    help = std::make_unique<guiview::HelpWindow>(parent.hwnd(), placements, [this] { return pointer; });
  }
  // The texts go first so that they no longer follow the status tree, then the help box before the
  // parent whose handle it was given. The host is released last because the texts and the status
  // pointer refer to its tree.
  void TearDown() override {
    texts.reset();
    help.reset();
    parent.destroy();
    zelktest::pumpFor(std::chrono::milliseconds(1));
    guimessage::discardPending();
    host.releaseAll();
  }
  zelk::Attribute& editor(const char* parameter, const std::string& attribute) {
    return status->categories().find("Offline Editor").parameters().find(parameter).getAttributes().find(attribute);
  }
  std::wstring shortcut(const std::string& name) {
    return editor("Keyboard Shortcuts", name).getValueAsStringArray()[0];
  }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  status::Status* status = nullptr;
  std::unique_ptr<guimodel::HelpTexts> texts;
  gui::Window parent;
  Placements placements;
  draw::Point pointer{300, 300};  // screen; (200, 200) in the parent
  std::unique_ptr<guiview::HelpWindow> help;
};

TEST_F(HelpWindowTest, TheTextTheShortcutTheEmptyLineAndWhatNamesNothing) {
  // The expected keys come from the tree itself. They must not be empty, or the first case would
  // expect a text ending in two line breaks and the second would expect nothing.
  const std::wstring keys = shortcut("Shortcut 20");
  ASSERT_FALSE(keys.empty());
  struct Case {
    zelk::StringArray entry;
    std::wstring shown;
  };
  // Element 1 of an entry is the text and element 2 names a shortcut; element 0 shows up in no
  // result. The empty line appears only between a text and keys that both exist.
  const Case cases[] = {
      {{L"path", L"Opens the menu", L"Shortcut 20"}, L"Opens the menu\n\n" + keys},
      {{L"path", L"", L"Shortcut 20"}, keys},              // an empty text: the keys alone
      {{L"path", L"Just the text"}, L"Just the text"},     // two elements: no shortcut
      {{L"path", L"Text", L"No such shortcut"}, L"Text"},  // a shortcut naming nothing: the text alone
      {{L"path"}, L""},                                    // no text at all
  };
  for (const Case& c : cases) {
    editor("Help Texts", "Help Text 3").setValue(c.entry);
    EXPECT_EQ(texts->textOf("Help Text 3"), c.shown) << plat::toUtf8(c.shown);
  }
  EXPECT_EQ(texts->textOf("No such help text"), L"");
  EXPECT_EQ(texts->textOf(""), L"");
}

TEST_F(HelpWindowTest, ATextCrossesAsUtf8AndAnEmptyNameHidesTheBoxTellingTheSinkOnce) {
  // These characters take more than one byte each in UTF-8, so a conversion missing on either side
  // would change the text.
  editor("Help Texts", "Help Text 3").setValue(zelk::StringArray{L"path", L"Lautstärke – Ω"});
  editor("Help", "Current Help Text").setValue(std::wstring(L"Help Text 3"));
  zelktest::pumpFor(std::chrono::milliseconds(5));
  EXPECT_TRUE(placements.shown.empty()) << "no window known: nothing posted";

  texts->setTargetWindow(help->hwnd());
  // The name already is "Help Text 3", so setting it again would be no change. Going through "Help
  // Text 4" makes two changes, hence the two placements awaited below.
  editor("Help", "Current Help Text").setValue(std::wstring(L"Help Text 4"));
  editor("Help", "Current Help Text").setValue(std::wstring(L"Help Text 3"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return placements.shown.size() == 2; }));
  EXPECT_EQ(help->text(), L"Lautstärke – Ω");
  EXPECT_TRUE(help->visible());
  const draw::Rect box = placements.shown.back();
  // The pointer at (300, 300) on the screen is (200, 200) in the parent, whose corner is at (100,
  // 100). The box starts at that x and 25 below that y.
  EXPECT_EQ(box.left, 200);
  EXPECT_EQ(box.top, 225);
  EXPECT_GT(box.width(), 12);

  editor("Help", "Current Help Text").setValue(std::wstring());
  ASSERT_TRUE(zelktest::pumpUntil([&] { return placements.hidden == 1; }));
  // The extra pumping gives a second hide call time to arrive before the count is checked again.
  zelktest::pumpFor(std::chrono::milliseconds(5));
  EXPECT_EQ(placements.hidden, 1);
  EXPECT_FALSE(help->visible());
  EXPECT_EQ(help->text(), L"Lautstärke – Ω") << "the old text is kept";
}

TEST_F(HelpWindowTest, NearTheRightEdgeTheBoxMovesLeftAndNearTheBottomAboveThePointer) {
  help->setText("A help text");
  const draw::Rect free = placements.shown.back();
  // The box adds 12 to the text in each direction. Taking w and h from a first placement keeps the
  // expectations free of the font's measures; the bottom is 225 + h + 12, which is 200 + h + 37.
  const int w = free.width() - 12, h = free.height() - 12;
  EXPECT_EQ(free, (draw::Rect{200, 225, 200 + w + 12, 200 + h + 37}));

  pointer = {100 + 790, 300};  // 790 in the parent, 800 wide
  help->setText("A help text");
  const draw::Rect right = placements.shown.back();
  EXPECT_EQ(right.right, 800 - 10);
  EXPECT_EQ(right.width(), w + 12);

  // Below the pointer the box would start at 615, past the parent's height of 600. Placed above,
  // it ends at 590 - 17 + 12 = 585, whatever the text's height.
  pointer = {300, 100 + 590};  // 590 in the parent, 600 high
  help->setText("A help text");
  const draw::Rect above = placements.shown.back();
  EXPECT_EQ(above.top, 590 - 17 - h);
  EXPECT_EQ(above.bottom, above.top + h + 12);
  EXPECT_EQ(help->bounds(), above);
}

}  // namespace
}  // namespace guitest
