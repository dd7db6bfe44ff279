#pragma once

// One physical control and the virtual control it currently stands for, its
// target. An input control (button, knob, fader, touch) writes every change
// of its physical "Value" into the target, through the arbiter of its bay or
// strip where it has one; an output control (LED, LED ring, display, meter,
// motor, fader halo) shows every change of the target on the physical
// control. A virtual control shared by the bays holds one element per bay:
// the control reads and writes the element at its bay's position. A target
// with "RemapTo" gets a second copy of every input change in the sibling
// control that attribute names.
//
// A mapping entry of the control-mapping tree ("To", "ResetToDefaultValue",
// "SourceDestination", "SourceDestinationPostfix", "VirtualEffectAttribute")
// chooses the target when a mode is applied; the apply calls throw the trees'
// exceptions when the entry does not resolve.

#include <cstdint>
#include <string>

#include "ClientContext.h"
#include "ControlKinds.h"
#include "controlmapping/ControlMapping.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"

namespace controlmappingclient {

class MappingMode;
class VirtualControls;

class MappedControl final : public zelk::AttributeEventSink {
 public:
  MappedControl(Kind kind, std::int32_t bayIndex, std::int32_t stripIndex, ClientContext& context);
  ~MappedControl();
  MappedControl(const MappedControl&) = delete;
  MappedControl& operator=(const MappedControl&) = delete;

  // Binds to the physical control's attributes: its first is the value.
  void attachPhysical(zelk::Attributes& attributes);
  void setArbiter(VirtualControls* arbiter) { arbiter_ = arbiter; }

  // One mode for this control. Bay: no destination text; strip: the
  // destination is written into dynamic targets; effect: always the effect;
  // without default: only a control assigned a strip or effect of its own.
  void applyForBay(zelk::GenericItem& bay, controlmapping::Mappings& mappings, const MappingMode& mode);
  void applyForStrip(zelk::GenericItem& strip, controlmapping::Mappings& mappings, const MappingMode& mode);
  void applyForEffect(zelk::GenericItem& effect, controlmapping::Mappings& mappings, const MappingMode& mode);
  void applyWithoutDefault(controlmapping::Mappings& mappings, const MappingMode& mode);

  void clearTarget() { setTarget(nullptr); }
  // Without target, the physical control back at the value it had when attached.
  void resetToInitial();
  void restoreInitialValue();

  Kind kind() const { return kind_; }
  zelk::Attribute* target() const { return target_; }
  zelk::Attribute* remapTarget() const { return remapTarget_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void changed(zelk::Attribute& attribute, std::int32_t index);
  void writeInto(zelk::Attribute& target);
  void showTarget(std::int32_t index);
  void setTarget(zelk::Attribute* target);
  void setTargetWithRemap(zelk::Attribute* value, zelk::Attribute* remap);
  void remapChanged();
  void watch(zelk::Attribute* target);
  zelk::GenericItem* assigned(const zelk::Attribute* attribute) const;
  std::wstring destinationOf(const zelk::Attributes& mapping, const MappingMode& mode) const;
  // The control's own assigned strip, else its assigned effect; false when it has neither.
  bool resolveInAssigned(controlmapping::Mapping& mapping, const std::wstring& destination);
  void resolveIn(zelk::GenericItem& container, controlmapping::Mapping& mapping, const std::wstring& destination);
  void resolveMapping(zelk::GenericCollection& controls, controlmapping::Mapping& mapping,
                      const std::wstring& destination);
  void writeDestination(zelk::Attributes& control, const char* name, const std::wstring& destination);

  const Kind kind_;
  const bool input_;
  zelk::Attribute* assignedStrip_ = nullptr;
  zelk::Attribute* assignedEffect_ = nullptr;
  zelk::Attribute* physical_ = nullptr;
  zelk::Attribute* target_ = nullptr;
  zelk::Attribute* remapTarget_ = nullptr;
  zelk::Attribute* remap_ = nullptr;
  VirtualControls* arbiter_ = nullptr;
  struct Initial {
    zelk::AttributeType type = zelk::kTypeNone;
    std::int32_t longValue = 0;
    double doubleValue = 0;
    std::wstring stringValue;
  } initial_;
  const std::int32_t bayIndex_;
  const std::int32_t stripIndex_;
  zelk::GenericCollection* remapControls_ = nullptr;
  zelk::Attribute* watched_ = nullptr;
  ClientContext& context_;
};

}  // namespace controlmappingclient
