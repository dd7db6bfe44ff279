#pragma once

// The clipboard of the plug-in "Clipboard": named entries of copied mixer
// settings, each the values of one channel, the contributions other channels
// make to it, and one effect.
//
//   Clipboard                    no attributes
//     ClipboardEntries\<entry>   "EffectType" (effect copies and FX or output
//                                library entries), "Type" (only when a caller
//                                adds it: the channel type a paste requires)
//       ClipboardValues\<n>      "Channel" (contributions only), "Function",
//                                "Parameter", "Attribute", "Value"
//
// A value's "Value" keeps the type of the attribute it was copied from; read
// from an entry document it is the stored text. A value with an empty
// "Function" addresses an attribute of the target item itself ("Algorithm"
// of an effect). Values are named "0", "1", ... by the number of values
// their entry held when they were added.
//
// The plug-in fills the clipboard at start with the entries of
// system\clipboard\ClipboardLibrary.xml; the copy/paste client and the
// library plug-in copy into it, paste from it and move entries between it and
// entry documents on disk. Every attribute has change policy 0 (each set
// stores and tells its sinks). Both collections keep insertion order and
// compare names exactly; several entries may share a name, and a lookup by
// name takes the first. Names are UTF-8.
//
// The tree belongs to the main thread and lives from the plug-in's start to
// its stop. The plug-in's search takes nothing below "Clipboard"; reach the
// tree with clipboard::findClipboard(host).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mixer/Mixer.h"
#include "platform/api.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace clipboard {

#define ZELK_CLIPBOARD_REFERENCE(Name)                  \
  class ZELK_EXPORT Name : public zelk::ItemReference { \
   public:                                              \
    Name() = default;                                   \
    using zelk::ItemReference::ItemReference;           \
  };
ZELK_CLIPBOARD_REFERENCE(ClipboardReference)
ZELK_CLIPBOARD_REFERENCE(ClipboardEntryReference)
ZELK_CLIPBOARD_REFERENCE(ClipboardValueReference)
#undef ZELK_CLIPBOARD_REFERENCE

// One copied value; its attributes are listed above.
class ZELK_EXPORT ClipboardValue : public zelk::DynamicItemInterface<ClipboardValueReference> {};

// "ClipboardValues" of an entry. create(name) makes a bare value: empty
// "Function", "Parameter" and "Attribute", an empty text as "Value".
class ZELK_EXPORT ClipboardValues : public zelk::DynamicCollectionInterface<ClipboardValue> {};

// An entry. The paste operations write its values onto the live mixer, each
// write told to the channel (or effect) grouping service so link partners
// follow, and return false only when an effect half was refused by its guard.
// Channel guard: an entry with "Type" pastes its channel half only onto a
// channel whose "Type" equals it; effect guard: one with "EffectType" pastes
// its effect half only onto an effect of that "Type". A target without "Type"
// under a guard throws zelk::NotFoundException before anything is written.
// Functions, parameters and attributes the target lacks are skipped.
class ZELK_EXPORT ClipboardEntry : public zelk::DynamicItemInterface<ClipboardEntryReference> {
 public:
  // The channel half with the contributions onto the channels that make
  // them, then the effect half.
  virtual bool pasteAll(mixer::Channel& channel, mixer::Effect& effect, mixer::Channels& channels) = 0;
  // The channel half and the contributions ("%channel%" becomes the
  // channel's name); a contributing channel the collection lacks is skipped.
  virtual bool pasteChannelAndSources(mixer::Channel& channel, mixer::Channels& channels) = 0;
  // The channel half without contributions, then the effect half; the effect
  // half runs whether or not the channel guard let the channel half through.
  virtual bool pasteChannelAndEffect(mixer::Channel& channel, mixer::Effect& effect) = 0;
  virtual bool pasteEffect(mixer::Effect& effect) = 0;
  // The channel half without contributions.
  virtual bool pasteChannel(mixer::Channel& channel) = 0;
  virtual const ClipboardValues& values() const = 0;
  virtual ClipboardValues& values() = 0;
  // Gives the entry another name; nobody is told.
  virtual void rename(const std::string& name) = 0;
};

// Told after an entry document was loaded into the clipboard.
class ZELK_EXPORT ClipboardEventSink {
 public:
  virtual void clipboardChanged() = 0;

 protected:
  ~ClipboardEventSink() = default;
};

// Where a copy of a bus finds what each contributing channel gives it: pairs
// of (function, parameter) names in order; "%channel%" in a parameter name
// stands for the bus's name ("%channel% Aux On/Off").
using SourceParameters = std::vector<std::pair<std::string, std::string>>;

