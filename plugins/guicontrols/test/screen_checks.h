#pragma once

// What the screen checks of every model share: the started model's host and
// the three plug-ins they read (the screens, the physical desk with its bays,
// the control types), found at the start of a check or the check stops there
// (ASSERT_NO_FATAL_FAILURE(findDoors())).

#include <gtest/gtest.h>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "physicaldesk/PhysicalDesk.h"
#include "zelktest/model_checks.h"

namespace guicontrols_checks {

class ScreenChecks {
 protected:
  explicit ScreenChecks(const zelktest::StartedModel& model) : host_(&model.host()) {}

  void findDoors() {
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    desk_ = physicaldesk::findPhysicalDesk(host_->plugins());
    types_ = guicontrols::findGuiControls(host_->plugins());
    ASSERT_NE(screens_, nullptr) << "GraphicalUI did not start";
    ASSERT_NE(desk_, nullptr) << "PhysicalDesk did not start";
    ASSERT_NE(types_, nullptr) << "GuiControls did not start";
  }

  zelkhost::InProcessHost* host_;
  graphicalui::GraphicalUI* screens_ = nullptr;
  physicaldesk::PhysicalDesk* desk_ = nullptr;
  guicontrols::GuiControls* types_ = nullptr;
};

}  // namespace guicontrols_checks
