#pragma once

// Fills the control-mapping tree of the running model in one build: its bays,
// their strips and mapping groups, every group's controls with one mapping
// per mode, and the groups' mapping modes, from the 25 descriptions below
// "\system\ControlMapping\". Made, built and deleted during the tree
// factory's start. Main thread only.

#include <array>
#include <memory>
#include <string>

#include "controlmapping/ControlMapping.h"
#include "treefactory/DescriptionReader.h"

namespace treefactory {

class ControlMappingTreeBuilder {
 public:
  static constexpr std::size_t kKinds = 10;

  // Reads every file once; raises DescriptionError for a file that cannot be
  // read, is not well formed or holds an unknown type word.
  ControlMappingTreeBuilder(const std::wstring& programFolder, controlmapping::ControlMapping& root);
  ControlMappingTreeBuilder(const ControlMappingTreeBuilder&) = delete;
  ControlMappingTreeBuilder& operator=(const ControlMappingTreeBuilder&) = delete;

  // Runs the 22 walks for the product. A product without a control-mapping
  // template, or an entry naming a template that is not there, raises
  // DescriptionError before the tree is touched.
  void build(const std::wstring& productName);

 private:
  controlmapping::ControlMapping& root_;
  std::array<std::unique_ptr<Types>, kKinds> mappings_;
  std::array<std::unique_ptr<Types>, kKinds> controls_;
  Types mappingModes_{L"MappingModes", L"MappingMode"};
  Types groupsWithModes_{L"MappingGroups", L"MappingGroup", L"MappingModes", L"MappingMode"};
  std::array<std::unique_ptr<Types>, kKinds> groups_;
  Types strips_{L"Strips", L"Strip", L"MappingGroups", L"MappingGroup"};
  Types baysWithStrips_{L"Bays", L"Bay", L"Strips", L"Strip"};
  Types baysWithGroups_{L"Bays", L"Bay", L"MappingGroups", L"MappingGroup"};
  Types controlMappings_{L"ControlMappings", L"ControlMapping", L"Bays", L"Bay"};
};

}  // namespace treefactory
