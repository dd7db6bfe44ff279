#pragma once

// The order in which the patch page lists ports and patches ganged strips
// one after the other: names split at ":", local and stage-box names keyed
// by their port before their kind, keys compared in natural order
// (case-insensitive, digit runs by value).

#include <string>
#include <vector>

namespace patch {

// The maximal runs of characters other than ":" (no empty parts).
std::vector<std::string> splitAtColon(const std::string& text);

// A local or stage-box name of four parts keys as its first two parts, the
// port and the kind ("IP:LOC:LINE:A01" keys as "IP:LOC:A01:LINE"); any other
// name keys as itself.
std::string portSortKey(const std::string& name);

// Two keys of local ports compare by their third part alone; any others
// compare whole, in natural order.
bool portNameLess(const std::string& a, const std::string& b);

struct PortNameLess {
  bool operator()(const std::string& a, const std::string& b) const { return portNameLess(a, b); }
};

}  // namespace patch
