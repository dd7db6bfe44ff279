/*
 * Declares the tree items from the root down to the effects; each names its child collections as
 * template arguments of TreeItemImpl and reaches them by position with child<N>(). The word and
 * patch source passes take a running number and return one, so siblings can be laid out one after
 * another and their order in a collection decides their numbers. A core value refresh carries no
 * number and goes down the same levels. Items are built with one shared CoreContext, which the
 * root owns, and counters and mappings kept there tie distant parts of the tree together.
 */
#pragma once

// The upper levels of the core tree: root, boards, processors, system
// modules, I/O interfaces, input fields, effects and the meter status item,
// with the three passes of the root's initialise walking them in their
// orders. Every item starts with an empty attribute collection of change
// policy 1; the tree factory adds the attributes. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BusImpl.h"
#include "ChannelImpl.h"
#include "CoreCollection.h"
#include "EffectEngineImpl.h"
#include "FunctionImpl.h"
#include "MeterParameterImpl.h"
#include "ParameterImpl.h"
#include "PatchSourceImpl.h"
#include "core/Core.h"
#include "core/Equalizers.h"
#include "zelk/Attribute.h"

namespace core {

// Its word pass takes no task, unlike that of the I/O interface below, which also owns a meter
// collection.
class SystemModuleImpl final
    : public TreeItemImpl<SystemModule, SystemModuleReference, 1, ParametersImpl, PatchSourcesImpl> {
 public:
  SystemModuleImpl(const std::string& name, CoreContext& context);
  // child<N>() counts the collections in the base's argument list from zero: ParametersImpl is 0
  // and PatchSourcesImpl is 1. Reordering that list means renumbering these accessors.
  const Parameters& parameters() const override { return child<0>(); }
  Parameters& parameters() override { return child<0>(); }
  const PatchSources& patchSources() const override { return child<1>(); }
  PatchSources& patchSources() override { return child<1>(); }
  std::int32_t allocateParameterWords(std::int32_t word, zelk::Plugins& host) override;
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
  void updateCoreValues() override;
};

// The collection's name is a template argument, so it is fixed by the type and needs no
// constructor argument.
class SystemModulesImpl final : public CoreCollectionImpl<SystemModules, SystemModule, SystemModuleImpl, "SystemModules"> {
 public:
  std::int32_t allocateParameterWords(std::int32_t word, zelk::Plugins& host) override;
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
  void updateCoreValues() override;
};

// Three collections, so patch sources sit at index 2 here and not at 1 as in a system module.
class IOInterfaceImpl final : public TreeItemImpl<IOInterface, IOInterfaceReference, 1, ParametersImpl,
                                                  MeterParametersImpl, PatchSourcesImpl> {
 public:
  IOInterfaceImpl(const std::string& name, CoreContext& context);
  const Parameters& parameters() const override { return child<0>(); }
  Parameters& parameters() override { return child<0>(); }
  const MeterParameters& meterParameters() const override { return child<1>(); }
  MeterParameters& meterParameters() override { return child<1>(); }
  const PatchSources& patchSources() const override { return child<2>(); }
  PatchSources& patchSources() override { return child<2>(); }
  // The task comes down from the processor's pass, which has the same argument.
  std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins& host) override;
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
  void updateCoreValues() override;
};

class IOInterfacesImpl final : public CoreCollectionImpl<IOInterfaces, IOInterface, IOInterfaceImpl, "IOInterfaces"> {
 public:
  std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins& host) override;
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
  void updateCoreValues() override;
};

// Declares neither a word pass nor a patch source pass, only the refresh, so its parameters have
// to be given their words from outside.
class InputFieldImpl final : public TreeItemImpl<InputField, InputFieldReference, 1, ParametersImpl> {
 public:
  InputFieldImpl(const std::string& name, CoreContext& context);
  const Parameters& parameters() const override { return child<0>(); }
  Parameters& parameters() override { return child<0>(); }
  // Same object as parameters(), but as the concrete type, for callers that need more than the
  // interface offers.
  ParametersImpl& parameterItems() { return child<0>(); }
  void updateCoreValues() override;
};

class InputFieldsImpl final : public CoreCollectionImpl<InputFields, InputField, InputFieldImpl, "InputFields"> {
 public:
  void updateCoreValues() override;
};

