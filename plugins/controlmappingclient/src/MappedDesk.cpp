#include "MappedDesk.h"

#include <stdexcept>

#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace controlmappingclient {

MappedDesk::MappedDesk(controlmapping::ControlMapping& mapping, physicaldesk::PhysicalDesk& physical,
                       virtualdesk::VirtualDesk& virtualDesk, status::Status* status, const SteadyClock& clock,
                       ClientContext::Poster poster)
    : context_(&virtualDesk.effects(), clock, std::move(poster)) {
  try {
    if (status == nullptr) throw std::runtime_error("no status tree");
    debounce_ = &status->categories()
                     .find("Settings")
                     .parameters()
                     .find("Debounce Time in Software")
                     .getAttributes()
                     .find("Value");
    context_.debounceTime = debounce_->getValueAsLong();
    debounce_->addEventSink(this);
  } catch (...) {
    debounce_ = nullptr;
    context_.configurationFault(Place{L"", L"", "Debounce Time in Software", "", ""});
  }
  physicaldesk::Bays& bays = physical.bays();
  for (std::size_t i = 0; i < bays.getCount(); ++i) {
    physicaldesk::Bay& bay = bays.getAt(i);
    Place place;
    std::unique_ptr<MappedBay> made;
    try {
      place.bayType = bay.getAttributes().find("Bay Type").getValueAsString();
      virtualdesk::Bay& virtualBay = virtualDesk.bays().getAt(i);
      controlmapping::Bay* mapped = mapping.bays().lookup(plat::toUtf8(place.bayType));
      if (mapped == nullptr) throw std::runtime_error("the bay type has no control-mapping bay");
      made = std::make_unique<MappedBay>(bay, virtualBay, *mapped, static_cast<std::int32_t>(i), context_, place);
    } catch (...) {
      if (place.bayType.empty()) place.bayType = L"Bay " + std::to_wstring(i + 1);
      context_.configurationFault(place);
    }
    bayTypes_.push_back(place.bayType);
    bays_.push_back(std::move(made));
  }
  context_.starting = false;
}

MappedDesk::~MappedDesk() {
  if (debounce_ != nullptr) debounce_->removeEventSink(this);
  bays_.clear();
}

void MappedDesk::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ControlMappingClient", L"the debounce time was not taken", [&] {
    if (&attribute == debounce_) context_.debounceTime = attribute.getValueAsLong();
  });
}

std::vector<MappedBaySummary> MappedDesk::summary() const {
  std::vector<MappedBaySummary> made;
  for (std::size_t i = 0; i < bays_.size(); ++i) {
    if (bays_[i]) {
      made.push_back(bays_[i]->summary());
    } else {
      MappedBaySummary unmapped;
      unmapped.bayType = bayTypes_[i];
      made.push_back(std::move(unmapped));
    }
  }
  return made;
}

}  // namespace controlmappingclient
