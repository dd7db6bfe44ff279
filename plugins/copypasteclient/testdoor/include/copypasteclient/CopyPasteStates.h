#pragma once

// The twelve states of the copy/paste client. Each exists once per process
// (made on first use, through instance()) and holds nothing: everything it
// decides it reads from and writes to the client it is called with. An
// operation a state does not declare behaves as CopyPasteState's. Main
// thread only.

#include <string>

#include "copypasteclient/CopyPaste.h"

namespace copypasteclient {

class Empty final : public CopyPasteState {
 public:
  static Empty& instance();
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  const selection::SelectedChannels& selectedItems(const CopyPaste& client) override;
  void libraryPasteFromOpened(CopyPaste& client) override;
  void copyRequested(CopyPaste& client) override;
  void pasteRequested(CopyPaste& client) override;
  std::wstring name() const override { return L"Empty"; }
};

class Copy final : public CopyPasteState {
 public:
  static Copy& instance();
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void clear(CopyPaste& client) override;
  void libraryCopyToOpened(CopyPaste& client) override;
  void pasteRequested(CopyPaste& client) override;
  void modeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"Copy"; }
};

class CopyChannelSelected final : public CopyPasteState {
 public:
  static CopyChannelSelected& instance();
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

class CopyPartialChannelSelected final : public CopyPasteState {
 public:
  static CopyPartialChannelSelected& instance();
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void partialCleared(CopyPaste& client, mixer::Channel& channel) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void effectCleared(CopyPaste& client, mixer::Effect& effect) override;
  void libraryCopyToOpened(CopyPaste& client) override;
  void pasteRequested(CopyPaste& client) override;
  void modeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"CopyPartialChannelSelected"; }
};

class DataPresent final : public CopyPasteState {
 public:
  static DataPresent& instance();
  void copyBuffersGone(CopyPaste& client) override;
  void copyRequested(CopyPaste& client) override;
  void pasteRequested(CopyPaste& client) override;
  std::wstring name() const override { return L"DataPresent"; }
};

class Paste final : public CopyPasteState {
 public:
  static Paste& instance();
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
  bool undoRequested(CopyPaste& client) override;
  std::wstring name() const override { return L"Paste"; }
};

class CopyToLibrary final : public CopyPasteState {
 public:
  static CopyToLibrary& instance();
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void clear(CopyPaste& client) override;
  void selectionDone(CopyPaste& client) override;
  void channelToggledOn(CopyPaste& client, mixer::Channel& channel) override;
  void libraryClosed(CopyPaste& client) override;
  void libraryTypeChosen(CopyPaste& client) override;
  void modeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"CopyToLibrary"; }
};

class CopyToLibraryTypeSelected final : public CopyPasteState {
 public:
  static CopyToLibraryTypeSelected& instance();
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

class CopyToLibraryTargetSelected final : public CopyPasteState {
 public:
  static CopyToLibraryTargetSelected& instance();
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

class PasteFromLibrary final : public CopyPasteState {
 public:
  static PasteFromLibrary& instance();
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

class PasteFromLibraryTypeSelected final : public CopyPasteState {
 public:
  static PasteFromLibraryTypeSelected& instance();
  void select(CopyPaste& client, mixer::Channel& channel) override;
  void partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) override;
  void effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) override;
  void channelChosen(CopyPaste& client, mixer::Channel& channel, const std::string& libraryType) override;
  const selection::SelectedChannels& selectedItems(const CopyPaste& client) override;
  void selectionDone(CopyPaste& client) override;
  void clipboardLoaded(CopyPaste& client) override;
  void channelToggledOn(CopyPaste& client, mixer::Channel& channel) override;
  void libraryClosed(CopyPaste& client) override;
  void libraryTypeCleared(CopyPaste& client) override;
  std::wstring name() const override { return L"PasteFromLibraryTypeSelected"; }
};

class PasteFromLibraryTargetSelected final : public CopyPasteState {
 public:
  static PasteFromLibraryTargetSelected& instance();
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

}  // namespace copypasteclient
