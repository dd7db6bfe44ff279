// The library ZelkNetworkDialog.so: the window of the "Choose Network
// Adapter" dialog, loaded by the plug-in when the dialog is first shown.

#include <type_traits>

#include "ChooseNetworkAdapterDialogImpl.h"
#include "platform/api.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform/window/list_view.h"
#include "platform/window/messages.h"
#include "platform/window/widgets.h"

namespace network {

namespace {

// The dialog's layout in dialog units (422 by 157) at 8-point text: 1.5
// pixels across and 1.625 down per unit.
constexpr int across(int units) { return units * 3 / 2; }
constexpr int down(int units) { return units * 13 / 8; }

}  // namespace

class AdapterDialogWindow final : public plat::gui::Window {
 public:
  AdapterDialogWindow(const NetworkAdapters& adapters, std::int32_t& selected)
      : adapters_(adapters), selected_(selected) {}

  bool open() {
    plat::gui::WindowStyle style;
    style.topmost = true;
    const int width = across(422);
    const int height = down(157);
    plat::draw::Rect screen{0, 0, 1920, 1080};
    const auto displays = plat::gui::displays();
    if (!displays.empty()) {
      screen = displays.front().bounds;
    }
    const int left = screen.left + (screen.width() - width) / 2;
    const int top = screen.top + (screen.height() - height) / 2;
    if (!create(style, L"Choose Network Adapter", {left, top, left + width, top + height})) {
      return false;
    }
    const plat::draw::Rect listBounds{across(7), down(7), across(7 + 408), down(7 + 120)};
    const plat::draw::Rect okBounds{across(365), down(136), across(365 + 50), down(136 + 14)};
    list_.create(hwnd(), listBounds, {{L"Name", 0}, {L"Device Name", 0}});
    ok_.create(hwnd(), okBounds, L"OK", ChooseNetworkAdapterDialogImpl::kOkId);
    const plat::draw::Size client = clientSize();
    okRight_ = client.cx - okBounds.right;
    okBottom_ = client.cy - okBounds.bottom;
    listRight_ = client.cx - listBounds.right;
    listBottom_ = client.cy - listBounds.bottom;
    for (int column = 0; column < 2; ++column) {
      list_.setColumnWidth(column, list_.textWidth(list_.column(column).title) + 15);
    }
    for (std::size_t i = 0; i < adapters_.getCount(); ++i) {
      const NetworkAdapter& adapter = adapters_.getAt(i);
      list_.insertRow({adapter.friendlyName(), adapter.description()});
    }
    if (list_.rowCount() > 0) {
      list_.select(0);
      list_.scrollTo(0);
    }
    list_.fitColumn(0);
    list_.fitColumn(1);
    return true;
  }

  bool closed() const { return closed_; }
  plat::gui::ListView& list() { return list_; }
  plat::gui::Button& ok() { return ok_; }

 protected:
  std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
    switch (message) {
      case plat::gui::WM_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == ChooseNetworkAdapterDialogImpl::kOkId || id == ChooseNetworkAdapterDialogImpl::kCancelId) {
          close();
        }
        return 0;
      }
      case plat::WM_KEYDOWN:
        if (wParam == plat::gui::VK_ESCAPE || wParam == plat::gui::VK_RETURN) {
          close();
        }
        return 0;
      case plat::gui::WM_SIZE:
        layout();
        return 0;
      case plat::WM_CLOSE:
        close();
        return 0;
      default:
        return Window::onMessage(message, wParam, lParam);
    }
  }

 private:
  // OK and cancel alike keep the row that is selected.
  void close() {
    if (closed_) {
      return;
    }
    selected_ = list_.selectedRow();
    closed_ = true;
  }

  void layout() {
    if (!list_.exists() || !ok_.exists()) {
      return;
    }
    const plat::draw::Size client = clientSize();
    const plat::draw::Rect okNow = ok_.bounds();
    const int right = client.cx - okRight_;
    const int bottom = client.cy - okBottom_;
    ok_.move({right - okNow.width(), bottom - okNow.height(), right, bottom});
    const plat::draw::Rect listNow = list_.bounds();
    list_.move({listNow.left, listNow.top, client.cx - listRight_, client.cy - listBottom_});
    invalidate();
  }

  const NetworkAdapters& adapters_;
  std::int32_t& selected_;
  plat::gui::ListView list_;
  plat::gui::Button ok_;
  int okRight_ = 0, okBottom_ = 0, listRight_ = 0, listBottom_ = 0;
  bool closed_ = false;
};

}  // namespace network

extern "C" ZELK_EXPORT std::int32_t ZelkShowNetworkAdapterDialog(
    const network::NetworkAdapters& adapters, std::int32_t& selected,
    const network::ChooseNetworkAdapterDialogImpl::OpenedHandler& onOpened) {
  std::int32_t closedWith = selected;
  network::AdapterDialogWindow dialog(adapters, closedWith);
  if (!dialog.open()) {
    return -1;
  }
  if (onOpened) {
    onOpened(dialog, dialog.list(), dialog.ok());
  }
  // The dialog's own loop: the caller's thread serves every window it owns
  // (the rest of the console keeps drawing) until the dialog is closed.
  plat::Msg msg;
  while (!dialog.closed() && dialog.exists()) {
    if (!plat::getMessage(msg)) {
      // A quit request belongs to the thread's own loop: hand it back.
      plat::postQuitMessage(static_cast<std::int32_t>(msg.wParam));
      break;
    }
    plat::dispatchMessage(msg);
  }
  selected = dialog.closed() ? closedWith : dialog.list().selectedRow();
  dialog.destroy();
  return 1;
}

static_assert(std::is_same_v<decltype(ZelkShowNetworkAdapterDialog), network::ShowDialogEntry>);
