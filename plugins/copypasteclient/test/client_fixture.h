#pragma once

// The copy/paste client on a small console: the real "Xml", "Events",
// "Status", "Mixer", "VirtualDesk", "HashLookup" and "Clipboard" started in a
// test host (the clipboard before the trees are filled, so it links no
// strip), the selection and grouping doubles, a library plug-in whose entry
// selection counts its loads, and the test's own copy configuration
// (test/system/copypaste). The mixer: inputs "1" to "3", the VCA "V", the
// bus "A", the masters "Mix L" and "Mix R"; the effects "FX1" (Reverix),
// "A GEQ" and "Mix L GEQ" (Graphic EQ) and "Z" (of a type the configuration
// lacks); a virtual strip per channel and a virtual effect per effect, the
// control bay "Rovudivado 1" with its Undo key and LED. The wide console
// adds the inputs "4" to "7" and the bus "1 Bus" with its "1 Bus GEQ".
// Every parameter holds a long "Value", every channel "Width" 1 and
// "Unlink", every effect "Unlink" and the "Algorithm" "GEQ".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clipboard/Clipboard.h"
#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "copypasteclient/CopyPasteClientImpl.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "recording_state.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/ItemImpl.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_grouping.h"
#include "zelktest/recording_selection.h"
#include "zelktest/test_host.h"

namespace copypasteclienttest {

// The library plug-in's entry selection: counts its loads.
class CountingEntrySelection final
    : public GenericItemImpl<ItemImpl<clipboardlibrarymanagement::ClipboardLibraryTypeEntrySelection,
                                      clipboardlibrarymanagement::ClipboardLibraryTypeEntrySelectionReference, 1>,
                             0, 0> {
 public:
  CountingEntrySelection() : GenericItemImpl("ClipboardLibraryTypeEntrySelection") {}
  void loadSelectedEntry() override { ++loads; }
  int loads = 0;
};

class LibraryStub final : public zelktest::PluginStub<clipboardlibrarymanagement::ZelkClipboardLibraryManagement> {
 public:
  LibraryStub() : PluginStub(clipboardlibrarymanagement::ZelkClipboardLibraryManagement::pluginName) {}
  clipboardlibrarymanagement::ClipboardLibraryManagement* clipboardLibraryManagement() override { return nullptr; }
  clipboardlibrarymanagement::ClipboardLibraryTypeEntrySelection* clipboardLibraryTypeEntrySelection() override {
    return &selection;
  }
  CountingEntrySelection selection;
};

class ClientHost : public testing::Test {
 protected:
  explicit ClientHost(bool wide = false);
  ~ClientHost() override;

  // The client in the recording state.
  copypasteclient::CopyPasteClientImpl& start();

  mixer::Channel& channel(const std::string& name) { return mixer().channels().find(name); }
  mixer::Effect& effect(const std::string& name) { return mixer().effects().find(name); }
  mixer::Mixer& mixer();
  virtualdesk::VirtualDesk& desk();
  zelk::Attribute& status(const char* category, const char* parameter, const char* attribute);
  zelk::Attribute& desk(const char* attribute) { return status("Desk", "CopyPaste", attribute); }
  std::wstring selectedType() { return desk("SelectedClipboardLibraryType").getValueAsString(); }
  clipboard::ClipboardEntries& entries();

  // The "Copy" mark of the channel (effect) itself, of a function, of a parameter.
  static std::int32_t mark(const zelk::GenericItem& item);
  std::int32_t mark(const std::string& channel, const std::string& function);
  std::int32_t mark(const std::string& channel, const std::string& function, const std::string& parameter);
  // Every mark of the channel, "<function>=<mark>" and "<function>/<parameter>=<mark>", after its own.
  std::vector<std::string> marks(const std::string& channel);
  void setAttribute(const std::string& channel, const std::string& function, const char* attribute, std::int32_t value);
  void setParameterAttribute(const std::string& channel, const std::string& function, const std::string& parameter,
                             const char* attribute, std::int32_t value);
  zelk::Attribute& stripButton(const std::string& channel, const char* button);
  zelk::Attribute& stripTouch(const std::string& channel, const char* touch);
  zelk::Attribute& effectControl(const std::string& effect, const char* button, bool touch = false);
  void link(const std::string& first, const std::string& second);
  // Links the two as a stereo pair as channel grouping does: "Width" 2 on the first, 0 on the second.
  void pair(const std::string& first, const std::string& second);
  // The "Value" of a channel's parameter, of an effect's "GEQ" parameter.
  zelk::Attribute& value(const std::string& channel, const std::string& function, const std::string& parameter);
  zelk::Attribute& effectValue(const std::string& effect, const std::string& parameter);

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  zelktest::RecordingSelection selection_;
  zelktest::RecordingGrouping grouping_;
  LibraryStub library_;
  RecordingState state_;
  std::unique_ptr<copypasteclient::CopyPasteClientImpl> client_;
};

}  // namespace copypasteclienttest
