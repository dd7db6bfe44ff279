/*
 * Lets a bay control change its target while running. A link listens to the control's
 * "Destination" and calls retarget() at each change; the knob variant then replaces its inner knob
 * link, while the base variant does nothing. The map owns the links and keeps at most one per
 * control.
 */
#include "MutableLinks.h"

#include <exception>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"

namespace maplogic {

MutableAttributeLink::MutableAttributeLink(zelk::Attribute& value, zelk::Attribute& destination)
    : value_(value), destination_(destination) {
  destination_.addEventSink(this);
}

MutableAttributeLink::~MutableAttributeLink() { destination_.removeEventSink(this); }

void MutableAttributeLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // Changes of any other attribute must not rebuild the link.
  if (&attribute != &destination_) return;
  try {
    // Virtual, so the knob's version runs here. Whatever it throws stops below and does not reach
    // the code that wrote "Destination".
    retarget();
  } catch (...) {
    plat::debugOutput(L"MapLogic: a new destination was not taken: " + describeCurrentError() + L"\n");
  }
}

MutableKnobLink::MutableKnobLink(zelk::Attribute& value, zelk::Attribute& destination, const MapEntry& entry,
                                 const Services& services)
    : MutableAttributeLink(value, destination), entry_(entry), services_(services) {
  // Takes up a path already present in "Destination", as the subscription reports only later
  // changes.
  retarget();
}

void MutableKnobLink::retarget() {
  // The old link goes first, so an empty or unknown new path leaves the knob unbound instead of
  // still driving its former target.
  inner_.reset();
  const std::wstring path = destination().getValueAsString();
  if (path.empty() || services_.host == nullptr || services_.tables == nullptr) return;
  zelk::Attribute* target = services_.host->getAttribute(plat::toUtf8(path));
  if (target == nullptr) return;
  // An unknown table leaves the knob without effect until a usable
  // destination arrives; the writer of "Destination" is not bothered with it.
  try {
    const tables::Table& table = *services_.tables->getTable(entry_.table);
    inner_ = std::make_unique<KnobLink<AttributeLink>>(table, entry_.ranges, value(), *target);
  } catch (const zelk::NotFoundException& error) {
    plat::debugOutput(L"MapLogic: the knob's destination has no table: " + error.getMessage() + L"\n");
  }
}

void MutableLinkMap::add(ControlKind kind, zelk::Attributes& control, const MapEntry& entry) {
  zelk::Attribute& value = control.find("Value");
  zelk::Attribute& destination = control.find("Destination");
  // The address of "Value" identifies the control: when two entries name the same one, the first
  // wins and the second is ignored.
  if (links_.contains(&value)) return;
  if (kind == ControlKind::Knob) {
    links_.emplace(&value, std::make_unique<MutableKnobLink>(value, destination, entry, services_));
  } else {
    links_.emplace(&value, std::make_unique<MutableAttributeLink>(value, destination));
  }
}

}  // namespace maplogic
