#pragma once

// The core tree of the plug-in "Core": the model of the DSP core. Boards hold
// processors; a processor holds its channels, system modules, I/O interfaces,
// functions, buses, effects and input fields; below them sit the core
// parameters (one bit field of a 32-bit parameter word each), the meter
// parameters and the patch sources. Every attribute of the tree has change
// policy 1: a set to the value it already holds stores nothing and tells
// nobody.
//
// The plug-in starts with an empty tree; the tree factory fills it with the
// collections' add, and the core driver of the running model calls the root's
// initialise once, which lays out the words, numbers the patch sources and
// computes the first core values. Items are never removed, so pointers into
// the tree stay valid until the plug-in is released. Main thread only.
//
// Reach it with core::findCore(host), or search the host with
// "Core\Boards\<board>\Processors\<processor>\...". Lookups by name compare
// exactly and take the first match (find throws zelk::NotFoundException,
// lookup gives null); getAt throws zelk::InvalidIndexException past the end.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "core/WordLayout.h"
#include "mixer/Mixer.h"
#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace zelk {
class Plugins;
}

namespace core {

// One entry of a core function's parameter-mapping table: where a core
// parameter, meter parameter or patch source meets the mixer.
struct MixerLink {
  std::string function;   // mixer function (mixer system module for system modules)
  std::string parameter;  // mixer parameter in that function
  std::string attribute;  // attribute of that parameter; "AudioValue" unless the file says otherwise
};
// A core function's table: core parameter name -> its mixer link. The first
// entry read for a name stays. Hashed: the layout asks it once for every
// core parameter of the function (a hundred thousand on the largest
// consoles), by names that share long beginnings.
using ParameterMapping = std::unordered_map<std::string, MixerLink>;

// One entry of a core-to-core table: the collect bus parameter and attribute
// that receive a patch source's core identifier.
struct CollectLink {
  std::string parameter;
  std::string attribute;
};
using CollectMapping = std::map<std::string, CollectLink>;

#define ZELK_CORE_REFERENCE(Name)                       \
  class ZELK_EXPORT Name : public zelk::ItemReference { \
   public:                                              \
    Name() = default;                                   \
    using zelk::ItemReference::ItemReference;           \
  };
ZELK_CORE_REFERENCE(CoreReference)
ZELK_CORE_REFERENCE(BoardReference)
ZELK_CORE_REFERENCE(ProcessorReference)
ZELK_CORE_REFERENCE(ChannelReference)
ZELK_CORE_REFERENCE(SystemModuleReference)
ZELK_CORE_REFERENCE(IOInterfaceReference)
ZELK_CORE_REFERENCE(FunctionReference)
ZELK_CORE_REFERENCE(BusReference)
ZELK_CORE_REFERENCE(EffectReference)
ZELK_CORE_REFERENCE(EffectEngineReference)
ZELK_CORE_REFERENCE(InputFieldReference)
ZELK_CORE_REFERENCE(ParameterReference)
ZELK_CORE_REFERENCE(MeterParameterReference)
ZELK_CORE_REFERENCE(PatchSourceReference)
ZELK_CORE_REFERENCE(MeterStatusReference)
#undef ZELK_CORE_REFERENCE

// A core parameter: one bit field of one parameter word. It converts the
// value of its source attribute (its own "AudioValue", or a mixer attribute
// named by the core-to-mixer mapping) into its long "CoreValue", the field's
// unshifted value; "Offset" holds the word index, "Resolution" the width.
class ZELK_EXPORT Parameter : public zelk::ItemInterface<ParameterReference> {
 public:
  // Binds the field with the own "AudioValue" as source; the table stays as
  // it is. Writes "Offset" := word and "CoreValue" := 0 (adding them when
  // missing). Converts nothing; update does. Returns 0.
  virtual std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width) = 0;
  // As above with the given source (null: the own "AudioValue"); a given
  // source also takes the table named by the parameter's "Table".
  virtual std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width, zelk::Attribute* source) = 0;
  // Binds the field to the mixer attribute the table names for this
  // parameter within the mixer functions; without functions, table or entry,
  // or when the mixer lacks a named item, to the own "AudioValue".
  virtual std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width, mixer::Functions* functions,
                            const ParameterMapping* table) = 0;
  // Converts the source's current value. "Core Parameter not initialized"
  // (std::runtime_error) before any bind.
  virtual void update() = 0;
  // Unbinds, then follows the attribute; converts nothing until it changes.
  virtual void setSource(zelk::Attribute& source) = 0;
  // Stops following the source and resets the own "AudioValue" to 0;
  // "CoreValue", the field and the table stay. Nothing without a source.
  virtual void unbind() = 0;
};

