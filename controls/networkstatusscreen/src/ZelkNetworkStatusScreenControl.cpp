// ZelkNetworkStatusScreenControl: a NETWORK page of the System menu with no
// content of its own (the Quillbox page, and the wireless page until its
// device list comes): the ground, the category column with NETWORK shown and
// the NETWORK pages' column with its page lit.

#include "zelk/NetworkStatusScreen.h"

namespace {

class ZelkNetworkStatusScreenControl final : public zelk::NetworkStatusScreen {
 public:
  using NetworkStatusScreen::NetworkStatusScreen;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkNetworkStatusScreenControl)
