#pragma once

// The arbiters between physical buttons or touches and the virtual control
// they drive. A registry keeps one entry per virtual target; a mapped control
// attaches to the entry of its target, detaches when it leaves it and tells
// it every change of its physical value.
//
// The button arbiter merges every physical button on one virtual button,
// drops a press that comes within the software debounce time of the previous
// change, and while a button held down across a re-mapping is still down it
// ignores the bay's other buttons and swallows that button's release. The
// touch arbiter passes touches through and releases the virtual touch when
// its sensor is taken away. Values above 0 are pressed (2 above 1); 0 and -1
// are released.

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "ClientContext.h"
#include "zelk/Attribute.h"

namespace controlmappingclient {

class VirtualControl {
 public:
  virtual ~VirtualControl() = default;
  // A physical control attached here changed; true when the virtual value was written.
  virtual bool physicalChanged(zelk::Attribute& physical, std::int32_t bayIndex, std::int32_t stripIndex) = 0;
  virtual void attachPhysical(zelk::Attribute& physical, std::int32_t bayIndex) = 0;
  virtual void detachPhysical(zelk::Attribute& physical) = 0;
};

class VirtualControls {
 public:
  virtual ~VirtualControls() = default;
  // The entry of the target, made on first use; entries live as long as the registry.
  VirtualControl& entry(zelk::Attribute& target);
  std::size_t entryCount() const { return entries_.size(); }

 protected:
  virtual std::unique_ptr<VirtualControl> create(zelk::Attribute& target) = 0;

 private:
  std::map<zelk::Attribute*, std::unique_ptr<VirtualControl>> entries_;
};

// One per mapped bay, shared by the bay's and its strips' buttons.
class VirtualButtonControls final : public VirtualControls {
 public:
  explicit VirtualButtonControls(const ClientContext& context) : context_(context) {}
  // The bay's buttons that were down when they were attached to a new target.
  std::set<zelk::Attribute*>& held() { return held_; }

 protected:
  std::unique_ptr<VirtualControl> create(zelk::Attribute& target) override;

 private:
  const ClientContext& context_;
  std::set<zelk::Attribute*> held_;
};

class VirtualButtonControl final : public VirtualControl {
 public:
  VirtualButtonControl(zelk::Attribute& target, std::set<zelk::Attribute*>& held, const ClientContext& context)
      : held_(held), target_(target), context_(context) {}
  bool physicalChanged(zelk::Attribute& physical, std::int32_t bayIndex, std::int32_t stripIndex) override;
  void attachPhysical(zelk::Attribute& physical, std::int32_t bayIndex) override;
  void detachPhysical(zelk::Attribute& physical) override;

 private:
  std::map<zelk::Attribute*, std::int32_t> states_;
  std::set<zelk::Attribute*>& held_;
  zelk::Attribute& target_;
  std::int64_t lastChange_ = 0;
  const ClientContext& context_;
};

// One per mapped strip.
class VirtualTouchControls final : public VirtualControls {
 protected:
  std::unique_ptr<VirtualControl> create(zelk::Attribute& target) override;
};

class VirtualTouchControl final : public VirtualControl {
 public:
  explicit VirtualTouchControl(zelk::Attribute& target) : target_(target) {}
  bool physicalChanged(zelk::Attribute& physical, std::int32_t bayIndex, std::int32_t stripIndex) override;
  void attachPhysical(zelk::Attribute&, std::int32_t) override {}
  void detachPhysical(zelk::Attribute& physical) override;

 private:
  zelk::Attribute& target_;
};

}  // namespace controlmappingclient
