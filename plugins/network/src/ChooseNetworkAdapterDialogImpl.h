#pragma once

// The modal "Choose Network Adapter" list: one row per adapter of the
// collection (name, device name), an OK button at the lower right corner
// that stays there when the window is resized. OK, Return, Escape and the
// window's close all store the selected row and end with 1. Shown on the
// calling thread, which it blocks until the dialog is closed.

#include <cstdint>
#include <functional>
#include <memory>

#include "network/Network.h"
#include "platform/window/list_view.h"
#include "platform/window/widgets.h"

namespace network {

class ChooseNetworkAdapterDialogImpl final : public ChooseNetworkAdapterDialog {
 public:
  static constexpr int kListId = 1001;
  static constexpr int kOkId = 1;
  static constexpr int kCancelId = 2;

  explicit ChooseNetworkAdapterDialogImpl(const NetworkAdapters& adapters);
  ~ChooseNetworkAdapterDialogImpl();

  std::int32_t show() override;
  std::int32_t selectedIndex() override { return selected_; }

  // Called once the dialog is open, with its window (tests drive and picture
  // it from here).
  std::function<void(plat::gui::Window& dialog, plat::gui::ListView& list, plat::gui::Button& ok)> onOpened;

 private:
  class DialogWindow;

  const NetworkAdapters& adapters_;
  std::int32_t selected_ = -1;
};

}  // namespace network
