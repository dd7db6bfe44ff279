#pragma once

// Mutable links: bay controls whose target is written at run time, as an
// attribute path, into the control's "Destination". Only the knob acts on
// it: it builds a knob link to whatever attribute the path names and builds
// it anew at every change of "Destination". The other kinds only listen.

#include <map>
#include <memory>

#include "LinkTable.h"
#include "Links.h"
#include "MapEntry.h"
#include "Services.h"
#include "zelk/Collection.h"

namespace maplogic {

class MutableAttributeLink : public zelk::AttributeEventSink {
 public:
  // Subscribes to "Destination".
  MutableAttributeLink(zelk::Attribute& value, zelk::Attribute& destination);
  MutableAttributeLink(const MutableAttributeLink&) = delete;
  MutableAttributeLink& operator=(const MutableAttributeLink&) = delete;
  virtual ~MutableAttributeLink();

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) final;

 protected:
  virtual void retarget() {}
  zelk::Attribute& value() const { return value_; }
  zelk::Attribute& destination() const { return destination_; }

 private:
  zelk::Attribute& value_;
  zelk::Attribute& destination_;
};

class MutableKnobLink final : public MutableAttributeLink {
 public:
  MutableKnobLink(zelk::Attribute& value, zelk::Attribute& destination, const MapEntry& entry,
                  const Services& services);
  ~MutableKnobLink() override = default;

  bool bound() const { return inner_ != nullptr; }

 protected:
  // Drops the knob link and, when "Destination" names an attribute and the
  // entry's table exists, builds one on it.
  void retarget() override;

 private:
  MapEntry entry_;
  const Services& services_;
  std::unique_ptr<KnobLink<AttributeLink>> inner_;
};

// The mutable links of the bay mappings, at most one per control.
class MutableLinkMap {
 public:
  explicit MutableLinkMap(const Services& services) : services_(services) {}

  // Throws zelk::NotFoundException when the control lacks "Value" or
  // "Destination".
  void add(ControlKind kind, zelk::Attributes& control, const MapEntry& entry);
  std::size_t size() const { return links_.size(); }

 private:
  const Services& services_;
  std::map<const zelk::Attribute*, std::unique_ptr<MutableAttributeLink>> links_;
};

}  // namespace maplogic
