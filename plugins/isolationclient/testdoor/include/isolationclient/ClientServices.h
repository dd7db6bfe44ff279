#pragma once

// What the isolation client's handlers of every tree find in the host: the
// services of the plug-ins it depends on, looked up once at start. The patch
// root and the touch screens' model may be missing in a test that has no use
// for the pools and the tie-line page; the started client always has both.

#include <string>
#include <vector>

#include "automation/Automation.h"
#include "graphicalui/GraphicalUI.h"
#include "isolation/Isolation.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "selection/Selection.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace isolationclient {

struct ClientServices {
  isolation::Isolation& isolation;
  automation::Automation& automation;
  mixer::Mixer& mixer;
  virtualdesk::VirtualDesk& desk;
  selection::Selection& selection;
  status::Status& status;
  patch::Patch* patch;
  graphicalui::GraphicalUI* screens;
};

// The selection mode whose select keys isolate channels.
inline constexpr wchar_t kIsolationSelection[] = L"Isolation Selection";

// The "PatchPoint" of the pool point `member` of each entry of the patch pool,
// by entry index; null for an entry without that point. zelk::NotFoundException
// when the patch has no such pool; empty without a patch.
std::vector<zelk::Attribute*> poolPoints(patch::Patch* patch, const std::string& pool, const std::string& member);

// Sets or clears the hold of the target patch point the attribute refers to
// (a show load leaves a held target's patching alone); a reference to no
// target patch point holds nothing.
void holdPatchPoint(const zelk::Attribute& reference, bool on);

}  // namespace isolationclient
