#pragma once

// The plug-in "MirakMatrix": the matrix outputs of the console. The mixer has
// a fixed pool of matrix channels ("Type" "Matrix"); a bus switched to the
// bus type 2 borrows the first free one, and while it keeps the type its
// matrix controls ("Matrix Contributions", talkback and oscillator switches,
// width) are tied to that matrix's function "Matrix". A bus refused a matrix
// (pool exhausted) is set back to type 1. At start it patches every matrix's
// default sources (bus matrix sends, oscillator, talkback) and keeps each
// source's "Connected Type" and "Connected Format" up to date.
//
// It also publishes, in the status category "Solo", which matrix the soloed
// output bus holds ("Active Matrix Solo", its label and colour), and lets
// each fader bay that follows a matrix ("FollowMatrixSolo", written by the
// logic rules) select one of that matrix's sources for patching with the
// strips' source keys ("SelectedMatrixSourcePatch", "SelectedPatchPoint L").
//
// It owns no tree and offers no service. A change made with the long context
// 100 counts as the system's own (a recall-like change): it lends and takes
// back no matrix by itself, the recalled "Assigned Bus Channel" decides.
// Main thread only.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace mirakmatrix {

class ZELK_EXPORT ZelkMirakMatrix : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"MirakMatrix";

 protected:
  ~ZelkMirakMatrix() override = default;
};

}  // namespace mirakmatrix