// An effect. Its own search visits "EffectEngines", "PatchSources", then
// "Functions".
class EffectImpl final
    : public TreeItemImpl<Effect, EffectReference, 1, EffectEnginesImpl, FunctionsImpl, PatchSourcesImpl> {
 public:
  EffectImpl(const std::string& name, CoreContext& context);
  // Defined in the source file because destroying equalizerLinks_ needs the complete
  // EqualizerLink, which is only declared in this header.
  ~EffectImpl() override;
  const EffectEngines& effectEngines() const override { return child<0>(); }
  EffectEngines& effectEngines() override { return child<0>(); }
  const Functions& functions() const override { return child<1>(); }
  Functions& functions() override { return child<1>(); }
  const PatchSources& patchSources() const override { return child<2>(); }
  PatchSources& patchSources() override { return child<2>(); }
  // Concrete counterparts of the accessors above, used by the passes for implementation calls such
  // as assignEffectGroupCoreIds().
  EffectEnginesImpl& engineItems() { return child<0>(); }
  FunctionsImpl& functionItems() { return child<1>(); }
  PatchSourcesImpl& patchSourceItems() { return child<2>(); }

  // The index counts only for an effect without engines; one with engines is numbered by the
  // effect number of its first engine.
  std::int32_t assignPatchSourceIds(std::int32_t id, std::int32_t index) override;
  // Task and index matter only to effects whose functions are linked to the mixer while being laid
  // out; for the others they have no influence on the words.
  std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, std::int32_t index,
                                      zelk::Plugins& host) override;
  // Lays out the functions without linking them to the mixer, whatever the effect's name.
  // Equalisers and engines are still set up as in the full form.
  std::int32_t allocatePlainParameterWords(std::int32_t word, zelk::Plugins& host) override;
  void updateCoreValues() override;

  using TreeItemImpl::searchCollections;
  // Overriding one overload hides the base's others of that name, which is why the using
  // declaration stands before these two.
  void searchCollections(zelk::ConstSearch& search) const override { offerInSearchOrder(*this, search); }
  void searchCollections(zelk::Search& search) override { offerInSearchOrder(*this, search); }

 private:
  // Adapter from a FunctionImpl to the EqualizerFunction interface that the equalisers work on.
  class EqualizerLink;
  // The word pass of both forms: functions by the kind of effect (or plain),
  // the equalisers, then the engines.
  std::int32_t layOut(std::int32_t word, std::int32_t task, std::int32_t index, zelk::Plugins& host, bool plain);
  // effects may be null when the mixer plug-in is absent; that is an error only for an effect that
  // must be linked here.
  std::int32_t layOutFunctions(std::int32_t word, std::int32_t task, std::int32_t index, mixer::Effects* effects,
                               bool plain);
  // Builds one link and one equaliser for each function of the effect, and nothing when the name
  // is no equaliser's or the mixer has no effect of that name.
  void makeEqualizers(mixer::Effects* effects, zelk::Plugins& host);

  // The equalisers go before the links they use (members go in reverse).
  std::vector<std::unique_ptr<EqualizerLink>> equalizerLinks_;
  // Only one of these two lists is filled by a pass, since the effect's name selects the kind for
  // all its functions.
  std::vector<std::unique_ptr<DynamicEqualizer>> dynamicEqualizers_;
  std::vector<std::unique_ptr<GraphicEqualizer>> graphicEqualizers_;

  // Self is deduced as const or non-const, so one body serves both overloads. The order 0, 2, 1
  // differs on purpose from the declaration order of the children.
  template <class Self, class S>
  static void offerInSearchOrder(Self& self, S& search) {
    self.template child<0>().searchCollection(self.template child<0>().getName(), search);
    self.template child<2>().searchCollection(self.template child<2>().getName(), search);
    self.template child<1>().searchCollection(self.template child<1>().getName(), search);
  }
};

// These passes take no index, while those of the single effect do.
class EffectsImpl final : public CoreCollectionImpl<Effects, Effect, EffectImpl, "Effects"> {
 public:
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
  std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins& host) override;
  void updateCoreValues() override;
};

