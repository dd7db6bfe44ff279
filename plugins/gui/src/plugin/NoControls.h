#pragma once

// The control collections and the hosting while no control creation is
// built: every shown screen gets an empty collection, so nothing is posted
// to the bay windows and nothing is hosted.

#include <memory>

#include "guimodel/Controls.h"
#include "guiview/Hosting.h"

namespace gui {

class NoControls final : public guimodel::ControlsFactory, public guiview::ControlHosting {
 public:
  std::unique_ptr<guimodel::Controls> create(graphicalui::Screen&, guicontrols::ControlTypes&, guimodel::BayContext&,
                                             plat::Hwnd) override {
    return std::make_unique<Empty>();
  }
  std::unique_ptr<guiview::HostedControl> host(const guimessage::ControlPlacement&) override { return nullptr; }

 private:
  struct Empty final : guimodel::Controls {
    void setWindow(plat::Hwnd) override {}
    void flush() override {}
  };
};

}  // namespace gui
