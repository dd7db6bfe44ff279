#pragma once

// The map-logic service: finds its neighbours at start, builds the strip,
// effect and bay mappings from the mappings file, and owns them until stop.

#include <cstdint>
#include <memory>
#include <string>

#include "Definitions.h"
#include "Mappings.h"
#include "MuteGroups.h"
#include "Services.h"
#include "maplogic/MapLogic.h"

namespace zelk {
class Plugins;
class Attribute;
}  // namespace zelk

namespace maplogic {

class MapLogicImpl final : public MapLogic {
 public:
  MapLogicImpl() = default;
  ~MapLogicImpl() { stop(); }

  // Fills the service from the host; false when "VirtualDesk", "Mixer" or
  // "Status" is missing or the mappings file cannot be read, and then no
  // link of this start remains.
  bool start(zelk::Plugins& host);
  // Deletes the mappings and their links.
  void stop();

  const StripMappings* stripMappings() const override { return strips_.get(); }
  StripMappings* stripMappings() override { return strips_.get(); }
  const BayMappings* bayMappings() const override { return bays_.get(); }
  BayMappings* bayMappings() override { return bays_.get(); }
  const EffectMappings* effectMappings() const override { return effects_.get(); }
  EffectMappings* effectMappings() override { return effects_.get(); }
  const Definitions* definitions() const override { return definitions_.get(); }
  Definitions* definitions() override { return definitions_.get(); }

  const Services& services() const { return services_; }
  std::int32_t bayCount() const { return bayCount_; }
  // Whether a snapshot is being recalled; false when the status attribute
  // was not found.
  bool isSnapshotBeingRecalled() const;

  const StripMappingsImpl* strips() const { return strips_.get(); }
  const BayMappingsImpl* bays() const { return bays_.get(); }
  const MuteGroups* muteGroups() const { return muteGroups_.get(); }

 private:
  // The mute and VCA logic's share of the start and stop.
  void findMuteServices(zelk::Plugins& host, status::Status& status);
  void finishMuteGroups(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer, status::Status& status);

  Services services_;
  std::unique_ptr<MuteGroups> muteGroups_;
  std::unique_ptr<StripMappingsImpl> strips_;
  std::unique_ptr<EffectMappingsImpl> effects_;
  std::unique_ptr<BayMappingsImpl> bays_;
  std::unique_ptr<MappingDefinitions> definitions_;
  zelk::Attribute* snapshotRecall_ = nullptr;
  std::int32_t bayCount_ = 0;
};

}  // namespace maplogic
