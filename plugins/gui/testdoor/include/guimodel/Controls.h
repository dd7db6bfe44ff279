#pragma once

// The controls of one visible screen of an area: placed, bound and flushed
// as a whole. The Gui plug-in gives the factory that makes them; the area
// only asks it for one collection per visible screen.

#include <memory>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "platform/messages.h"

namespace guimodel {

class BayContext;

class Controls {
 public:
  virtual ~Controls() = default;
  // The bay window that shows the controls; 0 while none does.
  virtual void setWindow(plat::Hwnd window) = 0;
  // Sends the pending changes of every control that has a window.
  virtual void flush() = 0;
};

class ControlsFactory {
 public:
  // The controls of the screen, placed and bound for the bay, their add
  // messages posted when the window is known.
  virtual std::unique_ptr<Controls> create(graphicalui::Screen& screen, guicontrols::ControlTypes& types,
                                           BayContext& context, plat::Hwnd window) = 0;

 protected:
  ~ControlsFactory() = default;
};

}  // namespace guimodel