// "ClipboardEntries". The operations naming an entry find the first of that
// name and throw zelk::NotFoundException "'<name>' not found" when there is
// none (removeEntry does nothing then). The copy operations always add a new
// entry at the end, also beside one of the same name.
class ZELK_EXPORT ClipboardEntries : public zelk::DynamicCollectionInterface<ClipboardEntry> {
 public:
  using zelk::DynamicCollectionInterface<ClipboardEntry>::addEventSink;
  using zelk::DynamicCollectionInterface<ClipboardEntry>::removeEventSink;

  virtual bool pasteAll(mixer::Channel& channel, mixer::Effect& effect, mixer::Channels& channels,
                        const std::string& name) = 0;
  virtual bool pasteChannelAndSources(mixer::Channel& channel, mixer::Channels& channels, const std::string& name) = 0;
  virtual bool pasteChannelAndEffect(mixer::Channel& channel, mixer::Effect& effect, const std::string& name) = 0;
  virtual bool pasteEffect(mixer::Effect& effect, const std::string& name) = 0;
  virtual bool pasteChannel(mixer::Channel& channel, const std::string& name) = 0;

  // A new entry of the copyable ("Copy" not 0) functions, parameters and
  // attributes of the channel, then of the effect, then the contributions to
  // the channel of every channel whose "Type" is sourceType (which ignore the
  // copy marks). Which attributes of a parameter are copied, the attribute
  // definitions say ("Value" and "AudioValue" where they name none). A
  // contributing channel lacking a named function or parameter, a channel
  // without "Type", or a copyable effect without "Type" or "Algorithm" throws
  // zelk::NotFoundException and adds nothing.
  virtual void copyAll(const std::string& name, const mixer::Channel& channel, const mixer::Effect& effect,
                       const mixer::Channels& channels, const std::string& sourceType,
                       const SourceParameters& sourceParameters) = 0;
  virtual void copyChannelAndSources(const std::string& name, const mixer::Channel& channel,
                                     const mixer::Channels& channels, const std::string& sourceType,
                                     const SourceParameters& sourceParameters) = 0;
  virtual void copyChannelAndEffect(const std::string& name, const mixer::Channel& channel,
                                    const mixer::Effect& effect) = 0;
  // The effect's "Type" becomes the entry's "EffectType"; a "DynamicEQ"
  // copies every function, another type its "Algorithm" and then only the
  // function the algorithm names.
  virtual void copyEffect(const std::string& name, const mixer::Effect& effect) = 0;
  virtual void copyChannel(const std::string& name, const mixer::Channel& channel) = 0;

  // Adds every entry of the entry document at the path, in document order;
  // libraryType "FX" gives each the "EffectType" "Reverix", "OutputChannel"
  // "Graphic EQ", any other none. Then every clipboard sink is told. A
  // document that cannot be read whole adds nothing and tells nobody: the
  // XML service's exception (or zelk::Exception for a document beyond the
  // clipboard's bounds) reaches the caller.
  virtual void loadEntries(const std::wstring& path, const std::string& libraryType) = 0;
  // Adds the first entry of that name in the document (none when it has
  // none), without "EffectType"; then every clipboard sink is told.
  virtual void loadEntry(const std::string& name, const std::wstring& path) = 0;
  // Writes the named entries in that order into a new document at the path,
  // replacing a file there only once it is written whole. A name the
  // clipboard lacks throws before anything is written.
  virtual void storeEntries(const std::vector<std::wstring>& names, const std::wstring& path) = 0;
  virtual void storeEntry(const std::string& name, const std::wstring& path) = 0;
  // The collection's remove: the dynamic-collection sinks hear "removing".
  virtual void removeEntry(const std::string& name) = 0;
  // The entry's rename: nobody is told.
  virtual void renameEntry(const std::string& name, const std::string& newName) = 0;
  // A sink is held once, told in the order it was first added.
  virtual void addEventSink(ClipboardEventSink* sink) = 0;
  // A sink not added is ignored.
  virtual void removeEventSink(ClipboardEventSink* sink) = 0;
};

// The root "Clipboard". Its dynamic collection 0 is "ClipboardEntries".
class ZELK_EXPORT Clipboard : public zelk::ItemInterface<ClipboardReference> {
 public:
  virtual const ClipboardEntries& entries() const = 0;
  virtual ClipboardEntries& entries() = 0;
};

// The plug-in "Clipboard": starts after "Mixer", "VirtualDesk", "Xml",
// "ChannelGrouping" and "HashLookup".
class ZELK_EXPORT ZelkClipboard : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Clipboard";

  // The root; null before start and after stop.
  virtual Clipboard* clipboard() = 0;

 protected:
  ~ZelkClipboard() override = default;
};

// The clipboard of the started plug-in "Clipboard"; null when it is not
// loaded or not started.
inline Clipboard* findClipboard(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkClipboard>(host);
  return plugin != nullptr ? plugin->clipboard() : nullptr;
}

}  // namespace clipboard
