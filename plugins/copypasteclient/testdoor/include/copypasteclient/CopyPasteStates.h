/*
 * Splits the client's behaviour by situation: a class overrides just the notifications it answers
 * in its own way, so the same key press or library event has a different effect depending on which
 * object the client currently points to. The client calls that object with itself as argument; the
 * state works through the CopyPaste operations and moves on by passing a sibling to setState. The
 * sibling comes from the shared CopyPasteStates, which must therefore outlive the client. No state
 * here overrides modeSwitched or maySelectRange, so ranges are allowed in each of them.
 */
#pragma once

// The twelve states of the copy/paste client, one each in CopyPasteStates,
// which the plug-in object owns from its making to its release. A state
// holds nothing but the way to its siblings: everything it decides it reads
// from and writes to the client it is called with. An operation a state
// does not declare behaves as CopyPasteState's. Main thread only.

#include <string>

#include "copypasteclient/CopyPaste.h"

namespace copypasteclient {

// Declared ahead because the states and their container need each other. Until the container's
// definition at the end, only references to it can be used, so a body that reaches a sibling has
// to stand after that definition.
class CopyPasteStates;

// A state that knows the others it leads to.
class SiblingState : public CopyPasteState {
 public:
  // Only binds the reference. The container is still under construction at this moment, so nothing
  // may be read through it here.
  explicit SiblingState(CopyPasteStates& states) : states_(states) {}

 protected:
  // Protected and not virtual: a state cannot be deleted through this base. The container destroys
  // each one as a member, by its concrete type.
  ~SiblingState() = default;

  CopyPasteStates& states_;
};

// A channel key alone changes nothing here, as select and deselect stay with the empty base.
// Opening the library to paste from is answered, opening it to copy to is not.
class Empty final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  // Replaces the base's copy sources. The result is a reference, so it has to name a set that
  // outlives the call, such as one the client holds. The client is const here, so answering cannot
  // switch the state.
  const selection::SelectedChannels& selectedItems(const CopyPaste& client) override;
  void libraryPasteFromOpened(CopyPaste& client) override;
  void copyRequested(CopyPaste& client) override;
  void pasteRequested(CopyPaste& client) override;
  std::wstring name() const override { return L"Empty"; }
};

// A further copy request is ignored in this state, because copyRequested is left to the base; a
// paste request is answered.
class Copy final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void clear(CopyPaste& client) override;
  void libraryCopyToOpened(CopyPaste& client) override;
  void pasteRequested(CopyPaste& client) override;
  void modeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"Copy"; }
};

// Answers what Copy answers and, in addition, deselect and selectionDone.
class CopyChannelSelected final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void deselect(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void clear(CopyPaste& client) override;
  void selectionDone(CopyPaste& client) override;
  void libraryCopyToOpened(CopyPaste& client) override;
  void pasteRequested(CopyPaste& client) override;
  void modeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"CopyChannelSelected"; }
};

// Unlike CopyChannelSelected, it leaves deselect, clear and selectionDone to the empty base.
class CopyPartialChannelSelected final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  // This is the one state that replaces partialCleared and effectCleared. The base's emptying of
  // "SelectedClipboardLibraryType" does not happen by itself then; an override that wants it must
  // do it or call the base.
  void partialCleared(CopyPaste& client, mixer::Channel& channel) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void effectCleared(CopyPaste& client, mixer::Effect& effect) override;
  void libraryCopyToOpened(CopyPaste& client) override;
  void pasteRequested(CopyPaste& client) override;
  void modeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"CopyPartialChannelSelected"; }
};

// Picking a part still writes its label to "SelectedClipboardLibraryType" through the base, while
// picking an effect or a channel does nothing.
class DataPresent final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  // No other state answers this, so one that depends on the buffers has to ask noCopyBuffers
  // itself.
  void copyBuffersGone(CopyPaste& client) override;
  void copyRequested(CopyPaste& client) override;
  void pasteRequested(CopyPaste& client) override;
  std::wstring name() const override { return L"DataPresent"; }
};

// The counterpart of Copy: it answers a copy request and ignores a further paste request.
class Paste final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void channelChosen(CopyPaste& client, mixer::Channel& channel, const std::string& libraryType) override;
  const selection::SelectedChannels& selectedItems(const CopyPaste& client) override;
  void clear(CopyPaste& client) override;
  void selectionDone(CopyPaste& client) override;
  void libraryPasteFromOpened(CopyPaste& client) override;
  void copyRequested(CopyPaste& client) override;
  void modeCleared(CopyPaste& client) override;
  // Overridden here and in PasteFromLibrary. The other states return the base's false, which keeps
  // the Undo key's LED dark; true lights it.
  bool undoRequested(CopyPaste& client) override;
  std::wstring name() const override { return L"Paste"; }
};

