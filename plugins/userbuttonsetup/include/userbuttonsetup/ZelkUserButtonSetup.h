#pragma once

// The plug-in "UserButtonSetup": two setup dialogues of the control bay held
// in the status tree. The encoder rows' user values ("Tactronic User Setup" /
// "SETUP Controls": a knob steps through the buses a row may show, a select
// confirms one, whose number then fills the row's "User Mode Values" and the
// desk's "Upper" or "Lower TCX Encoder Assign"), and the encoder-mode user
// keys ("Encoder Mode User Setup" / "SETUP Controls": a picked label shown
// after a validity test, stored as the key's assigned parameter when
// confirmed, the EQ Q names following "EQ Unit Selection"). The physical
// control bay's keys "SETUP TACTRONIX" and "SETUP encoder mode" open them.
// The plug-in keeps no tree and offers no service.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace userbuttonsetup {

class ZELK_EXPORT UserButtonSetupView {
 public:
  // Whether the dialogues are bound (after a start on a host with Status).
  virtual bool bound() const = 0;

 protected:
  ~UserButtonSetupView() = default;
};

class ZELK_EXPORT ZelkUserButtonSetup : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"UserButtonSetup";

 protected:
  ~ZelkUserButtonSetup() override = default;
};

}  // namespace userbuttonsetup
