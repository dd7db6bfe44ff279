#pragma once

// Patch points without the plug-in, for programs that link the patching code
// (benchmarks, tools): a tree of point types of the caller's own, with the
// kinds the console patches and the I/O cards build, bound to attributes the
// caller owns (which must outlive the tree). The tree answers the points'
// questions to the root as an unstarted root does: no snapshot recall, no
// tie lines. One tree at a time; the calling thread plays the main thread.

#include <memory>
#include <string>
#include <vector>

#include "patch/PatchPoint.h"
#include "zelk/Attribute.h"

namespace patch {

// The attributes of a mixer parameter or an I/O port that a point binds;
// any may be null (the point then leaves that part out).
struct BoundAttributes {
  zelk::Attribute* autoMode = nullptr;
  zelk::Attribute* value = nullptr;
  zelk::Attribute* audioValue = nullptr;
  zelk::Attribute* connectedLabel = nullptr;
  zelk::Attribute* connectedTypeName = nullptr;
  zelk::Attribute* connectedDeviceName = nullptr;
};

class PatchPointTree {
 public:
  virtual PatchPointTypes& types() = 0;
  // Points of that type may be patched with points of the other type.
  virtual void addPossibleConnection(const std::string& typeName, const std::wstring& otherTypeName) = 0;
  // A source bound to audioValue and the connected-info attributes, added to
  // its type's points.
  virtual PatchPoint& addSource(const std::string& typeName, const std::string& name, const std::string& deviceName,
                                const BoundAttributes& attributes) = 0;
  // A target bound to "AutoMode", "Value", "AudioValue" and the connected info.
  virtual PatchPoint& addTarget(const std::string& typeName, const std::string& name, const std::string& deviceName,
                                const BoundAttributes& attributes) = 0;
  virtual ~PatchPointTree() = default;
};

std::unique_ptr<PatchPointTree> createPatchPointTree();

}  // namespace patch
