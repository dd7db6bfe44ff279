#pragma once

// The plug-in "GPIO": the console's general-purpose inputs and outputs as an
// item tree rooted at "GPIO". "Assignables" holds the fixed pins "Pin In 1"
// ... "Pin Out 80" (each a long "Value", change policy 0: every set tells its
// listeners); the dynamic collections "Virtuals" and "Cards" hold the virtual
// GPIOs the signaling plug-in adds and the GPIO cards the I/O-system plug-in
// reports, each with "Ports", each port with "Controls". Ports carry "Type",
// "TypeLabel", "Direction" ("Input", anything else is an output), "Label"
// and "Contact" (long, the contact's state). Everything but the pins uses
// change policy 1. Built from the definitions below "system\gpio". Main
// thread only.
//
// Reach the root with gpio::findGPIO(host), or search the host with item
// paths from "GPIO".

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace gpio {

class ZELK_EXPORT GPIOReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  GPIOReference() = default;
};

class ZELK_EXPORT GPIOAssignableReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  GPIOAssignableReference() = default;
};

class ZELK_EXPORT GPIOVirtualReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  GPIOVirtualReference() = default;
};

class ZELK_EXPORT GPIOCardReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  GPIOCardReference() = default;
};

class ZELK_EXPORT GPIOPortReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  GPIOPortReference() = default;
};

class ZELK_EXPORT GPIOControlReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  GPIOControlReference() = default;
};

// A port control ("Port Type", "On/Off", "Function", ...): a long "AudioValue"
// the signaling plug-in gives its meaning.
class ZELK_EXPORT GPIOControl : public zelk::ItemInterface<GPIOControlReference> {
 protected:
  ~GPIOControl() = default;
};

class ZELK_EXPORT GPIOControls : public zelk::CollectionInterface<GPIOControl> {
 protected:
  ~GPIOControls() = default;
};

class ZELK_EXPORT GPIOPort : public zelk::ItemInterface<GPIOPortReference> {
 public:
  virtual const GPIOControls& controls() const = 0;
  virtual GPIOControls& controls() = 0;

 protected:
  ~GPIOPort() = default;
};

// "Ports": inputs first, then outputs, each in index order.
class ZELK_EXPORT GPIOPorts : public zelk::CollectionInterface<GPIOPort> {
 protected:
  ~GPIOPorts() = default;
};

// A GPIO card in the console ("GPIO:LOC:A", slot 12 "GPIO:LOC:1") or a
// remote unit ("GPIO:R03:B", slot 12 "GPIO:R03:").
class ZELK_EXPORT GPIOCard : public zelk::DynamicItemInterface<GPIOCardReference> {
 public:
  virtual const GPIOPorts& ports() const = 0;
  virtual GPIOPorts& ports() = 0;
};

class ZELK_EXPORT GPIOCards : public zelk::DynamicCollectionInterface<GPIOCard> {};

// A virtual GPIO ("VGPIO:FX Tap"): each input port follows an attribute of
// another plug-in's tree into its "Contact" (and a set of its "Contact" goes
// back), each output port drives one from its "Contact".
class ZELK_EXPORT GPIOVirtual : public zelk::DynamicItemInterface<GPIOVirtualReference> {
 public:
  virtual const GPIOPorts& ports() const = 0;
  virtual GPIOPorts& ports() = 0;
};

class ZELK_EXPORT GPIOVirtuals : public zelk::DynamicCollectionInterface<GPIOVirtual> {};

// An assignable pin with its long "Value".
class ZELK_EXPORT GPIOAssignable : public zelk::ItemInterface<GPIOAssignableReference> {
 protected:
  ~GPIOAssignable() = default;
};

class ZELK_EXPORT GPIOAssignables : public zelk::CollectionInterface<GPIOAssignable> {
 public:
  // Appends a pin of that name with "Value" 0; an equal name is not looked for.
  virtual GPIOAssignable& create(const std::string& name) = 0;

 protected:
  ~GPIOAssignables() = default;
};

// The root item "GPIO".
class ZELK_EXPORT GPIO : public zelk::ItemInterface<GPIOReference> {
 public:
  // Builds the virtual GPIO of a type of "GPIOVirtuals.xml", its ports found
  // by searching the running system with the type's paths, adds it to
  // "Virtuals" (the sinks are told) and returns it. A type without
  // definition builds nothing and gives null (traced); a path whose first
  // element names no started plug-in throws zelk::InvalidSearchString. The
  // attributes found must outlive the virtual GPIO.
  virtual GPIOVirtual* addVirtual(const std::string& type) = 0;
  // Removes the first virtual GPIO of the type's name; none: nothing.
  virtual void removeVirtual(const std::string& type) = 0;
  // Builds the card of a type of "GPIOCards.xml" with that many input and
  // output ports at unit (0: the console) and slot, adds it complete to
  // "Cards" and returns it; a type without definition gives null (traced).
  virtual GPIOCard* addCard(const std::string& type, std::int32_t unit, std::int32_t slot, std::int32_t inputs,
                            std::int32_t outputs) = 0;
  // Removes the first card of the name type, unit and slot give; none: nothing.
  virtual void removeCard(const std::string& type, std::int32_t unit, std::int32_t slot) = 0;
  virtual const GPIOAssignables& assignables() const = 0;
  virtual GPIOAssignables& assignables() = 0;
  virtual const GPIOVirtuals& virtuals() const = 0;
  virtual GPIOVirtuals& virtuals() = 0;
  virtual const GPIOCards& cards() const = 0;
  virtual GPIOCards& cards() = 0;

 protected:
  ~GPIO() = default;
};

// The plug-in "GPIO". Depends on "Core" and "Xml".
class ZELK_EXPORT ZelkGPIO : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"GPIO";

  // The root, made on first use; stop destroys it with everything below.
  virtual GPIO& gpio() = 0;

 protected:
  ~ZelkGPIO() override = default;
};

// The root of the loaded plug-in "GPIO"; null when it is not loaded.
inline GPIO* findGPIO(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkGPIO>(host);
  return plugin != nullptr ? &plugin->gpio() : nullptr;
}

}  // namespace gpio
