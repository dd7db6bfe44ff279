#pragma once

// The copy/paste client's own interfaces: the operation set its states call
// (CopyPaste), the states themselves (CopyPasteState), and what the channel
// and effect models and the Undo key tell the client. Main thread only.

#include <cstdint>
#include <set>
#include <string>

#include "mixer/Mixer.h"
#include "selection/Selection.h"

namespace copypasteclient {

class CopyPaste;

// A state of the client: stateless, called with the client. Every operation
// but the name has a base behaviour (the empty or the listed one); a state
// overrides what it does otherwise.
class CopyPasteState {
 public:
  virtual void select(CopyPaste& client, mixer::Channel& channel);
  virtual void deselect(CopyPaste& client, mixer::Channel& channel);
  // Base: "SelectedClipboardLibraryType" becomes the label.
  virtual void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label);
  // Base: "SelectedClipboardLibraryType" is emptied.
  virtual void partialCleared(CopyPaste& client, mixer::Channel& channel);
  virtual void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label);
  // Base: "SelectedClipboardLibraryType" is emptied.
  virtual void effectCleared(CopyPaste& client, mixer::Effect& effect);
  // Base: "SelectedClipboardLibraryType" becomes the library type.
  virtual void channelChosen(CopyPaste& client, mixer::Channel& channel, const std::string& libraryType);
  // Base: the copy sources.
  virtual const selection::SelectedChannels& selectedItems(const CopyPaste& client);
  virtual void clear(CopyPaste& client);
  virtual void modeSwitched(CopyPaste& client, const std::wstring& mode);
  // Base: true.
  virtual bool maySelectRange(CopyPaste& client, mixer::Channel& pressed, mixer::Channel& held);
  virtual void selectionDone(CopyPaste& client);
  virtual void clipboardLoaded(CopyPaste& client);
  virtual void copyBuffersGone(CopyPaste& client);
  virtual void channelToggledOn(CopyPaste& client, mixer::Channel& channel);
  virtual void libraryCopyToOpened(CopyPaste& client);
  virtual void libraryPasteFromOpened(CopyPaste& client);
  virtual void libraryClosed(CopyPaste& client);
  virtual void libraryTypeChosen(CopyPaste& client);
  virtual void libraryTypeCleared(CopyPaste& client);
  virtual void copyRequested(CopyPaste& client);
  virtual void pasteRequested(CopyPaste& client);
  virtual void modeCleared(CopyPaste& client);
  // Base: false.
  virtual bool undoRequested(CopyPaste& client);
  // The class name, written into "CopyPasteClientState".
  virtual std::wstring name() const = 0;

 protected:
  ~CopyPasteState() = default;
};

// The channels (effects) of a copy or paste, each once, in identity order.
using ChannelSet = selection::SelectedChannels;
using EffectSet = std::set<mixer::Effect*>;

// What the states do with the client. To mark an item is to set "Copy" of
// the item, its functions and their parameters to 2, with exclusions leaving
// the configured functions and parameters alone; to unmark, to set them to 0
// without exclusions.
class CopyPaste {
 public:
  virtual void setState(CopyPasteState& state) = 0;
  virtual void copy() = 0;
  virtual void pasteToChannels() = 0;
  virtual void pasteToEffect() = 0;
  virtual void clearCopyBuffers() = 0;
  virtual void beginCopySourceSelection() = 0;
  virtual void endCopySourceSelection() = 0;
  virtual void beginPasteDestinationSelection() = 0;
  virtual void endPasteDestinationSelection() = 0;
  virtual void refreshSelection() = 0;
  virtual void endSelection() = 0;
  virtual void addCopySource(mixer::Channel& channel) = 0;
  virtual void addLinkedCopySources(mixer::Channel& channel) = 0;
  virtual std::size_t removeCopySource(mixer::Channel& channel) = 0;
  virtual void setSourceChannel(mixer::Channel& channel, bool keep, const std::string& label) = 0;
  virtual void setSourceEffect(mixer::Effect& effect, bool keep, const std::string& label) = 0;
  virtual void selectLibraryTypeOf(mixer::Channel& channel) = 0;
  virtual void selectLibraryType(const std::string& text) = 0;
  virtual void clearSourceChannel(mixer::Channel& channel) = 0;
  virtual void clearSourceEffect(mixer::Effect& effect) = 0;
  virtual void keepSingleSource(mixer::Channel& channel) = 0;
  virtual void clearCopySources() = 0;
  virtual void releaseSourceChannel() = 0;
  virtual void releaseSourceEffect() = 0;
  virtual void reapplyState() = 0;
  virtual void addPasteDestinations(mixer::Channel& channel, bool mark) = 0;
  virtual std::size_t removePasteDestination(mixer::Channel& channel) = 0;
  virtual void clearPasteDestinations() = 0;
  virtual const ChannelSet& copySources() const = 0;
  virtual const ChannelSet& pasteDestinations() const = 0;
  virtual bool isCurrentLibraryType(const std::string& text) const = 0;
  virtual bool matchesCurrentLibraryType(mixer::Channel& channel) const = 0;
  virtual bool currentTypeIsPartType() const = 0;
  virtual bool isPartType(const std::string& text) const = 0;
  virtual bool isPasteDestination(mixer::Channel& channel) const = 0;
  virtual bool currentTypeIsEffectType() const = 0;
  virtual bool currentTypeIsRelatedEffectType(mixer::Channel& channel) const = 0;
  virtual std::string currentLibraryType() const = 0;
  virtual bool isSourceChannel(mixer::Channel& channel) const = 0;
  virtual bool isSourceEffect(mixer::Effect& effect) const = 0;
  virtual bool isCopySource(mixer::Channel& channel) const = 0;
  virtual mixer::Channel* channelOfEffect(mixer::Effect& effect) const = 0;
  virtual bool openSelectedLibraryEntry() = 0;
  virtual void selectTypeGroups(mixer::Channel& channel, std::int32_t value) = 0;
  virtual bool undo() = 0;
  virtual void forgetUndo() = 0;
  virtual void announceClipboardItems() = 0;
  virtual bool noCopyBuffers() const = 0;

 protected:
  ~CopyPaste() = default;
};

// The channel model's reports to the client.
class ChannelsEvents {
 public:
  virtual void partialSelected(mixer::Channel& channel, const std::string& label) = 0;
  virtual void partialCleared(mixer::Channel& channel) = 0;
  virtual void channelToggledOn(mixer::Channel& channel, const std::string& libraryType) = 0;
  virtual void channelToggledOff(mixer::Channel& channel) = 0;
  virtual void channelChosen(mixer::Channel& channel, const std::string& libraryType) = 0;

 protected:
  ~ChannelsEvents() = default;
};

// The effect model's reports to the client.
class EffectsEvents {
 public:
  virtual void effectSelected(mixer::Effect& effect, const std::string& label) = 0;
  virtual void effectCleared(mixer::Effect& effect) = 0;

 protected:
  ~EffectsEvents() = default;
};

// The Undo key was pressed; true when something was undone.
class UndoEvent {
 public:
  virtual bool undoRequested() = 0;

 protected:
  ~UndoEvent() = default;
};

}  // namespace copypasteclient
