/*
 * Looks up the mixer and desk items once, then builds the two-way link anew on each event of the
 * destination. The constructor subscribes and calls relink itself, so the first link needs no
 * event. destination_ is looked up last, so once it is set, control_ and trim_ are set too, and
 * the destructor can go by it alone.
 */
#include "MonitoringSoloTrim.h"

#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace monitoring {

MonitoringSoloTrim::MonitoringSoloTrim(zelk::Plugins& host) {
  mixer::Mixer* mixer = mixer::findMixer(host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  if (mixer == nullptr || desk == nullptr) return;
  try {
    control_ = &mixer->channels().find("Monitor").functions().find("Monitor Control");
    trim_ = &control_->parameters().find("Solo Trim").getAttributes().find("AudioValue");
    destination_ = &desk->strips().find("Monitor").knobs().find("Solo Trim").getAttributes().find("Destination");
  } catch (const zelk::NotFoundException&) {
    destination_ = nullptr;
    return;
  }
  destination_->addEventSink(this);
  relink();
}

MonitoringSoloTrim::~MonitoringSoloTrim() {
  link_.reset();
  if (destination_ != nullptr) destination_->removeEventSink(this);
}

void MonitoringSoloTrim::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(L"Monitoring", L"the solo trim was not relinked", [&] { relink(); });
}

void MonitoringSoloTrim::relink() {
  // The old link has to go before the trim is written below: still linked both ways, the 0 would
  // pass on to the parameter that the knob controlled before.
  link_.reset();
  for (const std::wstring& name : destination_->getValueAsStringArray()) {
    if (name.empty()) continue;
    mixer::Parameter* parameter = control_->parameters().lookup(plat::toUtf8(name));
    zelk::Attribute* value = parameter != nullptr ? parameter->getAttributes().lookup("AudioValue") : nullptr;
    if (value == nullptr) continue;
    if (value == trim_) return;  // the knob controls the trim itself
    // The trim takes the destination's value first.
    link_ = std::make_unique<zelk::BidirectionalAttributeLink>(*value, *trim_, false, nullptr);
    return;
  }
  trim_->setValue(0.0);
}

}  // namespace monitoring
