#include "MappedBay.h"

#include "platform/text.h"

namespace controlmappingclient {

MappedBay::MappedBay(physicaldesk::Bay& physical, virtualdesk::Bay& virtualBay, controlmapping::Bay& mapping,
                     std::int32_t bayIndex, ClientContext& context, const Place& place)
    : buttons_(std::make_unique<VirtualButtonControls>(context)),
      controls_(context, bayIndex, 0),
      virtualBay_(virtualBay),
      context_(context),
      place_(place) {
  physicaldesk::Strips& physicalStrips = physical.strips();
  virtualdesk::Strips& virtualStrips = virtualBay.strips();
  for (std::size_t i = 0; i < physicalStrips.getCount(); ++i) {
    zelk::GenericItem* defaultStrip = i < virtualStrips.getCount() ? &virtualStrips.getAt(i) : nullptr;
    strips_.push_back(std::make_unique<MappedStrip>(physicalStrips.getAt(i), defaultStrip, static_cast<std::int32_t>(i),
                                                    mapping.strips(), virtualBay.getAttributes(), *buttons_, bayIndex,
                                                    context_, place_));
  }
  controls_.attach(physical, 1, place_);
  for (auto& [name, control] : controls_.of(kButtons))
    control->setArbiter(buttons_.get());
  controlmapping::MappingGroups& groups = mapping.mappingGroups();
  for (std::size_t i = 0; i < groups.getCount(); ++i) {
    controlmapping::MappingGroup& group = groups.getAt(i);
    Place where = place_;
    where.group = group.getName();
    try {
      auto made = std::make_unique<MappingGroup>(group, virtualBay.getAttributes());
      made->addSink(this);
      groups_.push_back(std::move(made));
    } catch (...) {
      context_.configurationFault(where);
      continue;
    }
    MappingGroup& made = *groups_.back();
    if (made.currentMode() == nullptr)
      context_.configurationFault(where, L"the group has no current mode");
    else
      modeChanged(made, made.currentMode());
  }
}

MappedBay::~MappedBay() {
  for (auto& group : groups_)
    group->removeSink(this);
  groups_.clear();
  controls_.clear();
  strips_.clear();
  buttons_.reset();
}

void MappedBay::modeChanged(MappingGroup& group, MappingMode* mode) {
  if (mode == nullptr) return;
  controls_.applyGroup(group.controlGroup(), *mode, place_,
                       [&](MappedControl& c, controlmapping::Mappings& m) { c.applyForBay(virtualBay_, m, *mode); });
}

void MappedBay::sourceDestinationChanged(MappingGroup& group, MappingMode& mode, const std::wstring&) {
  modeChanged(group, &mode);
}

MappedBaySummary MappedBay::summary() const {
  MappedBaySummary made;
  made.bayType = place_.bayType;
  made.mapped = true;
  made.controls = controls_.count();
  for (const auto& group : groups_) {
    MappedGroupSummary entry;
    entry.name = group->name();
    if (group->currentMode() != nullptr) entry.currentMode = plat::fromUtf8(group->currentMode()->name());
    for (Kind kind : kApplicationOrder)
      entry.listedControls += groupControls(group->controlGroup(), kind).getCount();
    entry.boundControls = controls_.boundControls(group->controlGroup());
    made.groups.push_back(std::move(entry));
  }
  for (const auto& strip : strips_)
    made.strips.push_back(strip->summary());
  return made;
}

}  // namespace controlmappingclient
