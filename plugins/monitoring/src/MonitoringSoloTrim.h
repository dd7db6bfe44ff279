#pragma once

// The monitor's solo trim ("Solo Trim" of the function "Monitor Control" in
// the mixer channel "Monitor") linked both ways with the parameter that the
// dynamic knob "Solo Trim" of the virtual strip "Monitor" controls: the
// first non-empty name of its "Destination" that the function has. A new
// "Destination" relinks; none that the function has sets the trim to 0.
//
// Without "Mixer" or "VirtualDesk", or a missing item, it stays inert.
// Main thread only.

#include <memory>

#include "mixer/Mixer.h"
#include "zelk/Attribute.h"
#include "zelk/BidirectionalAttributeLink.h"
#include "zelk/Plugins.h"

namespace monitoring {

class MonitoringSoloTrim final : public zelk::AttributeEventSink {
 public:
  explicit MonitoringSoloTrim(zelk::Plugins& host);
  ~MonitoringSoloTrim();
  MonitoringSoloTrim(const MonitoringSoloTrim&) = delete;
  MonitoringSoloTrim& operator=(const MonitoringSoloTrim&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // The attribute the trim follows now, or null.
  zelk::Attribute* linked() const { return link_ != nullptr ? &link_->first() : nullptr; }

 private:
  void relink();

  mixer::Function* control_ = nullptr;
  zelk::Attribute* trim_ = nullptr;
  zelk::Attribute* destination_ = nullptr;
  std::unique_ptr<zelk::BidirectionalAttributeLink> link_;
};

}  // namespace monitoring
