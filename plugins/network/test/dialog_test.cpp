// The choose dialog on the headless window back end: its rows, its closing
// keys and buttons, its layout after a resize, and its picture.

#include <gtest/gtest.h>

#include "network_fixture.h"
#include "platform/draw/surface.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform/window/list_view.h"
#include "platform/window/messages.h"
#include "platform/window/widgets.h"
#include "platform/window/window.h"
#include "zelktest/scratch_folder.h"

namespace network::test {
namespace {

// Opens the adapter chooser over three scripted interfaces and drives it from inside. show() does
// not return until the dialog closes, so each test sets onOpened first, and that callback inspects
// the open window and posts the message that closes it. What the callback learns is kept in
// variables outside it and checked after show() returns. The same dialog object can be shown
// again, and the index it stored last can be read between showings.
class DialogTest : public NetworkFixture {
 protected:
  void SetUp() override {
    // The back end is chosen before anything can create a window, so the tests need no display.
    plat::gui::useBackend(plat::gui::Backend::Headless);
    backend->linkList = {ethernet(2, "enp1s0"), ethernet(3, "enp2s0"), ethernet(4, "wlp3s0")};
    backend->linkList[2].description = L"iwlwifi";
    start();
    // The cast reaches the implementation, which has the onOpened hook and the button ids that the
    // tests use.
    dialog = dynamic_cast<ChooseNetworkAdapterDialogImpl*>(root->chooseNetworkAdapterDialog());
    ASSERT_NE(dialog, nullptr);
  }

  ChooseNetworkAdapterDialogImpl* dialog = nullptr;
};

TEST_F(DialogTest, ListsTheAdaptersAndClosingKeepsTheSelection) {
  // Until the dialog has been closed once, no choice is stored, and -1 stands for that.
  EXPECT_EQ(dialog->selectedIndex(), -1);
  std::vector<std::wstring> names;
  dialog->onOpened = [&](plat::gui::Window& window, plat::gui::ListView& list, plat::gui::Button&) {
    for (int row = 0; row < list.rowCount(); ++row) {
      names.push_back(list.cell(row, 0) + L"|" + list.cell(row, 1));
    }
    // The first row is selected on opening although selectedIndex() is still -1: the stored index
    // follows only when the dialog closes.
    EXPECT_EQ(list.selectedRow(), 0);
    EXPECT_EQ(list.column(1).title, L"Device Name");
    EXPECT_EQ(window.title(), L"Choose Network Adapter");
    // The key is posted and not handled at once, so the callback returns before the dialog closes.
    plat::postMessage(window.hwnd(), plat::WM_KEYDOWN, plat::gui::VK_ESCAPE, 1);
  };
  EXPECT_EQ(dialog->show(), 1);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"enp1s0|e1000e", L"enp2s0|e1000e", L"wlp3s0|iwlwifi"}));
  // Escape is no cancel in the usual sense: it stores the selected row, here 0, and show() returns
  // 1 just as it does for OK.
  EXPECT_EQ(dialog->selectedIndex(), 0);

  // OK stores the row the user chose.
  dialog->onOpened = [&](plat::gui::Window& window, plat::gui::ListView& list, plat::gui::Button&) {
    list.select(2);
    plat::postMessage(window.hwnd(), plat::gui::WM_COMMAND, ChooseNetworkAdapterDialogImpl::kOkId, 0);
  };
  EXPECT_EQ(dialog->show(), 1);
  EXPECT_EQ(dialog->selectedIndex(), 2);
}

TEST_F(DialogTest, ResizingKeepsTheButtonInTheCornerAndTheListGrows) {
  dialog->onOpened = [&](plat::gui::Window& window, plat::gui::ListView& list, plat::gui::Button& ok) {
    const plat::draw::Size before = window.clientSize();
    const plat::draw::Rect okBefore = ok.bounds();
    const plat::draw::Rect listBefore = list.bounds();
    const plat::draw::Rect frame = window.bounds();
    // The rectangle holds edges and not a size, so moving only the right and bottom edges makes
    // the window 100 wider and 50 higher with its top left corner in place.
    window.move({frame.left, frame.top, frame.right + 100, frame.bottom + 50});
    plat::Msg msg;
    // The callback runs inside show(), so it empties the queue itself to have pending messages
    // handled before the new bounds are measured.
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      plat::dispatchMessage(msg);
    }
    const plat::draw::Size after = window.clientSize();
    ASSERT_EQ(after.cx - before.cx, 100);
    EXPECT_EQ(ok.bounds().right, okBefore.right + 100);
    EXPECT_EQ(ok.bounds().bottom, okBefore.bottom + 50);
    // An unchanged width together with a right edge 100 further on means that the button moved and
    // did not stretch. The list keeps its left edge and does stretch.
    EXPECT_EQ(ok.bounds().width(), okBefore.width());
    EXPECT_EQ(list.bounds().left, listBefore.left);
    EXPECT_EQ(list.bounds().right, listBefore.right + 100);
    EXPECT_EQ(list.bounds().bottom, listBefore.bottom + 50);
    plat::postMessage(window.hwnd(), plat::gui::WM_COMMAND, ChooseNetworkAdapterDialogImpl::kCancelId, 0);
  };
  EXPECT_EQ(dialog->show(), 1);
}

TEST_F(DialogTest, RendersToAPicture) {
  zelktest::ScratchFolder folder("network-dialog");
  const std::filesystem::path file = folder.path() / "choose.png";
  plat::draw::Rect listBounds;
  plat::draw::Rect okBounds;
  dialog->onOpened = [&](plat::gui::Window& window, plat::gui::ListView& list, plat::gui::Button& ok) {
    // Outstanding painting is done now, so that the picture shows the finished dialog.
    plat::gui::updateWindows();
    // The bounds are copied out because the controls belong to the open dialog, while the pixels
    // are checked after it has closed.
    listBounds = list.bounds();
    okBounds = ok.bounds();
    EXPECT_TRUE(window.writePng(file));
    plat::postMessage(window.hwnd(), plat::gui::WM_COMMAND, ChooseNetworkAdapterDialogImpl::kOkId, 0);
  };
  ASSERT_EQ(dialog->show(), 1);
  const auto picture = plat::draw::Surface::loadPng(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 633);
  EXPECT_EQ(picture->height(), 255);
  // The first row is selected: its band carries the selection colour.
  const int rowY = listBounds.top + plat::gui::ListView::headerHeight + 4;
  int selectionPixels = 0;
  for (int x = listBounds.left; x < listBounds.right; ++x) {
    selectionPixels += picture->pixel(x, rowY) == plat::draw::rgb(0, 120, 215) ? 1 : 0;
  }
  EXPECT_GT(selectionPixels, 20);
  // The list's field is white, the dialog's face grey, the button drawn.
  EXPECT_EQ(picture->pixel(listBounds.right - 5, listBounds.bottom - 5), plat::draw::rgb(255, 255, 255));
  EXPECT_EQ(picture->pixel(3, 3), plat::draw::rgb(240, 240, 240));
  // Any pixel in the button's rectangle that differs from the dialog's grey counts as drawn. An
  // unpainted button would leave the count at 0.
  int buttonInk = 0;
  for (int x = okBounds.left; x < okBounds.right; ++x) {
    for (int y = okBounds.top; y < okBounds.bottom; ++y) {
      buttonInk += picture->pixel(x, y) != plat::draw::rgb(240, 240, 240) ? 1 : 0;
    }
  }
  EXPECT_GT(buttonInk, 30);
}

}  // namespace
}  // namespace network::test
