#pragma once

// The default patch: the points that exist from start-up and their first
// connections, read from "DefaultPatch.xml" (or the model's variant, which
// the Xml service opens instead) below "<MainDirectory>\system\patch\".
// Points it names that exist are reused (relabelled, hidden, given their
// monitor or headphone role, connected); missing ones are made.

#include <cstdint>
#include <string>

#include "patch/PatchPoint.h"

namespace xml {
class Node;
class Xml;
}  // namespace xml

namespace patch {

// Kinds of point elements, in file order.
enum class DefaultPointKind : std::int32_t {
  source = 0,
  target = 1,
  defaultMonitorTarget = 2,
  headphoneTarget = 3,
  one2OneTarget = 4
};

// The point an element names ("TypeName", "PatchName"), made when missing;
// null when either is absent.
PatchPoint* defaultPatchPoint(PatchPointTypes& types, const xml::Node& element, DefaultPointKind kind);
// Reads the file of the folder (ending in a backslash); a missing file or
// root throws the Xml service's error.
void readDefaultPatch(xml::Xml& service, const std::wstring& folder, PatchPointTypes& types);

}  // namespace patch
