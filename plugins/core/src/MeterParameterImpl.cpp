/*
 * Binds each meter to a position in the meter stream and to the attribute that shows its value,
 * then converts raw values on arrival. A bind() call picks the attribute, and complete() registers
 * the position and builds the calculation; from then on the registry's showRaw() calls write the
 * result.
 */
#include "MeterParameterImpl.h"

#include "MixerLinks.h"
#include "platform/text.h"
#include "zelk/Attribute.h"

namespace core {

MeterParameterImpl::MeterParameterImpl(const std::string& name, CoreContext& context)
    : LeafItemImpl(name), context_(context) {}

std::int32_t MeterParameterImpl::bind(std::int32_t block, std::int32_t element) {
  value_ = &getAttributes().find("AudioValue");
  complete(block, element);
  return 0;
}

std::int32_t MeterParameterImpl::bind(mixer::Functions* functions, std::int32_t block, const ParameterMapping* table,
                                      std::int32_t element) {
  const MixerLink* link = entryOf(table, getName());
  // Without a table entry or without mixer functions, the meter falls back to its own
  // "AudioValue".
  if (link != nullptr && functions != nullptr) {
    // A meter always shows in the mixer parameter's "AudioValue".
    value_ = &linkedAttribute(*functions, getName(), *link, "AudioValue", "the mixer functions");
  } else {
    value_ = &getAttributes().find("AudioValue");
  }
  complete(block, element);
  return 0;
}

// Needs value_ to be set, as its type is read first. "LogReference" is fetched only for types that
// use it, so other meters may lack the attribute.
void MeterParameterImpl::complete(std::int32_t block, std::int32_t element) {
  valueType_ = value_->getType();
  context_.meters.add(this, block, element);
  const std::string type = plat::narrowLow8(getAttributes().find("Type").getValueAsString());
  const double reference =
      meterTypeNeedsLogReference(type) ? getAttributes().find("LogReference").getValueAsDouble() : 0.0;
  calculation_ = makeMeterCalculation(type, reference);
}

void MeterParameterImpl::showRaw(double raw) {
  if (calculation_ == nullptr || value_ == nullptr) return;
  value_->setValue(calculation_->compute(raw));
}

std::int32_t MeterParametersImpl::registerMeters(std::int32_t block, std::int32_t side) {
  // Two sides interleave in one block: meter 3 lands on element 6 for side 0 and on 7 for side 1.
  for (std::size_t i = 0; i < count(); ++i) item(i).bind(block, 2 * static_cast<std::int32_t>(i) + (side & 1));
  return 0;
}

std::int32_t MeterParametersImpl::registerAndLinkMeters(mixer::Functions* functions, std::int32_t block,
                                                        const ParameterMapping* table, std::int32_t channelIndex) {
  for (std::size_t i = 0; i < count(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    const std::int32_t element = channelIndex == -1 ? index : 2 * index + (channelIndex & 1);
    item(i).bind(functions, block, table, element);
  }
  return 0;
}

}  // namespace core
