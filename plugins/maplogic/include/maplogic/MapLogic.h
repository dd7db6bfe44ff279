#pragma once

// The plug-in "MapLogic": ties every control of the virtual desk to a mixer
// parameter or a status attribute, both ways, by links it builds once at its
// start from "system\maplogic\mappings.xml" and keeps until it stops. Virtual
// strip i stands for mixer channel i, virtual effect i for mixer effect i; the
// bay controls are tied to the attributes their bay mappings name.
//
// It owns no tree. Its service, mapLogic::MapLogic, offers the link tables of
// the strip, effect and bay mappings and the mapping definitions (null before
// a successful start). Main
// thread only: every link reacts inside the setter of the attribute it
// listens to.

#include <cstddef>
#include <string>

#include "platform/api.h"
#include "zelk/Attribute.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace maplogic {

// The static links of one strip, effect or bay mappings object, at most one
// per control, keyed by the control's "Value" attribute.
class ZELK_EXPORT LinkTable {
 public:
  virtual std::size_t size() const = 0;
  // Whether a link serves the control whose "Value" this is.
  virtual bool holds(const zelk::Attribute& controlValue) const = 0;

 protected:
  ~LinkTable() = default;
};

// The dynamic links of one strip or effect mappings object, at most one per
// control, keyed by the control's "Value" array: element i of "Value" follows
// what element i of the control's "Destination" or "Source" names.
class ZELK_EXPORT DynamicLinkMap {
 public:
  virtual std::size_t size() const = 0;
  virtual bool holds(const zelk::Attribute& controlValue) const = 0;

 protected:
  ~DynamicLinkMap() = default;
};

// Named map entries per channel or effect type, which the dynamic links look
// a written name up in. An add keeps an entry already held under that kind and
// name; a remove of an unknown type or name does nothing. Names and types are
// compared byte for byte.
class ZELK_EXPORT Definitions {
 public:
  virtual void addFader(const std::string& type, const std::string& name, const std::string& function,
                        const std::string& parameter, const std::string& attribute, const std::string& table) = 0;
  virtual void removeFader(const std::string& type, const std::string& name) = 0;
  virtual void addButton(const std::string& type, const std::string& name, const std::string& function,
                         const std::string& parameter, const std::string& attribute) = 0;
  virtual void removeButton(const std::string& type, const std::string& name) = 0;
  virtual void addLed(const std::string& type, const std::string& name, const std::string& function,
                      const std::string& parameter, const std::string& attribute) = 0;
  virtual void removeLed(const std::string& type, const std::string& name) = 0;
  // The knob gets the single sensitivity range {0, 0, 1}.
  virtual void addKnob(const std::string& type, const std::string& name, const std::string& function,
                       const std::string& parameter, const std::string& attribute, const std::string& table) = 0;
  virtual void removeKnob(const std::string& type, const std::string& name) = 0;
  virtual void addTouch(const std::string& type, const std::string& name, const std::string& function,
                        const std::string& parameter, const std::string& attribute) = 0;
  virtual void removeTouch(const std::string& type, const std::string& name) = 0;
  virtual void addMotor(const std::string& type, const std::string& name, const std::string& function,
                        const std::string& parameter, const std::string& attribute, const std::string& table) = 0;
  virtual void removeMotor(const std::string& type, const std::string& name) = 0;
  virtual void addLedRing(const std::string& type, const std::string& name, const std::string& function,
                          const std::string& parameter, const std::string& attribute, const std::string& table) = 0;
  virtual void removeLedRing(const std::string& type, const std::string& name) = 0;

 protected:
  ~Definitions() = default;
};

// What the strip and the effect mappings both made: their static links and
// their dynamic ones.
class ZELK_EXPORT LinkMappings {
 public:
  virtual const LinkTable& linkTable() const = 0;
  virtual LinkTable& linkTable() = 0;
  virtual const DynamicLinkMap& dynamicLinkMap() const = 0;
  virtual DynamicLinkMap& dynamicLinkMap() = 0;

 protected:
  ~LinkMappings() = default;
};

class ZELK_EXPORT StripMappings : public LinkMappings {
 protected:
  ~StripMappings() = default;
};

class ZELK_EXPORT EffectMappings : public LinkMappings {
 protected:
  ~EffectMappings() = default;
};

class ZELK_EXPORT BayMappings {
 public:
  virtual const LinkTable& linkMap() const = 0;
  virtual LinkTable& linkMap() = 0;

 protected:
  ~BayMappings() = default;
};

class ZELK_EXPORT MapLogic {
 public:
  virtual const StripMappings* stripMappings() const = 0;
  virtual StripMappings* stripMappings() = 0;
  virtual const BayMappings* bayMappings() const = 0;
  virtual BayMappings* bayMappings() = 0;
  // Read from "system\maplogic\definitions.xml" at start; null without the
  // plug-in "Xml".
  virtual const Definitions* definitions() const = 0;
  virtual Definitions* definitions() = 0;
  virtual const EffectMappings* effectMappings() const = 0;
  virtual EffectMappings* effectMappings() = 0;

 protected:
  ~MapLogic() = default;
};

class ZELK_EXPORT ZelkMapLogic : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"MapLogic";

  // The service; made on demand, empty until a start fills it.
  virtual MapLogic& mapLogic() = 0;

 protected:
  ~ZelkMapLogic() override = default;
};

// The service of the loaded plug-in "MapLogic"; null when it is not loaded.
inline MapLogic* findMapLogic(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkMapLogic>(host);
  return plugin != nullptr ? &plugin->mapLogic() : nullptr;
}

}  // namespace maplogic
