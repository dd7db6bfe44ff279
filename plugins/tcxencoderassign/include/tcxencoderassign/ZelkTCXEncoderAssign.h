#pragma once

// The plug-in "TCXEncoderAssign": which bus the encoders of the fader bays'
// Tactronix touch screens send to. The screen named in
// system/tcxEncoderAssign/tcxEncoderassign.xml carries, per channel strip, a
// column of conditional control groups of bus sends; the file groups them
// into encoder rows ("Upper TCX Encoder Assign" and, but on Ke1, "Lower TCX
// Encoder Assign") over the bays it names. Assigning a row to a bus, or to a
// list of buses (one per group and bay), rewrites the bus number in each
// group's first condition path ("...\<n> Bus Pan\...") and in its controls'
// "ControlName" ("BusSend1-16{<n>}", "BusSend17-32{<n>}") and rebuilds the
// placed controls of those groups.
//
// Each row runs the assign modes of system/tcxEncoderAssign/assignmodes.xml
// in rising priority: "User" (the status "Desk" / <row> "Default Mode Values",
// or its "User Mode Values" while the control bay's "User Row Assign" LED is
// lit), "FastAssign" (the row's fast-assign key, then a bus's "Fast Assign"
// picks the bus of the whole row) and "Follow" (the bus of "Solo" / "Active
// Output Solo" while "Desk" / "Current Follow Solo" follows the row).
//
// No tree and no service of its own; the view is for the checks of the
// running system. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace tcxencoderassign {

class ZELK_EXPORT TCXEncoderAssignView {
 public:
  // The rows built by the last start, in configuration order (empty when
  // stopped or when the start failed).
  virtual std::vector<std::string> rowNames() const = 0;
  // The row's current assign mode ("User", "FastAssign", "Follow"); empty
  // for a row that does not exist.
  virtual std::string currentMode(const std::string& row) const = 0;

 protected:
  ~TCXEncoderAssignView() = default;
};

class ZELK_EXPORT ZelkTCXEncoderAssign : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"TCXEncoderAssign";

 protected:
  ~ZelkTCXEncoderAssign() override = default;
};

}  // namespace tcxencoderassign
