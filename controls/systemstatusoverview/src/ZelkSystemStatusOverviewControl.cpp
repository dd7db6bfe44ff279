// ZelkSystemStatusOverviewControl: the system status overview of Ke1, Ta2,
// Zo4 and Di6, 200 x 45: the five status boxes (or OFFLINE) over the line of
// the unread system message, their count or the selected cue's comment, in a
// 3-D frame.

#include "zelk/StatusOverviews.h"

namespace {

class ZelkSystemStatusOverviewControl final : public zelk::SystemStatusOverview {
 public:
  explicit ZelkSystemStatusOverviewControl(zelk::ControlsLibrary* library)
      : SystemStatusOverview(library, zelk::OverviewLayout::Compact) {}
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkSystemStatusOverviewControl)
