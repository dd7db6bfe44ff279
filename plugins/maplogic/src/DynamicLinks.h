#pragma once

// Dynamic links: a virtual-desk control whose "Value" is an array with one
// element per virtual bay, and whose "Destination" (buttons, touches, faders,
// knobs, fader halos) or "Source" (LEDs, LED rings, motors) names, element by
// element, what that element operates or shows. Each change of a name binds
// the element anew through the mapping definitions of the owner's "Type"; the
// owner is the mixer channel of the strip or the mixer effect of the effect.
//
// Every per-element vector is sized once, to the length of "Value" at
// construction; indexes beyond it are ignored. A reaction never lets an error
// reach the setter that caused it: a retarget that fails leaves its element
// unbound, and the error is traced.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LinkTable.h"
#include "Links.h"
#include "MapEntry.h"
#include "Services.h"
#include "maplogic/MapLogic.h"
#include "zelk/Attribute.h"

namespace mixer {
class Channel;
class Effect;
class Function;
}  // namespace mixer
namespace tables {
class Table;
}
namespace zelk {
class Attributes;
}

namespace maplogic {

// The channel or effect a dynamic link binds its elements in; exactly one is
// set.
struct DynamicOwner {
  mixer::Channel* channel = nullptr;
  mixer::Effect* effect = nullptr;

  const std::string& name() const;
  zelk::Attributes& attributes() const;
  // Throws zelk::NotFoundException when there is no such function.
  mixer::Function& function(const std::string& name) const;
  // The owner's "Type", narrowed; throws zelk::NotFoundException without one.
  std::string type() const;
};

class DynamicAttributeLink : public zelk::AttributeEventSink {
 public:
  DynamicAttributeLink(const DynamicAttributeLink&) = delete;
  DynamicAttributeLink& operator=(const DynamicAttributeLink&) = delete;
  virtual ~DynamicAttributeLink();

  // The element index is the context's long value, -1 for a whole-array set.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) final;

  std::size_t elementCount() const { return targets_.size(); }
  const zelk::Attribute* target(std::size_t index) const { return targets_[index]; }

 protected:
  // Subscribes to the names and, for the input kinds, to "Value".
  DynamicAttributeLink(ControlKind kind, zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner,
                       const Services& services, bool listensToValue);

  // Binds element index to what the name stands for.
  virtual void retarget(std::size_t index, const std::string& name) = 0;
  // Element index of "Value" changed (input kinds).
  virtual void valueChanged(std::size_t index, std::int32_t value) = 0;
  virtual void targetValid(std::size_t index) = 0;
  virtual void targetInvalid(std::size_t index) = 0;
  virtual void dispatch(zelk::Attribute& attribute, std::int32_t index);
  virtual void bindPath(std::size_t, const std::string&) {}
  virtual void setTable(std::size_t, const std::string&) {}
  virtual void setSensitivity(std::size_t, const std::vector<SensitivityRange>&) {}
  virtual void releaseTarget(zelk::Attribute&) {}

  // The definition the element was bound through, or null (an empty name,
  // a path name, no definition, or a binding that failed and left the
  // element unbound).
  const MapEntry* retargetElement(std::size_t index, const std::string& name);
  void bindElement(std::size_t index, const std::string& linkType, const std::string& function,
                   const std::string& parameter, const std::string& attribute);
  void unbindElement(std::size_t index);
  // The element's binding failed: it is left unbound and the error traced.
  void abandonElement(std::size_t index, const std::string& name, const std::wstring& why);
  const MapEntry* findDefinition(ControlKind kind, const std::string& name) const;
  // The named table, or null when the tables service does not know it.
  const tables::Table* lookupTable(const std::string& name) const;
  // The definition's table; without one the element is abandoned.
  const tables::Table* definitionTable(std::size_t index, const std::string& name, const MapEntry& definition);
  bool valid(std::size_t index) const { return validity_[index] == nullptr || validity_[index]->getValueAsLong() != 0; }
  void forwardToGroup(std::size_t index);
  void forwardDeltaToGroup(double delta, std::size_t index, const tables::Table& table);
  // Sets element index of "Value" (an array set shorter since is left alone).
  void setElement(std::size_t index, std::int32_t value);

  zelk::Attribute& value() const { return value_; }
  const DynamicOwner& owner() const { return owner_; }
  const Services& services() const { return services_; }

  ControlKind kind_;
  std::vector<zelk::Attribute*> targets_;
  std::vector<zelk::Attribute*> validity_;
  std::vector<std::string> functions_;
  std::vector<std::string> parameters_;
  std::vector<std::string> attributes_;

 private:
  DynamicOwner owner_;
  const Services& services_;
  zelk::Attribute& value_;
  zelk::Attribute& names_;
  bool listensToValue_;
};

// Buttons and touches: a definition whose link type holds "Direct" makes the
// element copy its value into the target.
class DynamicDirectLink : public DynamicAttributeLink {
 public:
  DynamicDirectLink(ControlKind kind, zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner,
                    const Services& services);

 protected:
  void retarget(std::size_t index, const std::string& name) override;
  void valueChanged(std::size_t index, std::int32_t value) override;
  void targetValid(std::size_t) override {}
  void targetInvalid(std::size_t) override {}
  void bindPath(std::size_t index, const std::string& path) override;
  void resolveDefinition(std::size_t index, const std::string& name);
  virtual void applyValue(std::size_t index, std::int32_t value) = 0;

  std::vector<std::int32_t> direct_;
};

class DynamicButtonLink final : public DynamicDirectLink {
 public:
  static constexpr std::int32_t kDirectContext = 102;
  DynamicButtonLink(zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner, const Services& services)
      : DynamicDirectLink(ControlKind::Button, value, names, owner, services) {}

 protected:
  // A press (1 or -1) flips the target between 0 and 1.
  void applyValue(std::size_t index, std::int32_t value) override;
};

class DynamicTouchLink final : public DynamicDirectLink {
 public:
  DynamicTouchLink(zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner, const Services& services)
      : DynamicDirectLink(ControlKind::Touch, value, names, owner, services) {}

 protected:
  void applyValue(std::size_t index, std::int32_t value) override;
  // A touch held on the old target is let go.
  void releaseTarget(zelk::Attribute& target) override;
};

// Faders: the element's table index sets the target to the table's value.
class DynamicFaderLink final : public DynamicAttributeLink {
 public:
  DynamicFaderLink(zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner, const Services& services);

 protected:
  void retarget(std::size_t index, const std::string& name) override;
  void valueChanged(std::size_t index, std::int32_t value) override;
  void targetValid(std::size_t) override {}
  void targetInvalid(std::size_t) override {}

 private:
  std::vector<const tables::Table*> tables_;
};

// Knobs: the element's ticks step the target through its table.
class DynamicKnobLink final : public DynamicAttributeLink {
 public:
  DynamicKnobLink(zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner, const Services& services);

  const tables::Table* table(std::size_t index) const { return tables_[index]; }

 protected:
  void retarget(std::size_t index, const std::string& name) override;
  void valueChanged(std::size_t index, std::int32_t ticks) override;
  void targetValid(std::size_t) override {}
  void targetInvalid(std::size_t) override {}
  // "%channel%" or "%effect%" in the path becomes the owner's name.
  void bindPath(std::size_t index, const std::string& path) override;
  void setTable(std::size_t index, const std::string& name) override;
  void setSensitivity(std::size_t index, const std::vector<SensitivityRange>& ranges) override;

 private:
  std::vector<const tables::Table*> tables_;
  std::vector<std::vector<SensitivityRange>> ranges_;
  std::vector<KnobSteps> steps_;
};

// The output kinds (LEDs, rings, motors): they listen to their elements'
// targets, and a change of a target shows in every element bound to it.
class DynamicOutputLink : public DynamicAttributeLink {
 public:
  ~DynamicOutputLink() override;

 protected:
  using DynamicAttributeLink::DynamicAttributeLink;
  void dispatch(zelk::Attribute& attribute, std::int32_t index) override;
  virtual void targetChanged(std::size_t index, zelk::Attribute& target) = 0;
};

// LEDs: the element is 1 while its target is not 0.
class DynamicLedLink final : public DynamicOutputLink {
 public:
  DynamicLedLink(zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner, const Services& services)
      : DynamicOutputLink(ControlKind::Led, value, names, owner, services, false) {}

 protected:
  void targetChanged(std::size_t index, zelk::Attribute& target) override {
    valueChanged(index, target.getValueAsLong());
  }
  void retarget(std::size_t index, const std::string& name) override;
  void valueChanged(std::size_t index, std::int32_t value) override;
  void targetValid(std::size_t index) override;
  void targetInvalid(std::size_t index) override { setElement(index, 0); }
};

// LED rings and motors: the element shows its target's table index, as the
// ring's pattern or as the motor position.
class DynamicShowLink : public DynamicOutputLink {
 protected:
  DynamicShowLink(ControlKind kind, zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner,
                  const Services& services);

  void targetChanged(std::size_t index, zelk::Attribute&) override { show(index); }
  void retarget(std::size_t index, const std::string& name) override;
  void valueChanged(std::size_t, std::int32_t) override {}
  void targetValid(std::size_t index) override;
  void targetInvalid(std::size_t index) override { setElement(index, 0); }
  void show(std::size_t index);
  virtual std::int32_t shown(const tables::Table& table, std::int32_t tableIndex) const = 0;

  std::vector<const tables::Table*> tables_;
};

class DynamicLedRingLink final : public DynamicShowLink {
 public:
  DynamicLedRingLink(zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner, const Services& services)
      : DynamicShowLink(ControlKind::LedRing, value, names, owner, services) {}

 protected:
  std::int32_t shown(const tables::Table& table, std::int32_t tableIndex) const override;
};

class DynamicMotorLink final : public DynamicShowLink {
 public:
  DynamicMotorLink(zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner, const Services& services)
      : DynamicShowLink(ControlKind::Motor, value, names, owner, services) {}

 protected:
  std::int32_t shown(const tables::Table&, std::int32_t tableIndex) const override { return tableIndex; }
};

// Fader halos: the element shows the value of the definition its name finds,
// from the link's creation on.
class DynamicFaderHaloLink final : public DynamicAttributeLink {
 public:
  DynamicFaderHaloLink(zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner, const Services& services);

 protected:
  void retarget(std::size_t index, const std::string& name) override;
  void valueChanged(std::size_t, std::int32_t) override {}
  void targetValid(std::size_t) override {}
  void targetInvalid(std::size_t) override {}
};

// The dynamic links of a strip or effect mappings object, at most one per
// control.
class DynamicLinkMapImpl final : public DynamicLinkMap {
 public:
  explicit DynamicLinkMapImpl(const Services& services) : services_(services) {}

  std::size_t size() const override { return links_.size(); }
  bool holds(const zelk::Attribute& controlValue) const override { return links_.contains(&controlValue); }

  // Sizes the control's "Value" and names to the bay count and makes the
  // link of its kind (a display makes none). Throws zelk::NotFoundException
  // when the control lacks "Value" or its names.
  void addDynamicLink(ControlKind kind, zelk::Attributes& control, mixer::Channel& channel);
  void addDynamicLink(ControlKind kind, zelk::Attributes& control, mixer::Effect& effect);

 private:
  void add(ControlKind kind, zelk::Attributes& control, DynamicOwner owner);

  const Services& services_;
  std::map<const zelk::Attribute*, std::unique_ptr<DynamicAttributeLink>> links_;
};

// Makes the link of its kind on the control's two arrays as they are.
std::unique_ptr<DynamicAttributeLink> makeDynamicLink(ControlKind kind, zelk::Attribute& value, zelk::Attribute& names,
                                                      DynamicOwner owner, const Services& services);

}  // namespace maplogic
