#pragma once

// The three mapping objects the service builds at start from the sections of
// the mappings file: strip mappings (virtual strip i with mixer channel i),
// effect mappings (virtual effect i with mixer effect i) and bay mappings
// (bay controls with the attributes their entries name). Each owns its links.
//
// Construction throws what the reading throws: xml::NotFoundException for a
// missing required element, zelk::NotFoundException for a channel or effect
// without "Type", zelk::InvalidIndexException for a desk with more strips or
// effects than the mixer has channels or effects. `where()` then names the
// mapping and entry being read.

#include <memory>
#include <string>
#include <vector>

#include "ChannelLinks.h"
#include "DynamicLinks.h"
#include "LinkTable.h"
#include "MapEntry.h"
#include "MutableLinks.h"
#include "Services.h"
#include "maplogic/MapLogic.h"

namespace xml {
class Nodes;
class Node;
}  // namespace xml
namespace mixer {
class Mixer;
}
namespace virtualdesk {
class VirtualDesk;
}

namespace maplogic {

// What the reading of a section was at, for the message of a failed start.
class ReadingPlace {
 public:
  void set(std::string text) { text_ = std::move(text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class StripMappingsImpl final : public StripMappings {
 public:
  StripMappingsImpl(const xml::Nodes& mappings, virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer,
                    const Services& services, ReadingPlace& place);

  const LinkTable& linkTable() const override { return links_; }
  LinkTable& linkTable() override { return links_; }
  const DynamicLinkMap& dynamicLinkMap() const override { return dynamics_; }
  DynamicLinkMap& dynamicLinkMap() override { return dynamics_; }
  // The "VCAMaps" entries with their strip type, kept for the VCA logic.
  const std::vector<std::pair<std::string, MapEntry>>& vcaEntries() const { return vcaEntries_; }
  const ChannelLinks& channelLinks() const { return *channelLinks_; }

 private:
  std::unique_ptr<ChannelLinks> channelLinks_;  // made first, gone last
  LinkTableImpl links_;
  DynamicLinkMapImpl dynamics_;  // goes before the static links
  std::vector<std::pair<std::string, MapEntry>> vcaEntries_;
};

class EffectMappingsImpl final : public EffectMappings {
 public:
  EffectMappingsImpl(const xml::Nodes& mappings, virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer,
                     const Services& services, ReadingPlace& place);

  const LinkTable& linkTable() const override { return links_; }
  LinkTable& linkTable() override { return links_; }
  const DynamicLinkMap& dynamicLinkMap() const override { return dynamics_; }
  DynamicLinkMap& dynamicLinkMap() override { return dynamics_; }

 private:
  LinkTableImpl links_;
  DynamicLinkMapImpl dynamics_;  // goes before the static links
};

class BayMappingsImpl final : public BayMappings {
 public:
  BayMappingsImpl(const xml::Nodes& mappings, virtualdesk::VirtualDesk& desk, const Services& services,
                  ReadingPlace& place);

  const LinkTable& linkMap() const override { return links_; }
  LinkTable& linkMap() override { return links_; }
  const MutableLinkMap& mutableLinks() const { return mutable_; }

 private:
  LinkTableImpl links_;
  MutableLinkMap mutable_;
};

}  // namespace maplogic
