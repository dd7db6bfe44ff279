#pragma once

// The plug-in "MapLogic": ties every control of the virtual desk to a mixer
// parameter or a status attribute, both ways, by links it builds once at its
// start from "system\maplogic\mappings.xml" and keeps until it stops. Virtual
// strip i stands for mixer channel i, virtual effect i for mixer effect i; the
// bay controls are tied to the attributes their bay mappings name.
//
// It owns no tree. Its service, mapLogic::MapLogic, offers the link tables of
// the strip, effect and bay mappings (null before a successful start). Main
// thread only: every link reacts inside the setter of the attribute it
// listens to.

#include <cstddef>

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

class ZELK_EXPORT StripMappings {
 public:
  virtual const LinkTable& linkTable() const = 0;
  virtual LinkTable& linkTable() = 0;

 protected:
  ~StripMappings() = default;
};

class ZELK_EXPORT EffectMappings {
 public:
  virtual const LinkTable& linkTable() const = 0;
  virtual LinkTable& linkTable() = 0;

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
