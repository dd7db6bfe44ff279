#pragma once

// Hand-built core parameter items for the word tests: a name, "Resolution"
// and "CoreValue", as the core tree gives them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coredriver/Words.h"
#include "zelk/ItemImpl.h"

namespace coretest {

class ParameterReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class ParameterItem : public zelk::ItemInterface<ParameterReference> {};

class ParameterItemImpl final : public GenericItemImpl<ItemImpl<ParameterItem, ParameterReference, 1>, 0, 0> {
 public:
  ParameterItemImpl(const std::string& name, std::int32_t width, bool withValue = true) : GenericItemImpl(name) {
    getAttributes().add("Resolution", width);
    if (withValue) getAttributes().add("CoreValue", std::int32_t{0});
  }
  zelk::Attribute& coreValue() { return getAttributes().find("CoreValue"); }
};

// Owns the items of a hand-built table.
class Items {
 public:
  coredriver::ParameterGroup group(const std::vector<std::int32_t>& widths, std::int32_t meters = 0) {
    coredriver::ParameterGroup group;
    group.meters = meters;
    for (std::int32_t width : widths) {
      items_.push_back(std::make_unique<ParameterItemImpl>("P" + std::to_string(items_.size()), width));
      group.parameters.push_back(items_.back().get());
    }
    return group;
  }
  ParameterItemImpl& at(std::size_t index) { return *items_.at(index); }
  std::size_t size() const { return items_.size(); }

 private:
  std::vector<std::unique_ptr<ParameterItemImpl>> items_;
};

}  // namespace coretest