class ZELK_EXPORT Parameters : public zelk::CollectionInterface<Parameter> {
 public:
  // Appends a new parameter without attributes.
  virtual Parameter& add(const std::string& name) = 0;
  // update of every parameter in index order.
  virtual void updateCoreValues() = 0;
};

// A meter of the DSP core: values delivered at its (block, element) are
// converted by the calculation its "Type" names and written, as a double,
// into its value attribute (normally a mixer meter's "AudioValue").
class ZELK_EXPORT MeterParameter : public zelk::ItemInterface<MeterParameterReference> {
 public:
  // Registers at (block, element) with the own "AudioValue" as value
  // attribute. Returns 0.
  virtual std::int32_t bind(std::int32_t block, std::int32_t element) = 0;
  // As above with the "AudioValue" of the mixer parameter the table names
  // for this meter; without functions, table or entry, the own one. A mixer
  // function or parameter the table names but the mixer lacks is an error
  // that names the entry and the missing item (zelk::NotFoundException).
  virtual std::int32_t bind(mixer::Functions* functions, std::int32_t block, const ParameterMapping* table,
                            std::int32_t element) = 0;
  // Later values go to the attribute; calculation and registration stay.
  virtual void setValueAttribute(zelk::Attribute& attribute) = 0;
};

class ZELK_EXPORT MeterParameters : public zelk::CollectionInterface<MeterParameter> {
 public:
  virtual MeterParameter& add(const std::string& name) = 0;
};

// A point of the signal flow the DSP addresses by its "Core Id".
class ZELK_EXPORT PatchSource : public zelk::ItemInterface<PatchSourceReference> {
 public:
  // "Core Id" := id; returns id + 1. zelk::NotFoundException without "Core Id".
  virtual std::int32_t setCoreId(std::int32_t id) = 0;
};

class ZELK_EXPORT PatchSources : public zelk::CollectionInterface<PatchSource> {
 public:
  virtual PatchSource& add(const std::string& name) = 0;
};

// One processing block: its parameters and meter parameters.
class ZELK_EXPORT Function : public zelk::ItemInterface<FunctionReference> {
 public:
  virtual const Parameters& parameters() const = 0;
  virtual Parameters& parameters() = 0;
  virtual const MeterParameters& meterParameters() const = 0;
  virtual MeterParameters& meterParameters() = 0;
  // Packs the parameters from the word (plain form, no links); returns the
  // next free word, the word itself for a function without parameters.
  virtual std::int32_t allocateParameterWords(std::int32_t word) = 0;
  // Registers the meters (number i, or 2i + the channel index's low bit when
  // the index is not -1) and packs the parameters, linking both through the
  // table to the mixer functions when both are given. Returns the next free
  // word, the word itself for a function without parameters.
  virtual std::int32_t allocateAndLinkParameterWords(std::int32_t word, mixer::Functions* functions, std::int32_t task,
                                                     const ParameterMapping* table, std::int32_t channelIndex) = 0;
  virtual void updateCoreValues() = 0;
  // Moves the parameters and meters the table lists to the mixer functions;
  // the others keep their binding. Nothing without a table.
  virtual void linkToMixer(mixer::Functions* functions, const ParameterMapping* table) = 0;
};

class ZELK_EXPORT Functions : public zelk::CollectionInterface<Function> {
 public:
  virtual Function& add(const std::string& name) = 0;
  // Each function's plain packing in index order.
  virtual std::int32_t allocateParameterWords(std::int32_t word) = 0;
  // Each function's linking form with its own table of the core-to-mixer
  // mapping (none when the mapping lists no table of its name).
  virtual std::int32_t allocateAndLinkParameterWords(std::int32_t word, mixer::Functions* functions, std::int32_t task,
                                                     std::int32_t channelIndex) = 0;
  virtual void updateCoreValues() = 0;
};

// A core channel; it follows the mixer channel the core-to-mixer mapping
// gives it.
class ZELK_EXPORT Channel : public zelk::ItemInterface<ChannelReference> {
 public:
  virtual const Functions& functions() const = 0;
  virtual Functions& functions() = 0;
  virtual const PatchSources& patchSources() const = 0;
  virtual PatchSources& patchSources() = 0;
  // Moves to the mixer channel: its functions follow it, its patch sources'
  // identifiers go into it, and it is recorded as carried by this channel.
  // Nothing when it is the one carried already.
  virtual void assignMixerChannel(mixer::Channel& mixerChannel) = 0;
  // Null until the channel takes a mixer channel.
  virtual mixer::Channel* assignedMixerChannel() const = 0;
};