// Seven collections, numbered 0 to 6 in the order of the base's argument list. A collection
// inserted in the middle shifts the numbers after it in both accessor groups below.
class ProcessorImpl final
    : public TreeItemImpl<Processor, ProcessorReference, 1, ChannelsImpl, SystemModulesImpl, IOInterfacesImpl,
                          FunctionsImpl, BusesImpl, EffectsImpl, InputFieldsImpl> {
 public:
  ProcessorImpl(const std::string& name, CoreContext& context);
  const Channels& channels() const override { return child<0>(); }
  Channels& channels() override { return child<0>(); }
  const SystemModules& systemModules() const override { return child<1>(); }
  SystemModules& systemModules() override { return child<1>(); }
  const IOInterfaces& ioInterfaces() const override { return child<2>(); }
  IOInterfaces& ioInterfaces() override { return child<2>(); }
  const Functions& functions() const override { return child<3>(); }
  Functions& functions() override { return child<3>(); }
  const Buses& buses() const override { return child<4>(); }
  Buses& buses() override { return child<4>(); }
  const Effects& effects() const override { return child<5>(); }
  Effects& effects() override { return child<5>(); }
  const InputFields& inputFields() const override { return child<6>(); }
  InputFields& inputFields() override { return child<6>(); }

  // The same seven children as concrete types; the numbers must match those of the interface
  // accessors above.
  ChannelsImpl& channelItems() { return child<0>(); }
  SystemModulesImpl& systemModuleItems() { return child<1>(); }
  IOInterfacesImpl& ioInterfaceItems() { return child<2>(); }
  FunctionsImpl& functionItems() { return child<3>(); }
  BusesImpl& busItems() { return child<4>(); }
  EffectsImpl& effectItems() { return child<5>(); }
  InputFieldsImpl& inputFieldItems() { return child<6>(); }

  std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins& host) override;
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
  void updateCoreValues() override;
};

// Receives a task base for the whole collection, whereas a processor receives its own task.
class ProcessorsImpl final : public CoreCollectionImpl<Processors, Processor, ProcessorImpl, "Processors"> {
 public:
  std::int32_t allocateParameterWords(std::int32_t word, std::int32_t taskBase, zelk::Plugins& host) override;
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
  void updateCoreValues() override;
};

class BoardImpl final : public TreeItemImpl<Board, BoardReference, 1, ProcessorsImpl> {
 public:
  BoardImpl(const std::string& name, CoreContext& context);
  const Processors& processors() const override { return child<0>(); }
  Processors& processors() override { return child<0>(); }
  std::int32_t allocateParameterWords(std::int32_t word, std::int32_t taskBase, zelk::Plugins& host) override;
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
  void updateCoreValues() override;
};

// The word pass has no task argument at this level, but a board's has, so the task base enters the
// numbering between the two.
class BoardsImpl final : public CoreCollectionImpl<Boards, Board, BoardImpl, "Boards"> {
 public:
  std::int32_t allocateParameterWords(std::int32_t word, zelk::Plugins& host) override;
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
  void updateCoreValues() override;
};

// A leaf with a fixed name and no child collections. The root holds it as a member and not among
// its tree children.
class MeterStatusImpl final : public LeafItemImpl<MeterStatus, MeterStatusReference, 1> {
 public:
  MeterStatusImpl() : LeafItemImpl("MeterStatus") {}
};

// Holds the context first, so it outlives every item of the tree.
struct CoreContextOwner {
  CoreContext coreContext;
};

// Bases are built in the order listed and destroyed in reverse, after the members. The context
// must therefore be a base placed before TreeItemImpl; as a member it would be gone before the
// tree items that refer to it.
class CoreImpl final : private CoreContextOwner,
                       public TreeItemImpl<Core, CoreReference, 1, BoardsImpl>,
                       public zelk::AttributeEventSink {
 public:
  CoreImpl();
  ~CoreImpl() override;

  const Boards& boards() const override { return child<0>(); }
  Boards& boards() override { return child<0>(); }
  std::int32_t initialise(zelk::Plugins& host) override;
  bool isInitialised() const override { return initialised_; }
  const WordLayout& wordLayout() const override { return layout_; }
  // Entry point of the refresh: the boards are the root's only child collection, so the call
  // reaches everything through them.
  void updateCoreValues() override { child<0>().updateCoreValues(); }
  const MeterStatus& meterStatus() const override { return meterStatus_; }
  MeterStatus& meterStatus() override { return meterStatus_; }

  // A "MeterValue" frame: each value to the meter at its position.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  CoreContext& context() { return coreContext; }

 private:
  MeterStatusImpl meterStatus_;
  // Not owned; null as long as no attribute has been taken up.
  zelk::Attribute* meterValue_ = nullptr;
  bool initialised_ = false;
  WordLayout layout_;
};

}  // namespace core