// Like the other library states, it ignores copy and paste requests and answers libraryClosed. It
// handles a library type being chosen, but not one being cleared.
class CopyToLibrary final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void clear(CopyPaste& client) override;
  void selectionDone(CopyPaste& client) override;
  // The channel model also reports a library type, which is not passed on here; a state that needs
  // a type asks the client, for instance through matchesCurrentLibraryType.
  void channelToggledOn(CopyPaste& client, mixer::Channel& channel) override;
  void libraryClosed(CopyPaste& client) override;
  void libraryTypeChosen(CopyPaste& client) override;
  void modeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"CopyToLibrary"; }
};

// The reverse of CopyToLibrary in one point: it answers the type being cleared, not its being
// chosen.
class CopyToLibraryTypeSelected final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void clear(CopyPaste& client) override;
  void selectionDone(CopyPaste& client) override;
  void channelToggledOn(CopyPaste& client, mixer::Channel& channel) override;
  void libraryClosed(CopyPaste& client) override;
  void libraryTypeCleared(CopyPaste& client) override;
  void modeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"CopyToLibraryTypeSelected"; }
};

// The same answers as CopyToLibraryTypeSelected, with deselect added.
class CopyToLibraryTargetSelected final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void deselect(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void clear(CopyPaste& client) override;
  void selectionDone(CopyPaste& client) override;
  void channelToggledOn(CopyPaste& client, mixer::Channel& channel) override;
  void libraryClosed(CopyPaste& client) override;
  void libraryTypeCleared(CopyPaste& client) override;
  void modeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"CopyToLibraryTargetSelected"; }
};

// Answers what CopyToLibrary does and also channelChosen, selectedItems and undoRequested.
class PasteFromLibrary final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void channelChosen(CopyPaste& client, mixer::Channel& channel, const std::string& libraryType) override;
  const selection::SelectedChannels& selectedItems(const CopyPaste& client) override;
  void clear(CopyPaste& client) override;
  void selectionDone(CopyPaste& client) override;
  void channelToggledOn(CopyPaste& client, mixer::Channel& channel) override;
  void libraryClosed(CopyPaste& client) override;
  void libraryTypeChosen(CopyPaste& client) override;
  void modeCleared(CopyPaste& client) override;
  bool undoRequested(CopyPaste& client) override;
  std::wstring name() const override { return L"PasteFromLibrary"; }
};

// Leaves clear, modeCleared and undoRequested to the base, so the first two have no effect and the
// Undo key undoes nothing.
class PasteFromLibraryTypeSelected final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void channelChosen(CopyPaste& client, mixer::Channel& channel, const std::string& libraryType) override;
  const selection::SelectedChannels& selectedItems(const CopyPaste& client) override;
  void selectionDone(CopyPaste& client) override;
  // Answered here and in PasteFromLibraryTargetSelected; a loaded clipboard goes unnoticed in the
  // other states.
  void clipboardLoaded(CopyPaste& client) override;
  void channelToggledOn(CopyPaste& client, mixer::Channel& channel) override;
  void libraryClosed(CopyPaste& client) override;
  void libraryTypeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"PasteFromLibraryTypeSelected"; }
};

// Adds deselect and clear to the answers of PasteFromLibraryTypeSelected, but drops selectionDone.
class PasteFromLibraryTargetSelected final : public SiblingState {
 public:
  using SiblingState::SiblingState;
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void deselect(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void channelChosen(CopyPaste& client, mixer::Channel& channel, const std::string& libraryType) override;
  const selection::SelectedChannels& selectedItems(const CopyPaste& client) override;
  void clear(CopyPaste& client) override;
  void clipboardLoaded(CopyPaste& client) override;
  void channelToggledOn(CopyPaste& client, mixer::Channel& channel) override;
  void libraryClosed(CopyPaste& client) override;
  void libraryTypeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"PasteFromLibraryTargetSelected"; }
};

// One of each state.
class CopyPasteStates {
 public:
  CopyPasteStates() = default;
  // Not copyable: the copied states would keep their references to the source container and lead
  // to its states instead of their own siblings.
  CopyPasteStates(const CopyPasteStates&) = delete;
  CopyPasteStates& operator=(const CopyPasteStates&) = delete;

  // The states are made in this order, each handed the unfinished container: while empty is made,
  // copy does not exist yet. A switch between them creates and destroys nothing, so a state's
  // operation can go on running after it has called setState.
  Empty empty{*this};
  Copy copy{*this};
  CopyChannelSelected copyChannelSelected{*this};
  CopyPartialChannelSelected copyPartialChannelSelected{*this};
  DataPresent dataPresent{*this};
  Paste paste{*this};
  CopyToLibrary copyToLibrary{*this};
  CopyToLibraryTypeSelected copyToLibraryTypeSelected{*this};
  CopyToLibraryTargetSelected copyToLibraryTargetSelected{*this};
  PasteFromLibrary pasteFromLibrary{*this};
  PasteFromLibraryTypeSelected pasteFromLibraryTypeSelected{*this};
  PasteFromLibraryTargetSelected pasteFromLibraryTargetSelected{*this};
};

}  // namespace copypasteclient