class ZELK_EXPORT Channels : public zelk::CollectionInterface<Channel> {
 public:
  virtual Channel& add(const std::string& name) = 0;
};

// A core bus of the kind its "Type" names.
class ZELK_EXPORT Bus : public zelk::ItemInterface<BusReference> {
 public:
  virtual const Parameters& parameters() const = 0;
  virtual Parameters& parameters() = 0;
  virtual const PatchSources& patchSources() const = 0;
  virtual PatchSources& patchSources() = 0;
  // The parameters of the bus input field ("InputFieldParameters"); an
  // attribute search never looks into them.
  virtual const Parameters& inputFieldParameters() const = 0;
  virtual Parameters& inputFieldParameters() = 0;
};

class ZELK_EXPORT Buses : public zelk::CollectionInterface<Bus> {
 public:
  virtual Bus& add(const std::string& name) = 0;
};

// An effect engine of an effects rack.
class ZELK_EXPORT EffectEngine : public zelk::ItemInterface<EffectEngineReference> {
 public:
  virtual const Parameters& parameters() const = 0;
  virtual Parameters& parameters() = 0;
};

class ZELK_EXPORT EffectEngines : public zelk::CollectionInterface<EffectEngine> {
 public:
  virtual EffectEngine& add(const std::string& name) = 0;
};

class ZELK_EXPORT SystemModule : public zelk::ItemInterface<SystemModuleReference> {
 public:
  virtual const Parameters& parameters() const = 0;
  virtual Parameters& parameters() = 0;
  virtual const PatchSources& patchSources() const = 0;
  virtual PatchSources& patchSources() = 0;
  // Packs the parameters linked to the mixer system module the core-to-mixer
  // mapping names for this module; returns the next free word.
  virtual std::int32_t allocateParameterWords(std::int32_t word, zelk::Plugins& host) = 0;
  // Numbers the patch sources, copying each into the mixer where the
  // "SystemModulePatchSources" table says; returns the next free id.
  virtual std::int32_t assignPatchSourceIds(std::int32_t id) = 0;
  virtual void updateCoreValues() = 0;
};

class ZELK_EXPORT SystemModules : public zelk::CollectionInterface<SystemModule> {
 public:
  virtual SystemModule& add(const std::string& name) = 0;
  virtual std::int32_t allocateParameterWords(std::int32_t word, zelk::Plugins& host) = 0;
  virtual std::int32_t assignPatchSourceIds(std::int32_t id) = 0;
  virtual void updateCoreValues() = 0;
};

class ZELK_EXPORT IOInterface : public zelk::ItemInterface<IOInterfaceReference> {
 public:
  virtual const Parameters& parameters() const = 0;
  virtual Parameters& parameters() = 0;
  virtual const MeterParameters& meterParameters() const = 0;
  virtual MeterParameters& meterParameters() = 0;
  virtual const PatchSources& patchSources() const = 0;
  virtual PatchSources& patchSources() = 0;
  // Registers meter i at (task, 2i + 1), then packs the parameters (plain).
  virtual std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins& host) = 0;
  // Consecutive identifiers.
  virtual std::int32_t assignPatchSourceIds(std::int32_t id) = 0;
  virtual void updateCoreValues() = 0;
};

class ZELK_EXPORT IOInterfaces : public zelk::CollectionInterface<IOInterface> {
 public:
  virtual IOInterface& add(const std::string& name) = 0;
  virtual std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins& host) = 0;
  virtual std::int32_t assignPatchSourceIds(std::int32_t id) = 0;
  virtual void updateCoreValues() = 0;
};

class ZELK_EXPORT InputField : public zelk::ItemInterface<InputFieldReference> {
 public:
  virtual const Parameters& parameters() const = 0;
  virtual Parameters& parameters() = 0;
  virtual void updateCoreValues() = 0;
};

class ZELK_EXPORT InputFields : public zelk::CollectionInterface<InputField> {
 public:
  virtual InputField& add(const std::string& name) = 0;
  virtual void updateCoreValues() = 0;
};

class ZELK_EXPORT Effect : public zelk::ItemInterface<EffectReference> {
 public:
  virtual const EffectEngines& effectEngines() const = 0;
  virtual EffectEngines& effectEngines() = 0;
  virtual const PatchSources& patchSources() const = 0;
  virtual PatchSources& patchSources() = 0;
  virtual const Functions& functions() const = 0;
  virtual Functions& functions() = 0;
  // index: the effect's position in its processor.
  virtual std::int32_t assignPatchSourceIds(std::int32_t id, std::int32_t index) = 0;
  virtual std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, std::int32_t index,
                                              zelk::Plugins& host) = 0;
  virtual std::int32_t allocatePlainParameterWords(std::int32_t word, zelk::Plugins& host) = 0;
  virtual void updateCoreValues() = 0;
};

