/*
 * Gives the item classes the bodies behind their access by number, and the two ways a control
 * enters a collection. Ordinary and dynamic collections are numbered separately, and an item here
 * has at most one of each kind, so the same index check serves every getter. Copying builds a
 * control bottom up from names and attributes before its collection sees it.
 */
#include "GraphicalUITree.h"

#include "zelk/ExceptionImpl.h"

namespace graphicalui {

namespace {

// Index 0 is the sole valid number; 1 already ends in throwInvalidIndex. The deduced auto& keeps
// constness, so the const and non-const getters share this.
template <class Collection>
auto& onlyCollection(Collection& collection, std::size_t index) {
  if (index != 0) zelk::detail::throwInvalidIndex();
  return collection;
}

}  // namespace

// Buttons and touch fields are made anew from their names, in index order; the attributes given go
// onto the control itself.
PlacedControlImpl::PlacedControlImpl(const std::string& name, const Buttons& buttons,
                                     const zelk::Attributes& attributes)
    : GenericItemImpl(name) {
  for (std::size_t b = 0; b < buttons.getCount(); ++b) {
    const Button& source = buttons.getAt(b);
    ButtonImpl& button = buttons_.add(source.getName());
    for (std::size_t f = 0; f < source.touchFields().getCount(); ++f)
      button.touchFields().add(source.touchFields().getAt(f).getName());
  }
  for (std::size_t i = 0; i < attributes.getCount(); ++i)
    getAttributes().add(attributes.getAt(i).getName(), attributes.getAt(i));
}

const zelk::GenericCollection& PlacedControlImpl::getCollection(std::size_t index) const {
  return onlyCollection(buttons_, index);
}
zelk::GenericCollection& PlacedControlImpl::getCollection(std::size_t index) { return onlyCollection(buttons_, index); }

Control& ControlsImpl::createCopy(const std::string& name, const Buttons& buttons, const zelk::Attributes& attributes) {
  auto* control = new PlacedControlImpl(name, buttons, attributes);
  add(control);
  return *control;
}

// Unlike createCopy, this adds the control with only its name, so the caller fills in buttons and
// attributes through the returned reference.
PlacedControlImpl& ControlsImpl::place(const std::string& name) {
  auto* control = new PlacedControlImpl(name);
  add(control);
  return *control;
}

const zelk::GenericDynamicCollection& ConditionalControlGroupImpl::getDynamicCollection(std::size_t index) const {
  return onlyCollection(controls_, index);
}
zelk::GenericDynamicCollection& ConditionalControlGroupImpl::getDynamicCollection(std::size_t index) {
  return onlyCollection(controls_, index);
}

const zelk::GenericCollection& ScreenImpl::getCollection(std::size_t index) const {
  return onlyCollection(groups_, index);
}
zelk::GenericCollection& ScreenImpl::getCollection(std::size_t index) { return onlyCollection(groups_, index); }
const zelk::GenericDynamicCollection& ScreenImpl::getDynamicCollection(std::size_t index) const {
  return onlyCollection(controls_, index);
}
zelk::GenericDynamicCollection& ScreenImpl::getDynamicCollection(std::size_t index) {
  return onlyCollection(controls_, index);
}

}  // namespace graphicalui
