#include "MappedControls.h"

#include "MappingGroup.h"
#include "platform/text.h"

namespace controlmappingclient {

void MappedControls::attach(zelk::GenericItem& physical, std::size_t offset, const Place& place) {
  for (std::size_t k = 0; k < kKindCount; ++k) {
    zelk::GenericCollection& collection = physical.getCollection(k + offset);
    for (std::size_t i = 0; i < collection.getCount(); ++i) {
      zelk::GenericItem& control = collection.getAt(i);
      auto made = std::make_unique<MappedControl>(static_cast<Kind>(k), bayIndex_, stripIndex_, context_);
      try {
        made->attachPhysical(control.getAttributes());
        controls_[k].emplace(control.getName(), std::move(made));
      } catch (...) {
        Place where = place;
        where.control = control.getName();
        context_.configurationFault(where);
      }
    }
  }
}

MappedControl* MappedControls::find(Kind kind, const std::string& name) const {
  auto found = controls_[kind].find(name);
  return found != controls_[kind].end() ? found->second.get() : nullptr;
}

void MappedControls::applyGroup(controlmapping::MappingGroup& group, const MappingMode& mode, const Place& place,
                                const Apply& apply) {
  for (Kind kind : kApplicationOrder) {
    controlmapping::Controls& listed = groupControls(group, kind);
    for (std::size_t i = 0; i < listed.getCount(); ++i) {
      controlmapping::Control& control = listed.getAt(i);
      MappedControl* mapped = find(kind, control.getName());
      Place where = place;
      where.group = group.getName();
      where.control = control.getName();
      where.key = mode.mappingKey(stripIndex_);
      if (mapped == nullptr) {
        context_.configurationFault(where, L"no such control among the " + plat::widenBytes(kindName(kind)));
        continue;
      }
      try {
        apply(*mapped, control.mappings());
      } catch (...) {
        context_.configurationFault(where);
        mapped->clearTarget();
      }
    }
  }
}

void MappedControls::clearGroup(controlmapping::MappingGroup& group) {
  for (Kind kind : kApplicationOrder) {
    controlmapping::Controls& listed = groupControls(group, kind);
    for (std::size_t i = 0; i < listed.getCount(); ++i) {
      if (MappedControl* mapped = find(kind, listed.getAt(i).getName())) mapped->clearTarget();
    }
  }
}

std::size_t MappedControls::boundControls(controlmapping::MappingGroup& group) const {
  std::size_t bound = 0;
  for (Kind kind : kApplicationOrder) {
    controlmapping::Controls& listed = groupControls(group, kind);
    for (std::size_t i = 0; i < listed.getCount(); ++i) {
      if (find(kind, listed.getAt(i).getName()) != nullptr) ++bound;
    }
  }
  return bound;
}

void MappedControls::forEach(const std::function<void(MappedControl&)>& visit) {
  for (auto& kind : controls_)
    for (auto& [name, control] : kind)
      visit(*control);
}

std::size_t MappedControls::count() const {
  std::size_t total = 0;
  for (const auto& kind : controls_)
    total += kind.size();
  return total;
}

void MappedControls::clear() {
  for (auto& kind : controls_)
    kind.clear();
}

}  // namespace controlmappingclient
