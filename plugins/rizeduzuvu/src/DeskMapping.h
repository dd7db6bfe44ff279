#pragma once

// The desk mapping: for every bay object and each of its bay kinds, the
// matching Bay node of "<desk type>DeskMapping.xml" (system\rizeduzuvu)
// gives the input element tables, the writers with their elements and the
// encoder sensitivities; RizeDuzuvu.xml gives the buttons that act while the
// desk is locked. Main thread, during the driver's start.
//
// An entry that cannot apply (no Bay node for a kind, a Name the bay or strip
// lacks, a Strip out of range, an ID list shorter than the Strip list) is
// skipped with a SYSERROR naming the file, bay type and entry.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BayTypes.h"

namespace events {
class TimerEvent;
}
namespace physicaldesk {
class Bays;
}
namespace xml {
class Node;
class Xml;
}  // namespace xml
namespace zelk {
class GenericItem;
}

namespace rizeduzuvu {

class SurfaceBay;

class DeskMapping {
 public:
  DeskMapping(xml::Xml& xml, std::wstring mainDirectory, std::wstring product, Poster post,
              events::TimerEvent* scrollTimer);

  // Maps every bay object in list order; false when a mapping file cannot be
  // opened (the rest stay unmapped).
  bool apply(const std::vector<std::unique_ptr<SurfaceBay>>& bays, physicaldesk::Bays& physical);
  // One Bay node onto one bay object and its physical bay.
  void mapBay(SurfaceBay& bay, zelk::GenericItem& physicalBay, const xml::Node& bayNode, const std::wstring& deskType,
              const std::wstring& file);
  // The ignore-lock sets from RizeDuzuvu.xml; a missing file leaves them
  // empty with a SYSWARNING.
  void readIgnoreLock(const std::vector<std::unique_ptr<SurfaceBay>>& bays);

  // The kinds of a bay without hardware; controlFound tells whether a
  // control bay is already there (and is set when this one becomes it).
  static void setKindsWithoutHardware(SurfaceBay& bay, std::uint8_t id, bool duplicate, bool& controlFound);

 private:
  enum class Family { mirak, ke1, orlan, other };
  struct Context;
  static Family familyOf(const std::wstring& deskType);
  std::wstring deskTypeOf(const SurfaceBay& bay) const;
  void readStrips(Context& context, const xml::Node& stripsNode);
  void readBayLevel(Context& context);
  void readSettings(Context& context, bool calibration);
  void readSensitivities(Context& context);
  void fault(const Context& context, const std::wstring& entry) const;

  xml::Xml& xml_;
  std::wstring mainDirectory_;
  std::wstring product_;
  Poster post_;
  events::TimerEvent* scrollTimer_;
};

}  // namespace rizeduzuvu
