// Effects of a processor: dynamic equalisers, ZAZO groups, bus graphic
// equalisers and effects racks, each laid out and numbered by its kind.

#include "CoreTree.h"
#include "core/PatchIds.h"
#include "events/ZelkEvents.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PluginService.h"

namespace core {

namespace {

template <class Interface>
Interface& requirePlugin(zelk::Plugins& host, const wchar_t* name) {
  // Throws instead of returning null, for plug-ins an effect cannot do without; the mixer is
  // looked up separately because some effects work without it.
  auto* plugin = zelk::findPlugin<Interface>(host, name);
  if (plugin == nullptr) throw NotFoundExceptionImpl("the plug-in " + plat::narrowLow8(name) + " is not loaded");
  return *plugin;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// A core function seen by an equaliser.
class EffectImpl::EqualizerLink final : public EqualizerFunction {
 public:
  EqualizerLink(FunctionImpl& function, CoreContext& context) : function_(function), context_(context) {}
  const std::string& functionName() const override { return function_.getName(); }
  void linkToMixer(mixer::Functions& functions, const std::string& tableName) override {
    // The table name selects a parameter mapping from the context. If that yields null, the
    // function keeps the links it has.
    function_.linkToMixer(&functions, context_.mixerMapping.parameterMapping(tableName));
  }
  void setEqInputSource(zelk::Attribute& source) override { function_.parameters().find("EQ Input").setSource(source); }

 private:
  FunctionImpl& function_;
  CoreContext& context_;
};

EffectImpl::EffectImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name) {
  shareContext(*this, context);
}

EffectImpl::~EffectImpl() = default;

// An effects rack is numbered as a group: with two engines, the first having effect number 4, the
// patch sources get 4 and 2. Effects without engines go by name and position.
std::int32_t EffectImpl::assignPatchSourceIds(std::int32_t id, std::int32_t index) {
  EffectEnginesImpl& engines = engineItems();
  if (engines.count() > 0) {
    return patchSourceItems().assignEffectGroupCoreIds("EffectPatchSources", id, engines.item(0).effectNumber(),
                                                       static_cast<std::int32_t>(engines.count()));
  }
  return patchSourceItems().assignEffectCoreIds("EffectPatchSources", getName(), id, true, index);
}

std::int32_t EffectImpl::layOutFunctions(std::int32_t word, std::int32_t task, std::int32_t index,
                                         mixer::Effects* effects, bool plain) {
  const std::string& name = getName();
  const bool dynamicEq = contains(name, "DynamicEQ");
  // Plain layout, and effects that are neither dynamic equalisers nor ZAZO groups, only receive
  // words here. Graphic equalisers are among them; their links are made afterwards in
  // makeEqualizers().
  if (plain || (!dynamicEq && !contains(name, "ZAZO Group"))) return functionItems().allocateParameterWords(word);
  // Checked only here, so that the effects above can be laid out without a mixer.
  if (effects == nullptr) throw NotFoundExceptionImpl("the plug-in Mixer is not loaded");
  // A dynamic equaliser pairs by its leading number ("3 DynamicEQ" is 2),
  // else by its position; a ZAZO group by none.
  const std::int32_t pairing = dynamicEq ? dynamicEqSideBit(name, index) : -1;
  return functionItems().allocateAndLinkParameterWords(word, &effects->find(name).functions(), task, pairing);
}

void EffectImpl::makeEqualizers(mixer::Effects* effects, zelk::Plugins& host) {
  const std::string& name = getName();
  const bool graphic = contains(name, "Graphic Equalizer");
  const bool dynamic = contains(name, "DynamicEQ");
  // An effect unknown to the mixer is passed over without an error. This test also protects the
  // equalisers, whose constructors look the effect up by the same name.
  if ((!graphic && !dynamic) || effects == nullptr || !effects->contains(name)) return;
  FunctionsImpl& functions = functionItems();
  for (std::size_t i = 0; i < functions.count(); ++i) {
    // The equaliser keeps a reference to its link. Each link lives in its own allocation, so the
    // reference stays valid while the vector grows.
    auto& link = *equalizerLinks_.emplace_back(std::make_unique<EqualizerLink>(functions.item(i), functions.context()));
    // Tested first, so a name containing both words is treated as graphic. Only this kind asks for
    // the tables plug-in.
    if (graphic) {
      tables::Tables& tables = requirePlugin<tables::ZelkTables>(host, tables::ZelkTables::pluginName).tables();
      graphicEqualizers_.push_back(std::make_unique<GraphicEqualizer>(link, *effects, name, tables));
    } else {
      dynamicEqualizers_.push_back(std::make_unique<DynamicEqualizer>(link, *effects, name));
    }
  }
}

std::int32_t EffectImpl::allocateParameterWords(std::int32_t word, std::int32_t task, std::int32_t index,
                                                zelk::Plugins& host) {
  return layOut(word, task, index, host, false);
}

std::int32_t EffectImpl::allocatePlainParameterWords(std::int32_t word, zelk::Plugins& host) {
  // Task and index are zero because the plain form never reads them.
  return layOut(word, 0, 0, host, true);
}

std::int32_t EffectImpl::layOut(std::int32_t word, std::int32_t task, std::int32_t index, zelk::Plugins& host,
                                bool plain) {
  auto* mixerPlugin = zelk::findPlugin<mixer::ZelkMixer>(host, mixer::ZelkMixer::pluginName);
  mixer::Effects* effects = mixerPlugin != nullptr ? &mixerPlugin->mixer().effects() : nullptr;
  // The functions take their words first and the engines continue behind them: if the functions
  // end by returning 40, the first engine starts at 40.
  word = layOutFunctions(word, task, index, effects, plain);
  // Comes after the functions have been laid out and, for dynamic equalisers, linked, so the links
  // made by the equalisers are the later ones.
  makeEqualizers(effects, host);
  EffectEnginesImpl& engines = engineItems();
  // Timer events and tables are required only past this point, so an effect without engines does
  // not fail for lack of the events plug-in.
  if (engines.count() == 0) return word;
  if (effects == nullptr) throw NotFoundExceptionImpl("the plug-in Mixer is not loaded");
  events::TimerEvents& timers =
      requirePlugin<events::ZelkEvents>(host, events::ZelkEvents::pluginName).events().timerEvents();
  tables::Tables& tables = requirePlugin<tables::ZelkTables>(host, tables::ZelkTables::pluginName).tables();
  return engines.allocateParameterWords(word, *effects, timers, tables);
}

// Equalisers need no call of their own, as they act through the sources of the function parameters
// refreshed here.
void EffectImpl::updateCoreValues() {
  functionItems().updateCoreValues();
  engineItems().updateCoreValues();
}

}  // namespace core
