#pragma once

// The plug-in "ShowManagement": the show menu of the control bay's touch
// screen. It keeps the local and the USB show lists, answers the menu's keys
// (load, save, save as, rename, delete, import, export, scrolling, the USB
// keys, the channel labels and the exception reports) and asks the operator
// through the control bay's "ConfirmationRequest" and "ConfirmedAction". It
// offers no service and keeps no tree of its own.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace showmanagement {

class ZELK_EXPORT ZelkShowManagement : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ShowManagement";

 protected:
  ~ZelkShowManagement() override = default;
};

}  // namespace showmanagement
