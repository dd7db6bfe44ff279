#pragma once

// Reads "meterlinks.xml" (the meter kinds) and "meters.xml" (per channel type
// the meter links) once per build into one prototype link per configured
// meter, and binds copies of them to channels and dynamic-EQ effects.
//
// A link whose Type names no kind, whose kind lacks the table its class reads
// (or names a table the tables service lacks), or a decaying kind without a
// decay rate is refused at reading and traced; the others are read on. A
// required element missing ends the reading there: the prototypes read until
// then stay.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MeterLink.h"

namespace tables {
class Tables;
}
namespace xml {
class Document;
class Node;
}  // namespace xml

namespace metering {

using MeterLinks = std::vector<std::unique_ptr<MeterLink>>;

// The kinds of a meterlinks.xml document by name, the first of a name kept.
std::map<std::string, MeterLinkType> readMeterLinkTypes(const xml::Document& document);

// The settings a link of that kind is made with; none when the kind lacks what
// its class reads (a table, a table the service has, a decay rate): traced as
// a refusal of the named link.
std::optional<LinkSettings> linkSettingsFor(const MeterLinkType& type, tables::Tables& tables,
                                            zelk::Attribute* holdTime, const MeterClock& clock,
                                            const std::string& link);

class MeterLinkFactory {
 public:
  // Either document may be null (not loaded): it then gives nothing.
  MeterLinkFactory(tables::Tables& tables, zelk::Attribute* holdTime, const MeterClock& clock,
                   const xml::Document* meters, const xml::Document* linkTypes);

  // Binds a copy of every prototype of the channel's type ("Master" channels
  // take those of "Mix") and appends it to all and, when it ticks, to ticking.
  // zelk::NotFoundException for a source the channel lacks; a link whose
  // meter the strip lacks is dropped (traced).
  void instantiateForChannel(zelk::Plugins& host, MeterLinks& all, mixer::Channel& channel, virtualdesk::Strip& strip,
                             mixer::Channel& partnerChannel, virtualdesk::Strip& partnerStrip,
                             std::vector<MeterLink*>& ticking) const;
  // The same for a dynamic-EQ effect, with the prototypes of "DynamicEQ".
  void instantiateForEffect(MeterLinks& all, mixer::Effect& effect, virtualdesk::Effect& virtualEffect,
                            std::vector<MeterLink*>& ticking) const;

  // The prototypes of a channel type, in file order.
  std::vector<const MeterLink*> prototypes(const std::string& channelType) const;

  // A prototype made from a kind, as the reading makes it; null when refused
  // (traced) or when the class word makes no link.
  std::unique_ptr<MeterLink> makePrototype(const MeterLinkType& type, LinkConfiguration configuration) const;

 private:
  void read(const xml::Document& meters, const std::map<std::string, MeterLinkType>& types);
  void readLink(const std::string& channelType, const xml::Node& link,
                const std::map<std::string, MeterLinkType>& types);
  void instantiate(const std::string& key, const BindPlace& place, const std::string& owner, MeterLinks& all,
                   std::vector<MeterLink*>& ticking) const;

  tables::Tables& tables_;
  zelk::Attribute* holdTime_;
  const MeterClock& clock_;
  std::multimap<std::string, std::unique_ptr<MeterLink>> prototypes_;
};

}  // namespace metering
