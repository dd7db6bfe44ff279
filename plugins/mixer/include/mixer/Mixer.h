#pragma once

// The mixer tree of the plug-in "Mixer": the console's channels, system
// modules and effects, their functions and parameters. The values the user
// sets live in the parameters' attributes (above all "AudioValue"). Every
// attribute of the tree has change policy 1: a set to the value it already
// holds stores nothing and tells nobody.
//
// The plug-in starts with an empty tree; the tree factory fills it. Items are
// never removed, so pointers into the tree stay valid until the plug-in is
// released. The tree belongs to the main thread; other threads change
// attributes through the asynchronous setters.
//
// Reach it with mixer::findMixer(host), or search the host with
// "Mixer\Channels\<channel>\Functions\<function>\Parameters\<parameter>\Attributes\<name>".
//
// Lookups by name compare exactly and take the first match: find throws
// zelk::NotFoundException "find() '<name>' not found", lookup gives null.
// getAt and getCollection throw zelk::InvalidIndexException for an index at or
// beyond the count.

#include <string>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace mixer {

#define ZELK_MIXER_REFERENCE(Name)                           \
  class ZELK_EXPORT Name : public zelk::ItemReference {      \
   public:                                                   \
    Name() = default;                                        \
    using zelk::ItemReference::ItemReference;                \
  };
ZELK_MIXER_REFERENCE(MixerReference)
ZELK_MIXER_REFERENCE(ChannelReference)
ZELK_MIXER_REFERENCE(EffectReference)
ZELK_MIXER_REFERENCE(FunctionReference)
ZELK_MIXER_REFERENCE(SystemModuleReference)
ZELK_MIXER_REFERENCE(ParameterReference)
#undef ZELK_MIXER_REFERENCE

// A parameter: a leaf whose values are its attributes.
class ZELK_EXPORT Parameter : public zelk::ItemInterface<ParameterReference> {};

// "Parameters" of a function or system module, in insertion order.
class ZELK_EXPORT Parameters : public zelk::CollectionInterface<Parameter> {
 public:
  // Appends a new, empty parameter and returns it; a parameter of the same
  // name already there stays first for lookups by name.
  virtual Parameter& add(const std::string& name) = 0;
};

class ZELK_EXPORT Function : public zelk::ItemInterface<FunctionReference> {
 public:
  virtual const Parameters& parameters() const = 0;
  virtual Parameters& parameters() = 0;
};

// "Functions" of a channel or effect: the functions it owns (added with add),
// then functions owned elsewhere (added with addShared). Index order: own
// first, shared after, each in insertion order. A lookup by name searches the
// shared functions first, so a shared function hides an own one of the same
// name. A search element "*" visits the own functions only; a name reaches
// shared ones too.
class ZELK_EXPORT Functions : public zelk::CollectionInterface<Function> {
 public:
  // Appends a new function with an empty "Parameters" collection.
  virtual Function& add(const std::string& name) = 0;
  // Appends a live function of another collection, which keeps owning it.
  // The same function added twice is not detected.
  virtual void addShared(Function* function) = 0;
};

class ZELK_EXPORT SystemModule : public zelk::ItemInterface<SystemModuleReference> {
 public:
  virtual const Parameters& parameters() const = 0;
  virtual Parameters& parameters() = 0;
};

class ZELK_EXPORT SystemModules : public zelk::CollectionInterface<SystemModule> {
 public:
  // Appends a new system module with an empty "Parameters" collection.
  virtual SystemModule& add(const std::string& name) = 0;
};

class ZELK_EXPORT Channel : public zelk::ItemInterface<ChannelReference> {
 public:
  virtual const Functions& functions() const = 0;
  virtual Functions& functions() = 0;
};

class ZELK_EXPORT Channels : public zelk::CollectionInterface<Channel> {
 public:
  // Appends a new channel with an empty "Functions" collection.
  virtual Channel& add(const std::string& name) = 0;
};

class ZELK_EXPORT Effect : public zelk::ItemInterface<EffectReference> {
 public:
  virtual const Functions& functions() const = 0;
  virtual Functions& functions() = 0;
};

class ZELK_EXPORT Effects : public zelk::CollectionInterface<Effect> {
 public:
  // Appends a new effect with an empty "Functions" collection.
  virtual Effect& add(const std::string& name) = 0;
};

// The root "Mixer". Its child collections by index: 0 "Channels",
// 1 "SystemModules", 2 "Effects".
class ZELK_EXPORT Mixer : public zelk::ItemInterface<MixerReference> {
 public:
  virtual const Effects& effects() const = 0;
  virtual Effects& effects() = 0;
  virtual const SystemModules& systemModules() const = 0;
  virtual SystemModules& systemModules() = 0;
  virtual const Channels& channels() const = 0;
  virtual Channels& channels() = 0;
};

// The plug-in "Mixer": no dependencies; start does nothing but succeed.
class ZELK_EXPORT ZelkMixer : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Mixer";

  // The root; the same object as getRoot().
  virtual Mixer& mixer() = 0;

 protected:
  ~ZelkMixer() override = default;
};

// The mixer of the loaded plug-in "Mixer"; null when it is not loaded.
inline Mixer* findMixer(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkMixer>(host);
  return plugin != nullptr ? &plugin->mixer() : nullptr;
}

}  // namespace mixer
