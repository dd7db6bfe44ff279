#pragma once

// The library screen on a scratch data folder: the library tree's services
// (library_fixture.h) with the real "Mixer", "VirtualDesk" (the control bay
// "Rovudivado 1" made by the real "TreeFactory"), "HashLookup" and
// "Clipboard" started beside them in a test host, the grouping double in
// place of "ChannelGrouping" and a bare "GraphicalUI". The shared auto-scroll
// timer is ticked by hand (its own period made too long to come). The test
// presses the bay's buttons, writes the answers of the screen states
// ("ConfirmedAction", "RenameString", "SaveAsString") and the copy/paste
// client's status, and reads the screen's status attributes.

#include <memory>
#include <string>
#include <vector>

#include "ClipboardLibraryManagementImpl.h"
#include "ManagementClient.h"
#include "clipboard/Clipboard.h"
#include "events/AutoScroll.h"
#include "events/Events.h"
#include "events/TimerEvent.h"
#include "events/ZelkEvents.h"
#include "library_fixture.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/fake_volumes.h"
#include "zelktest/plugin_module.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/recording_grouping.h"

namespace librarytest {

class ScreenHost : public LibraryHost {
 protected:
  ScreenHost() {
    host_.add(grouping_);
    host_.add(graphicalUI_);
  }
  ~ScreenHost() override {
    client_.reset();
    root_.reset();
  }

  static zelk::Plugin* module(const wchar_t* name) {
    return zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin();
  }
  // The services and the control bay; the library plug-in is not started.
  void SetUp() override {
    std::vector<zelk::Plugin*> services;
    for (const wchar_t* name : {L"Xml", L"Events", L"Status", L"MessageLog", L"Files", L"Mixer", L"VirtualDesk",
                                L"TreeFactory", L"HashLookup", L"Clipboard"}) {
      services.push_back(module(name));
    }
    ASSERT_EQ(host_.startInHostOrder(services).size(), services.size());
    treefactory::findTreeFactory(host_)->createVirtualBay(L"Rovudivado 1", L"Rovudivado");
    clm::PluginsAccess::host() = &host_;
    clm::MessageLogAccess::log() = messagelog::findMessageLog(host_);
  }

  // The tree and the screen's client, as the plug-in's start makes them.
  void open() {
    root_ = std::make_unique<clm::ClipboardLibraryManagementImpl>();
    client_ = std::make_unique<clm::ClipboardLibraryManagementClient>(*root_, clm::eventsRoot());
    holdTimer();
  }
  // The shared timer's own ticks never come within a test.
  void holdTimer() { timer().setPeriod(24 * 3600 * 1000); }
  events::TimerEvent& timer() { return *clm::eventsRoot().timerEvents().lookup(util::AutoScroll::timerName); }

  clm::ClipboardLibraries& localLibraries() { return root_->libraryCollections().get("Local").libraries(); }

  zelk::Attribute& bay(const char* attribute) { return clm::controlBay().getAttributes().find(attribute); }
  void press(const char* button, std::int32_t value = 1) {
    clm::controlBay().buttons().find(button).getAttributes().find("Value").setValue(value);
    if (value == 1) {
      clm::controlBay().buttons().find(button).getAttributes().find("Value").setValue(std::int32_t{0});
    }
  }
  void answer(const std::wstring& word) { bay("ConfirmedAction").setValue(word); }
  std::wstring request() { return bay("ConfirmationRequest").getValueAsString(); }

  zelk::Attribute& screen(const char* parameter, const char* attribute = "Value") {
    return clm::libraryStatus(parameter, attribute);
  }
  zelk::Attribute& desk(const char* attribute) { return clm::statusAttribute("Desk", "CopyPaste", attribute); }
  std::wstring text(const char* parameter, const char* attribute = "Value") {
    return screen(parameter, attribute).getValueAsString();
  }
  std::int32_t number(const char* parameter) { return screen(parameter).getValueAsLong(); }
  std::vector<std::wstring> rows(const char* parameter = "ClipboardLibraries Local") {
    return screen(parameter).getValueAsStringArray();
  }
  std::wstring level(bool external = false) {
    return text(external ? "ClipboardLibraryMenuLevel External" : "ClipboardLibraryMenuLevel");
  }
  std::wstring current(const char* attribute, bool external = false) {
    return text(external ? "CurrentWorkingDirectory External" : "CurrentWorkingDirectory", attribute);
  }

  clipboard::ClipboardEntries& clipboardEntries() { return clipboard::findClipboard(host_)->entries(); }
  // Copy buffers as a copy on the surface leaves them.
  void copyBuffers(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      clipboardEntries().create(name);
    }
  }

  // The fake machine is made before the Files plug-in, which reads it: no
  // stick of the machine the tests run on ever shows.
  zelktest::FakeVolumes machine_;
  zelktest::RecordingGrouping grouping_;
  zelktest::PluginStub<> graphicalUI_{L"GraphicalUI"};
  std::unique_ptr<clm::ClipboardLibraryManagementImpl> root_;
  std::unique_ptr<clm::ClipboardLibraryManagementClient> client_;
};

}  // namespace librarytest
