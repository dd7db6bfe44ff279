#pragma once

// The modal "Choose Network Adapter" list: one row per adapter of the
// collection (name, device name), an OK button at the lower right corner
// that stays there when the window is resized. OK, Return, Escape and the
// window's close all store the selected row and end with 1. Shown on the
// calling thread, which it blocks until the dialog is closed.
//
// The dialog's window, and with it the window and drawing layer, lives in
// the shared library ZelkNetworkDialog.so, loaded when the dialog is first
// shown: the plug-in itself links no drawing library.

#include <cstdint>
#include <functional>

#include "network/Network.h"

namespace plat::gui {
class Button;
class ListView;
class Window;
}  // namespace plat::gui

namespace network {

class ChooseNetworkAdapterDialogImpl final : public ChooseNetworkAdapterDialog {
 public:
  static constexpr int kListId = 1001;
  static constexpr int kOkId = 1;
  static constexpr int kCancelId = 2;

  using OpenedHandler =
      std::function<void(plat::gui::Window& dialog, plat::gui::ListView& list, plat::gui::Button& ok)>;

  explicit ChooseNetworkAdapterDialogImpl(const NetworkAdapters& adapters);

  std::int32_t show() override;
  std::int32_t selectedIndex() override { return selected_; }

  // Called once the dialog is open, with its window (tests drive and picture
  // it from here).
  OpenedHandler onOpened;

 private:
  const NetworkAdapters& adapters_;
  std::int32_t selected_ = -1;
};

// The entry of ZelkNetworkDialog.so: shows the dialog over the adapters and
// runs it until it is closed; 1 with `selected` set to the row selected at
// the close, -1 when it could not be shown.
inline constexpr wchar_t kDialogLibraryFile[] = L"ZelkNetworkDialog.so";
using ShowDialogEntry = std::int32_t(const NetworkAdapters& adapters, std::int32_t& selected,
                                     const ChooseNetworkAdapterDialogImpl::OpenedHandler& onOpened);
inline constexpr char kShowDialogEntry[] = "ZelkShowNetworkAdapterDialog";

}  // namespace network
