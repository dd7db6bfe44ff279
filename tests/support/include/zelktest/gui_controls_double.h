#pragma once

// A test double of the plug-in "GuiControls", the touch screens' control
// types: the test adds the types its screens' controls name, each with its
// elements in order (the path template of the element's virtual-desk control,
// with "%0%" for the control's element position) and their destinations by
// elements mode:
//
//   zelktest::GuiControlsDouble types;
//   types.addType("Encoder", {{"Knobs\\Tactronix Knob %0%", {{"Default", L"Level"}, {"Fine", L"Pan"}}},
//                             {"Buttons\\Tactronix Button %0%", {{"Default", L"%0% On"}}}});
//
// A type's properties, collection "Properties" (ahead of its elements), each
// with the attributes that say where the property's value comes from ("Id",
// "AttributeReference", "AttributePath", "Constant", "ConversionType", ...):
//
//   zelk::Attributes& level = types.addProperty(type, "1");
//   level.add("Id", 1);
//   level.add("AttributePath", std::wstring(L"Mixer\\Channels\\%channel%\\..."));
//
// The test owns the object: add it to a zelktest::TestHost with add(). A test
// using it links zelk_door_GuiControls.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "guicontrols/GuiControls.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

namespace controltypes {

class Destination final
    : public GenericItemImpl<ItemImpl<guicontrols::Destination, guicontrols::DestinationReference, 1>, 0, 0> {
 public:
  Destination(const std::string& name, const std::wstring& value) : GenericItemImpl(name) {
    getAttributes().add("Value", value);
  }
};

// A collection of the double's items under a fixed name, appended in order.
template <class Interface, class Element, class Impl>
class NamedCollection final : public GenericCollectionImpl<CollectionImpl<Interface, Element, Impl>> {
 public:
  explicit NamedCollection(std::string name) : name_(std::move(name)) {}
  template <class... Args>
  Impl& add(Args&&... args) {
    return this->append(std::make_unique<Impl>(std::forward<Args>(args)...));
  }
  const std::string& getName() const override { return name_; }

 private:
  std::string name_;
};

using Destinations = NamedCollection<guicontrols::Destinations, guicontrols::Destination, Destination>;

class Property final
    : public GenericItemImpl<ItemImpl<guicontrols::Property, guicontrols::PropertyReference, 1>, 0, 0> {
 public:
  using GenericItemImpl::GenericItemImpl;
};

using Properties = NamedCollection<guicontrols::Properties, guicontrols::Property, Property>;

class Element final
    : public GenericItemImpl<ItemImpl<guicontrols::TactronixElement, guicontrols::TactronixElementReference, 1>, 1, 0> {
 public:
  explicit Element(const std::string& name) : GenericItemImpl(name) {}
  const guicontrols::Destinations& destinations() const override { return destinations_; }
  Destinations& destinations() override { return destinations_; }
  const zelk::GenericCollection& getCollection(std::size_t) const override { return destinations_; }
  zelk::GenericCollection& getCollection(std::size_t) override { return destinations_; }

 private:
  Destinations destinations_{"Destinations"};
};

using Elements = NamedCollection<guicontrols::TactronixElements, guicontrols::TactronixElement, Element>;

class ControlType final
    : public GenericItemImpl<ItemImpl<guicontrols::ControlType, guicontrols::ControlTypeReference, 1>, 2, 0> {
 public:
  explicit ControlType(const std::string& name) : GenericItemImpl(name) {}
  const guicontrols::Properties& properties() const override { return properties_; }
  Properties& properties() override { return properties_; }
  const guicontrols::TactronixElements& tactronixElements() const override { return elements_; }
  Elements& tactronixElements() override { return elements_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override { return pick(*this, index); }
  zelk::GenericCollection& getCollection(std::size_t index) override { return pick(*this, index); }

 private:
  template <class Self>
  static auto pick(Self& self, std::size_t index) -> decltype(self.getCollection(0)) {
    if (index == 0) return self.properties_;
    if (index == 1) return self.elements_;
    zelk::detail::throwInvalidIndex();
  }

  Properties properties_{"Properties"};
  Elements elements_{"Tactronix Elements"};
};

using ControlTypes = NamedCollection<guicontrols::ControlTypes, guicontrols::ControlType, ControlType>;

class Root final
    : public GenericItemImpl<ItemImpl<guicontrols::GuiControls, guicontrols::GuiControlsReference, 1>, 1, 0> {
 public:
  Root() : GenericItemImpl("GuiControls") {}
  const guicontrols::ControlTypes& controlTypes() const override { return types_; }
  ControlTypes& controlTypes() override { return types_; }
  const zelk::GenericCollection& getCollection(std::size_t) const override { return types_; }
  zelk::GenericCollection& getCollection(std::size_t) override { return types_; }

 private:
  ControlTypes types_{"Control Types"};
};

}  // namespace controltypes

class GuiControlsDouble final : public PluginStub<guicontrols::ZelkGuiControls> {
 public:
  // One element: its path template and its destinations, (elements mode, text).
  struct ElementRow {
    std::string path;
    std::vector<std::pair<std::string, std::wstring>> destinations;
  };

  GuiControlsDouble() : PluginStub(guicontrols::ZelkGuiControls::pluginName) {}

  guicontrols::GuiControls& guiControls() override { return root_; }
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }

  // Appends a control type of that name with the elements in order.
  guicontrols::ControlType& addType(const std::string& name, std::initializer_list<ElementRow> elements) {
    controltypes::ControlType& type = root_.controlTypes().add(name);
    for (const ElementRow& row : elements) {
      controltypes::Element& element = type.tactronixElements().add(row.path);
      for (const auto& [mode, text] : row.destinations)
        element.destinations().add(mode, text);
    }
    return type;
  }

  // Appends a property of that name to a type this double made; its
  // attributes, for the test to add to.
  zelk::Attributes& addProperty(guicontrols::ControlType& type, const std::string& name) {
    return static_cast<controltypes::ControlType&>(type).properties().add(name).getAttributes();
  }

 private:
  controltypes::Root root_;
};

}  // namespace zelktest
