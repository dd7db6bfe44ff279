/*
 * Writes the calls a client makes on its state, name() excepted, as lines of text. The selection
 * calls, from select to selectedItems, then pass on to the base class with the same arguments;
 * those from clear onwards end at the journal, and the two that need an answer return values the
 * test presets. A test drives the client, then calls take to get the lines of that step alone.
 */
#pragma once

// A state of the copy/paste client that stands for the twelve: it writes
// every call to a journal the test reads, one line per call ("select 3",
// "partialSelected 3 EQ", "copyRequested", ...), and then does what the base
// state does. The test owns it and makes the client with it.

#include <string>
#include <vector>

#include "copypasteclient/CopyPaste.h"
#include "platform/text.h"

namespace copypasteclienttest {

class RecordingState final : public copypasteclient::CopyPasteState {
 public:
  using CopyPaste = copypasteclient::CopyPaste;

  // The client double writes this name when the state is set, as in "setState Recording", so a
  // test with several states gives each its own name to tell them apart.
  explicit RecordingState(std::wstring name = L"Recording") : name_(std::move(name)) {}

  void select(CopyPaste& client, mixer::Channel& channel) override {
    note("select " + channel.getName());
    // The qualified name calls the base version directly; a plain select(client, channel) would
    // come back here without end. The line is written first, so lines that the base call leads to
    // follow it.
    CopyPasteState::select(client, channel);
  }
  void deselect(CopyPaste& client, mixer::Channel& channel) override {
    note("deselect " + channel.getName());
    CopyPasteState::deselect(client, channel);
  }
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override {
    // The space is added even for an empty label, so the expected line is then "partialSelected 3
    // " with a space at its end. effectSelected and channelChosen build their lines the same way.
    note("partialSelected " + channel.getName() + " " + label);
    CopyPasteState::partialSelected(client, channel, label);
  }
  void partialCleared(CopyPaste& client, mixer::Channel& channel) override {
    note("partialCleared " + channel.getName());
    CopyPasteState::partialCleared(client, channel);
  }
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override {
    note("effectSelected " + effect.getName() + " " + label);
    CopyPasteState::effectSelected(client, effect, label);
  }
  void effectCleared(CopyPaste& client, mixer::Effect& effect) override {
    note("effectCleared " + effect.getName());
    CopyPasteState::effectCleared(client, effect);
  }
  void channelChosen(CopyPaste& client, mixer::Channel& channel, const std::string& libraryType) override {
    note("channelChosen " + channel.getName() + " " + libraryType);
    CopyPasteState::channelChosen(client, channel, libraryType);
  }
  const selection::SelectedChannels& selectedItems(const CopyPaste& client) override {
    // Asking for the selection leaves a line too, so expected journals must count these reads
    // among the events.
    note("selectedItems");
    return CopyPasteState::selectedItems(client);
  }
  void clear(CopyPaste&) override { note("clear"); }
  void modeSwitched(CopyPaste&, const std::wstring& mode) override { note("modeSwitched " + plat::toUtf8(mode)); }
  bool maySelectRange(CopyPaste&, mixer::Channel& pressed, mixer::Channel& held) override {
    note("maySelectRange " + pressed.getName() + " " + held.getName());
    // The answer does not depend on the two channels; a test that needs a refusal sets rangeAnswer
    // to false beforehand.
    return rangeAnswer;
  }
  void selectionDone(CopyPaste&) override { note("selectionDone"); }
  void clipboardLoaded(CopyPaste&) override { note("clipboardLoaded"); }
  void copyBuffersGone(CopyPaste&) override { note("copyBuffersGone"); }
  void channelToggledOn(CopyPaste&, mixer::Channel& channel) override { note("channelToggledOn " + channel.getName()); }
  void libraryCopyToOpened(CopyPaste&) override { note("libraryCopyToOpened"); }
  void libraryPasteFromOpened(CopyPaste&) override { note("libraryPasteFromOpened"); }
  void libraryClosed(CopyPaste&) override { note("libraryClosed"); }
  void libraryTypeChosen(CopyPaste&) override { note("libraryTypeChosen"); }
  void libraryTypeCleared(CopyPaste&) override { note("libraryTypeCleared"); }
  void copyRequested(CopyPaste&) override { note("copyRequested"); }
  void pasteRequested(CopyPaste&) override { note("pasteRequested"); }
  void modeCleared(CopyPaste&) override { note("modeCleared"); }
  bool undoRequested(CopyPaste&) override {
    note("undoRequested");
    return undoAnswer;
  }
  std::wstring name() const override { return name_; }

  void note(std::string line) { journal.push_back(std::move(line)); }
  // The journal since the last take, emptied.
  std::vector<std::string> take() {
    std::vector<std::string> lines;
    // Swapping with a new vector hands over the lines and leaves the journal empty in one step, so
    // a second take with no call between returns nothing.
    lines.swap(journal);
    return lines;
  }

  std::vector<std::string> journal;
  bool rangeAnswer = true;
  // Returned by undoRequested as it stands; by default the state reports false.
  bool undoAnswer = false;

 private:
  std::wstring name_;
};

}  // namespace copypasteclienttest
