#pragma once

// What a patch point needs of the patch tree's root: the types with their
// possible connections, whether the root has started, the status attribute
// "Snapshot Being Recalled" and the tie-line outputs. The root registers
// itself while it lives; a point built outside a tree finds none.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "patch/PatchPoint.h"
#include "zelk/Attribute.h"

namespace patch {

class PatchTreeRoot {
 public:
  // The root registered now, or null.
  static PatchTreeRoot* current();

  virtual PatchPointTypes& patchPointTypes() = 0;
  // True from the end of the root's start.
  virtual bool isStarted() const = 0;
  // "Snapshot" \ "Snapshot Being Recalled" \ "Value", or null.
  virtual zelk::Attribute* snapshotBeingRecalled() const = 0;
  // The "PatchPoint" attribute of the "Output" pool point of every tie-line
  // output entry, with the entry's position from 0.
  virtual std::map<zelk::Attribute*, std::size_t> tielineOutputs() const = 0;

  // The possible-connection list of the type of that name;
  // zelk::NotFoundException when there is no such type.
  const std::vector<std::wstring>& possibleConnections(const std::string& typeName);

 protected:
  // Registers this root as the current one; the destructor withdraws it.
  PatchTreeRoot();
  ~PatchTreeRoot();
  PatchTreeRoot(const PatchTreeRoot&) = delete;
  PatchTreeRoot& operator=(const PatchTreeRoot&) = delete;
};

// The current root's possible connections of the type; none without a root.
const std::vector<std::wstring>& possibleConnectionsOf(const std::string& typeName);

}  // namespace patch
