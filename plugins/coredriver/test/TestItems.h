#pragma once

// Hand-built core parameter items for the word tests: a name, "Resolution"
// and "CoreValue", as the core tree gives them, and a layout of them as the
// core makes one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/WordLayout.h"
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

// Owns the items of a hand-made layout. Each collection is packed from the
// layout's next word by the core's packing rule, in the links' form.
class Items {
 public:
  // Appends a collection of parameters of these widths to the layout.
  void collection(core::WordLayout& layout, const std::vector<std::int32_t>& widths) {
    layout.wordCount = core::packWords(
        layout.wordCount, widths.size(), core::PackingForm::Link, [&widths](std::size_t i) { return widths[i]; },
        [&](std::size_t i, const core::BitField& field) {
          items_.push_back(std::make_unique<ParameterItemImpl>("P" + std::to_string(items_.size()), widths[i]));
          layout.parameters.push_back(core::PlacedParameter{items_.back().get(), field});
        });
  }
  // A layout of one collection per entry.
  core::WordLayout layout(const std::vector<std::vector<std::int32_t>>& collections) {
    core::WordLayout made;
    for (const auto& widths : collections)
      collection(made, widths);
    return made;
  }
  ParameterItemImpl& at(std::size_t index) { return *items_.at(index); }
  std::size_t size() const { return items_.size(); }

 private:
  std::vector<std::unique_ptr<ParameterItemImpl>> items_;
};

}  // namespace coretest
