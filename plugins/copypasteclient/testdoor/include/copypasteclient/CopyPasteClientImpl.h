#pragma once

// The copy/paste client: the surface side of copy and paste. It follows the
// status "Desk\CopyPaste\State" and the clipboard library screen, lends the
// select keys from the selection service in the modes "CopySource" and
// "PasteDestination", owns the channel and effect copy models and the Undo
// key, and hands every notification to its current state, which answers
// through the client's CopyPaste operations. Main thread only.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "clipboard/Clipboard.h"
#include "copypasteclient/CopyConfiguration.h"
#include "copypasteclient/CopyModel.h"
#include "copypasteclient/CopyPaste.h"
#include "events/EventSinks.h"
#include "selection/Selection.h"
#include "zelk/Attribute.h"
#include "zelk/DynamicCollection.h"

namespace zelk {
class Plugins;
}
namespace clipboardlibrarymanagement {
class ClipboardLibraryTypeEntrySelection;
}
namespace events {
class StandardEvent;
}

namespace copypasteclient {

class Undo;

class CopyPasteClientImpl final : public zelk::AttributeEventSink,
                                  public selection::SelectionMediator,
                                  public CopyPaste,
                                  public ChannelsEvents,
                                  public EffectsEvents,
                                  public zelk::DynamicCollectionEventSink<clipboard::ClipboardEntry>,
                                  public clipboard::ClipboardEventSink,
                                  public UndoEvent,
                                  public events::EventSink {
 public:
  // Builds the client on the started neighbours with the state it begins in
  // (Empty); any missing neighbour, status attribute, bay, button or
  // configuration element throws before anything is subscribed or
  // registered.
  CopyPasteClientImpl(zelk::Plugins& host, CopyPasteState& initial);
  // Withdraws both mediators from the selection service; leaves the marks.
  ~CopyPasteClientImpl();
  CopyPasteClientImpl(const CopyPasteClientImpl&) = delete;
  CopyPasteClientImpl& operator=(const CopyPasteClientImpl&) = delete;

  // zelk::AttributeEventSink: "State", "CurrentClipboardLibraryType", "ClipboardLibraryOpen".
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // selection::SelectionMediator
  const selection::SelectedChannels& selectedItems() const override;
  void clear(mixer::Channel* context) override;
  bool select(mixer::Channel& channel) override;
  bool deselect(mixer::Channel& channel) override;
  void modeSwitched(const std::wstring& mode) override;
  bool allowRange(mixer::Channel& pressed, mixer::Channel& held) override;
  void allReleased() override;
  void cancel() override;
  bool acceptsKeyState(std::int32_t value) const override;

  // CopyPaste
  void setState(CopyPasteState& state) override;
  void copy() override;
  void pasteToChannels() override;
  void pasteToEffect() override;
  void clearCopyBuffers() override;
  void beginCopySourceSelection() override;
  void endCopySourceSelection() override;
  void beginPasteDestinationSelection() override;
  void endPasteDestinationSelection() override;
  void refreshSelection() override;
  void endSelection() override;
  void addCopySource(mixer::Channel& channel) override;
  void addLinkedCopySources(mixer::Channel& channel) override;
  std::size_t removeCopySource(mixer::Channel& channel) override;
  void setSourceChannel(mixer::Channel& channel, bool keep, const std::string& label) override;
  void setSourceEffect(mixer::Effect& effect, bool keep, const std::string& label) override;
  void selectLibraryTypeOf(mixer::Channel& channel) override;
  void selectLibraryType(const std::string& text) override;
  void clearSourceChannel(mixer::Channel& channel) override;
  void clearSourceEffect(mixer::Effect& effect) override;
  void keepSingleSource(mixer::Channel& channel) override;
  void clearCopySources() override;
  void releaseSourceChannel() override;
  void releaseSourceEffect() override;
  void reapplyState() override;
  void addPasteDestinations(mixer::Channel& channel, bool mark) override;
  std::size_t removePasteDestination(mixer::Channel& channel) override;
  void clearPasteDestinations() override;
  const ChannelSet& copySources() const override { return copySources_; }
  const ChannelSet& pasteDestinations() const override { return pasteDestinations_; }
  bool isCurrentLibraryType(const std::string& text) const override;
  bool matchesCurrentLibraryType(mixer::Channel& channel) const override;
  bool currentTypeIsPartType() const override;
  bool isPartType(const std::string& text) const override;
  bool isPasteDestination(mixer::Channel& channel) const override;
  bool currentTypeIsEffectType() const override;
  bool currentTypeIsRelatedEffectType(mixer::Channel& channel) const override;
  std::string currentLibraryType() const override;
  bool isSourceChannel(mixer::Channel& channel) const override;
  bool isSourceEffect(mixer::Effect& effect) const override;
  bool isCopySource(mixer::Channel& channel) const override;
  mixer::Channel* channelOfEffect(mixer::Effect& effect) const override;
  bool openSelectedLibraryEntry() override;
  void selectTypeGroups(mixer::Channel& channel, std::int32_t value) override;
  bool undo() override;
  void forgetUndo() override;
  void announceClipboardItems() override;
  bool noCopyBuffers() const override;

  // ChannelsEvents
  void partialSelected(mixer::Channel& channel, const std::string& label) override;
  void partialCleared(mixer::Channel& channel) override;
  void channelToggledOn(mixer::Channel& channel, const std::string& libraryType) override;
  void channelToggledOff(mixer::Channel& channel) override;
  void channelChosen(mixer::Channel& channel, const std::string& libraryType) override;
  // EffectsEvents
  void effectSelected(mixer::Effect& effect, const std::string& label) override;
  void effectCleared(mixer::Effect& effect) override;
  // The clipboard's entries.
  void added(clipboard::ClipboardEntry* entry) override;
  void removing(clipboard::ClipboardEntry* entry) override;
  void renamed(clipboard::ClipboardEntry* entry) override;
  void clipboardChanged() override;
  // UndoEvent
  bool undoRequested() override;
  // events::EventSink: the originator of "ClipboardItemsAdded".
  void onEvent(events::EventSink* originator) override;

  CopyPasteState& state() const { return *state_; }
  const Channels& channels() const { return *channels_; }
  const Effects& effects() const { return *effects_; }
  const CopyConfiguration& configuration() const { return *configuration_; }
  const std::set<std::string, std::less<>>& copyBufferNames() const { return copyBufferNames_; }
  mixer::Channel* sourceChannel() const { return sourceChannel_; }
  mixer::Effect* sourceEffect() const { return sourceEffect_; }
  const std::string& sourceChannelLabel() const { return sourceChannelLabel_; }
  const std::string& sourceEffectLabel() const { return sourceEffectLabel_; }

 private:
  void dispatchState();
  void unmark(mixer::Channel& channel) { markChannel(channel, 0, nullptr); }
  void unmark(mixer::Effect& effect) { markEffect(effect, 0, nullptr); }
  // The first channel of the channel's link chain.
  mixer::Channel& firstOfChain(mixer::Channel& channel) const;

  // A channel of a walk in copy order: masters first ("Mix L", "Mix R",
  // "Mix C"), then by the number the name starts with (a secondary channel
  // of a link by its chain's first channel, after it), then the mixer's order.
  struct Ordered {
    mixer::Channel* channel;
    bool secondary;
    std::tuple<int, std::uint64_t, int, std::uint64_t, std::size_t> key;
  };
  // The names of the copy buffers along a walk: "Copy Buffer <n>", a
  // secondary channel "Copy Buffer <n - 1><letter>".
  class BufferNames {
   public:
    BufferNames();
    std::string next(bool secondary);
    // The letter the next secondary channel gets.
    char letter() const { return letter_; }
    // Whether the last name was a secondary channel's.
    bool lastWasSecondary() const { return lastSecondary_; }

   private:
    std::size_t number_ = 0;
    char letter_ = 'a';
    bool lastSecondary_ = false;
  };
  // Not the first of its link chain, the link wider than 1.
  bool isSecondary(mixer::Channel& channel) const;
  std::vector<Ordered> inCopyOrder(const ChannelSet& channels) const;
  std::size_t mixerIndex(const mixer::Channel& channel) const;
  std::size_t effectIndex(const mixer::Effect& effect) const;
  // The mixer effect of the channel's related effect; null without one.
  mixer::Effect* relatedEffect(const mixer::Channel& channel) const;
  // One channel into a new entry of that name, with its contributions and
  // the effect (marked whole by the caller) as the configuration gives.
  void copyInto(const std::string& name, mixer::Channel& channel, mixer::Effect* effect);
  // One channel with its related effect marked whole for the copy.
  void copyChannel(const std::string& name, mixer::Channel& channel);
  // The entry of that name onto one channel and its related effect, both unlinked meanwhile.
  void pasteChannel(const std::string& name, mixer::Channel& channel);
  bool holds(const std::string& name) const;
  // Runs a state's operation; what escapes it ends the operation, traced
  // with the state's and the operation's names.
  template <class Call>
  void inState(const wchar_t* operation, Call&& call);

  CopyPasteState* state_;
  zelk::Attribute* stateAttribute_ = nullptr;
  zelk::Attribute* clientState_ = nullptr;
  zelk::Attribute* selectedLibraryType_ = nullptr;
  zelk::Attribute* includeContributions_ = nullptr;
  selection::Selection* selection_ = nullptr;
  clipboard::Clipboard* clipboard_ = nullptr;
  ChannelSet copySources_;
  ChannelSet pasteDestinations_;
  ChannelSet undoChannels_;
  mixer::Mixer* mixer_ = nullptr;
  mixer::Channel* sourceChannel_ = nullptr;
  std::string sourceChannelLabel_;
  mixer::Effect* sourceEffect_ = nullptr;
  std::string sourceEffectLabel_;
  EffectSet undoEffects_;
  // The mixer's channels by index, made at the first walk (the mixer's channels never change).
  mutable std::unordered_map<const mixer::Channel*, std::size_t> channelIndex_;
  std::set<std::string, std::less<>> copyBufferNames_;
  std::unique_ptr<CopyConfiguration> configuration_;
  std::unique_ptr<Channels> channels_;
  std::unique_ptr<Effects> effects_;
  std::unique_ptr<Undo> undo_;
  zelk::Attribute* libraryType_ = nullptr;
  zelk::Attribute* libraryEntry_ = nullptr;
  zelk::Attribute* libraryState_ = nullptr;
  zelk::Attribute* libraryOpen_ = nullptr;
  clipboardlibrarymanagement::ClipboardLibraryTypeEntrySelection* entrySelection_ = nullptr;
  events::StandardEvent* itemsAdded_ = nullptr;
};

}  // namespace copypasteclient
