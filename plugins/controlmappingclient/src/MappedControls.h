#pragma once

// The mapped controls of one bay (its own controls) or one strip, by kind and
// physical name, and the application of one mode of one group to them.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ClientContext.h"
#include "ControlKinds.h"
#include "MappedControl.h"
#include "controlmapping/ControlMapping.h"
#include "zelk/Item.h"

namespace controlmappingclient {

class MappingMode;

class MappedControls {
 public:
  MappedControls(ClientContext& context, std::int32_t bayIndex, std::int32_t stripIndex)
      : context_(context), bayIndex_(bayIndex), stripIndex_(stripIndex) {}

  // Wraps every control of the physical bay or strip; the collection of kind
  // k is at index k + offset. A control that cannot be attached is reported.
  void attach(zelk::GenericItem& physical, std::size_t offset, const Place& place);

  using Apply = std::function<void(MappedControl&, controlmapping::Mappings&)>;
  // For every control the group lists, in the application order of kinds:
  // apply runs for the mapped control of that name. A control the bay or
  // strip lacks, or an apply that throws, is reported at the place (with the
  // control and the mode's key) and leaves that control without target.
  void applyGroup(controlmapping::MappingGroup& group, const MappingMode& mode, const Place& place, const Apply& apply);
  // Every control the group lists loses its target.
  void clearGroup(controlmapping::MappingGroup& group);
  // How many of the group's controls this bay or strip has.
  std::size_t boundControls(controlmapping::MappingGroup& group) const;

  void forEach(const std::function<void(MappedControl&)>& visit);
  std::map<std::string, std::unique_ptr<MappedControl>>& of(Kind kind) { return controls_[kind]; }
  MappedControl* find(Kind kind, const std::string& name) const;
  std::size_t count() const;
  void clear();

 private:
  ClientContext& context_;
  std::int32_t bayIndex_;
  std::int32_t stripIndex_;
  std::array<std::map<std::string, std::unique_ptr<MappedControl>>, kKindCount> controls_;
};

}  // namespace controlmappingclient