class ZELK_EXPORT Effects : public zelk::CollectionInterface<Effect> {
 public:
  virtual Effect& add(const std::string& name) = 0;
  // Each effect with its index; identifiers before words.
  virtual std::int32_t assignPatchSourceIds(std::int32_t id) = 0;
  virtual std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins& host) = 0;
  virtual void updateCoreValues() = 0;
};

class ZELK_EXPORT Processor : public zelk::ItemInterface<ProcessorReference> {
 public:
  virtual const Channels& channels() const = 0;
  virtual Channels& channels() = 0;
  virtual const SystemModules& systemModules() const = 0;
  virtual SystemModules& systemModules() = 0;
  virtual const IOInterfaces& ioInterfaces() const = 0;
  virtual IOInterfaces& ioInterfaces() = 0;
  virtual const Functions& functions() const = 0;
  virtual Functions& functions() = 0;
  virtual const InputFields& inputFields() const = 0;
  virtual InputFields& inputFields() = 0;
  virtual const Buses& buses() const = 0;
  virtual Buses& buses() = 0;
  virtual const Effects& effects() const = 0;
  virtual Effects& effects() = 0;
  virtual std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins& host) = 0;
  virtual std::int32_t assignPatchSourceIds(std::int32_t id) = 0;
  virtual void updateCoreValues() = 0;
};

class ZELK_EXPORT Processors : public zelk::CollectionInterface<Processor> {
 public:
  virtual Processor& add(const std::string& name) = 0;
  // Processors 0 to 5 take the task base, the ones from 6 on task base + 1.
  virtual std::int32_t allocateParameterWords(std::int32_t word, std::int32_t taskBase, zelk::Plugins& host) = 0;
  // Processor i starts at i * 256 on USB models; on network models where the
  // one before stopped, 4 further at every sixth.
  virtual std::int32_t assignPatchSourceIds(std::int32_t id) = 0;
  virtual void updateCoreValues() = 0;
};

class ZELK_EXPORT Board : public zelk::ItemInterface<BoardReference> {
 public:
  virtual const Processors& processors() const = 0;
  virtual Processors& processors() = 0;
  virtual std::int32_t allocateParameterWords(std::int32_t word, std::int32_t taskBase, zelk::Plugins& host) = 0;
  virtual std::int32_t assignPatchSourceIds(std::int32_t id) = 0;
  virtual void updateCoreValues() = 0;
};

class ZELK_EXPORT Boards : public zelk::CollectionInterface<Board> {
 public:
  virtual Board& add(const std::string& name) = 0;
  // Each board from its task base: 0, growing by each board's "TaskCount".
  virtual std::int32_t allocateParameterWords(std::int32_t word, zelk::Plugins& host) = 0;
  virtual std::int32_t assignPatchSourceIds(std::int32_t id) = 0;
  virtual void updateCoreValues() = 0;
};

// Holds the "MeterValue" frames the core drivers write; in no collection.
class ZELK_EXPORT MeterStatus : public zelk::ItemInterface<MeterStatusReference> {};

// The root "Core".
class ZELK_EXPORT Core : public zelk::ItemInterface<CoreReference> {
 public:
  virtual const Boards& boards() const = 0;
  virtual Boards& boards() = 0;
  // Lays out the words, numbers the patch sources, starts the meter feed and
  // computes the first core values; returns the number of words. Exceptions
  // of the passes leave it uninitialised. A second call is refused
  // (std::logic_error): the layout assumes one pass over a finished tree.
  virtual std::int32_t initialise(zelk::Plugins& host) = 0;
  virtual bool isInitialised() const = 0;
  // The words as initialise laid them out (see core/WordLayout.h); empty
  // before it.
  virtual const WordLayout& wordLayout() const = 0;
  virtual void updateCoreValues() = 0;
  virtual const MeterStatus& meterStatus() const = 0;
  virtual MeterStatus& meterStatus() = 0;
};

// The plug-in "Core". Strong dependencies: Xml, Mixer, Tables, MessageLog,
// Events, Status. Its start reads both core mappings; it fails (false, with
// the reason in the message log) when a mapping cannot be read.
class ZELK_EXPORT ZelkCore : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Core";

  // The root; the same object as getRoot().
  virtual Core& core() = 0;

 protected:
  ~ZelkCore() override = default;
};

// The core tree of the loaded plug-in "Core"; null when it is not loaded.
inline Core* findCore(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkCore>(host);
  return plugin != nullptr ? &plugin->core() : nullptr;
}

}  // namespace core
