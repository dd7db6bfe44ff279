// ZelkSystemStatusOverviewControlKex000: the system status overview of the
// larger models, 200 x 45 at full height (the boxes over the text line) or
// 200 x 22 at reduced height (the boxes, or the text line while a message is
// unread or cue comments are to be shown), in a grey outline.

#include "zelk/StatusOverviews.h"

namespace {

class ZelkSystemStatusOverviewControlKex000 final : public zelk::SystemStatusOverview {
 public:
  explicit ZelkSystemStatusOverviewControlKex000(zelk::ControlsLibrary* library)
      : SystemStatusOverview(library, zelk::OverviewLayout::Kex000) {}
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkSystemStatusOverviewControlKex000)
