#pragma once

// A test factory of the GUI model's control collections, standing in for the
// Gui plug-in's control creation: each control placed on the screen becomes
// a guimodel::Control of the control type its string "ControlName" names
// (looked up in the control types, e.g. zelktest::GuiControlsDouble), bound
// without channel (or, when the placed control has the string "Channel", for
// that mixer channel and its string "Strip", default "1"). Controls whose
// type is unknown are left out. No control is hosted anywhere: only the
// model's messages go to the window.
//
//   zelktest::GuiTestControlsFactory factory({tables, &channelIndex}, mixer);
//   guimodel::Bays bays(factory);
//
// A test using it links ZelkGuiModel.

#include <memory>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "guimodel/Control.h"
#include "guimodel/Controls.h"
#include "mixer/Mixer.h"
#include "platform/text.h"

namespace zelktest {

class GuiTestControls final : public guimodel::Controls {
 public:
  void setWindow(plat::Hwnd window) override {
    for (const std::unique_ptr<guimodel::Control>& control : controls)
      control->setWindow(window);
  }
  void flush() override {
    for (const std::unique_ptr<guimodel::Control>& control : controls)
      control->flush();
  }

  std::vector<std::unique_ptr<guimodel::Control>> controls;
};

class GuiTestControlsFactory final : public guimodel::ControlsFactory {
 public:
  GuiTestControlsFactory(guimodel::BindingServices services, mixer::Mixer* mixer = nullptr)
      : services_(services), mixer_(mixer) {}

  std::unique_ptr<guimodel::Controls> create(graphicalui::Screen& screen, guicontrols::ControlTypes& types,
                                             guimodel::BayContext& context, plat::Hwnd window) override {
    auto made = std::make_unique<GuiTestControls>();
    std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> placed(screen.controls().iterator());
    for (; !placed->atEnd(); placed->next()) {
      graphicalui::Control& item = *placed->current();
      const zelk::Attribute* name = item.getAttributes().lookup("ControlName");
      guicontrols::ControlType* type = name != nullptr ? types.lookup(plat::toUtf8(name->getValueAsString())) : nullptr;
      if (type == nullptr) continue;
      auto control = std::make_unique<guimodel::Control>(item, *type, context, services_);
      const zelk::Attribute* channel = item.getAttributes().lookup("Channel");
      if (channel != nullptr && mixer_ != nullptr) {
        const zelk::Attribute* strip = item.getAttributes().lookup("Strip");
        control->bindProperties(mixer_->channels().find(plat::toUtf8(channel->getValueAsString())),
                                strip != nullptr ? plat::toUtf8(strip->getValueAsString()) : std::string("1"));
      } else {
        control->bindProperties();
      }
      control->setWindow(window);
      made->controls.push_back(std::move(control));
    }
    return made;
  }

 private:
  guimodel::BindingServices services_;
  mixer::Mixer* mixer_;
};

}  // namespace zelktest
