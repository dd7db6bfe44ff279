/*
 * Listens to one solo attribute per object and reports its new value to the solo system, which
 * decides what it cancels.
 */
#include "EffectSolo.h"

namespace miraksolo {

DynamicsSolo::DynamicsSolo(SoloSystemInterface& system, std::size_t order, mixer::Channel& channel,
                           zelk::Attribute& solo)
    : ChannelSolo(system, order, channel), solo_(solo) {
  listen(solo_);
}

void DynamicsSolo::changed(zelk::Attribute& attribute, std::int32_t context) {
  system_.dynamicsSoloChanged(*this, attribute.getValueAsLong(), context);
}

DynamicEQSolo::DynamicEQSolo(SoloSystemInterface& system, std::size_t order, mixer::Effect& effect,
                             zelk::Attribute& solo)
    : Solo(system, order), effect_(effect), solo_(solo) {
  listen(solo_);
}

void DynamicEQSolo::changed(zelk::Attribute& attribute, std::int32_t) {
  // If the system writes this solo during the call, for instance through cancel, the nested change
  // is ignored. The flag is also cleared on a throw, or the band would stay deaf.
  if (busy_) return;
  busy_ = true;
  try {
    system_.dynamicEqSoloChanged(*this, attribute.getValueAsLong());
  } catch (...) {
    busy_ = false;
    throw;
  }
  busy_ = false;
}

}  // namespace miraksolo
