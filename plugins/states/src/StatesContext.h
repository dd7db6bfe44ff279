#pragma once

// What the readers of the state-machine descriptions share while the engine
// is built: the host, the two desks, the file being read, the reporting of
// configuration faults, and the resolution of attribute names and full paths
// (a path into a plug-in that is not loaded is skipped, traced once per path).

#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

namespace zelk {
class Attribute;
class GenericItem;
class Plugins;
}  // namespace zelk
namespace xml {
class Node;
}
namespace virtualdesk {
class VirtualDesk;
}
namespace physicaldesk {
class PhysicalDesk;
}

namespace states {

// A description names a state that its machine does not have, or aliases a
// state before it is read; the text says what. The machine is refused.
class StatesConfigurationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A description names an attribute or path that does not exist, or a value
// its attribute cannot take; the text says what. It ends the start of the
// plug-in.
class StatesStartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Each UTF-16 unit narrowed to one byte, and each byte widened back.
std::string narrowText(const std::wstring& text);
std::wstring widenText(const std::string& text);

void traceStates(const std::wstring& text);

// The 8-bit text of the first child of that name: the Xml service's
// not-found error when there is none; empty for an optional one.
std::string childText(const xml::Node& node, const char* child);
std::string optionalChildText(const xml::Node& node, const char* child);
bool hasChild(const xml::Node& node, const char* child);

using StatesReporter = std::function<void(const std::wstring& text)>;

class StatesContext {
 public:
  StatesContext(zelk::Plugins& host, virtualdesk::VirtualDesk& virtualDesk, physicaldesk::PhysicalDesk* physicalDesk,
                StatesReporter report);

  zelk::Plugins& host;
  virtualdesk::VirtualDesk& virtualDesk;
  physicaldesk::PhysicalDesk* physicalDesk;
  std::wstring file;  // the description being read

  // A configuration fault: a SYSERROR "States" when a message log is there,
  // and the trace.
  void report(const std::wstring& text) const;

  // The attribute of that name of the bay; else the full path through the
  // host, its "%bay%" the bay's number (its position among the virtual
  // desk's bays from 1, the touch screens' "Bay <n>") and its "%bayname%" the
  // bay's name. Null for a path into a plug-in that is not loaded, and for a
  // path with either placeholder that names nothing on this bay (each traced
  // once per path); StatesStartError for another path that does not resolve.
  zelk::Attribute* resolve(zelk::GenericItem* bay, const std::string& nameOrPath);
  // As resolve, for a full path only.
  zelk::Attribute* resolvePath(const std::string& path);

 private:
  // The path through the host; an unresolved path of ownerBay's own items is
  // skipped, another one ends the start.
  zelk::Attribute* lookUp(const std::string& path, const zelk::GenericItem* ownerBay);

  StatesReporter report_;
  std::set<std::string> skipped_;
};

}  // namespace states
