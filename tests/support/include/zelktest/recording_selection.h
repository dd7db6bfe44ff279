#pragma once

// A test double of the plug-in "Selection": it keeps the registered mediators
// by mode, plays the active mode as the service would (activate tells the
// mode it leaves, by its modeSwitched, which mode comes; pressSelect presses
// a key in the active mode) and writes every call it gets to a journal the
// test reads, one line per call:
//   "register <mode>", "unregister <mode>", "activate <mode>", "reactivate",
//   "deactivate <mode>", "leave", "press <channel>"
// (with cancelOnLeave, "leave" also cancels the mode it leaves)
// The test owns the object: add it to a zelktest::TestHost with add(). A test
// using it links zelk_door_Selection.

#include <map>
#include <string>
#include <vector>

#include "platform/text.h"
#include "selection/Selection.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

class RecordingSelection final : public PluginStub<selection::ZelkSelection>, public selection::Selection {
 public:
  using selection::Selection::activate;
  using selection::Selection::registerMediator;

  RecordingSelection() : PluginStub(selection::ZelkSelection::pluginName) {}

  selection::Selection& selection() override { return *this; }

  void registerMediator(const std::wstring& mode, selection::SelectionMediator& mediator, bool) override {
    journal.push_back("register " + plat::toUtf8(mode));
    mediators.emplace(mode, &mediator);
  }
  void unregisterMediator(const std::wstring& mode, selection::SelectionMediator& mediator) override {
    journal.push_back("unregister " + plat::toUtf8(mode));
    const auto found = mediators.find(mode);
    if (found == mediators.end() || found->second != &mediator) return;
    if (active == mode) active.clear();
    mediators.erase(found);
  }
  bool isRegistered(const std::wstring& mode) const override { return mediators.contains(mode); }
  void activate(const std::wstring& mode, bool) override {
    journal.push_back("activate " + plat::toUtf8(mode));
    switchTo(mode);
  }
  void refreshLeds() override {}
  mixer::Channel* nextAttachedChannel(mixer::Channel&) const override { return nullptr; }
  void reactivate() override {
    journal.push_back("reactivate");
    switchTo(active);
  }
  void deactivate(const std::wstring& mode) override {
    journal.push_back("deactivate " + plat::toUtf8(mode));
    if (mode == active) active.clear();
  }
  void deactivate() override {
    journal.push_back("leave");
    selection::SelectionMediator* leaving = cancelOnLeave ? activeMediator() : nullptr;
    active.clear();
    if (leaving != nullptr) leaving->cancel();
  }
  // A press of the channel's key in the active mode: select when the mode
  // does not show it selected, else deselect.
  void pressSelect(mixer::Channel& channel) override {
    journal.push_back("press " + channel.getName());
    selection::SelectionMediator* mediator = activeMediator();
    if (mediator == nullptr) return;
    if (mediator->selectedItems().contains(&channel)) {
      mediator->deselect(channel);
    } else {
      mediator->select(channel);
    }
  }
  const selection::SelectedChannels& selectedItems(const std::wstring& mode) const override {
    static const selection::SelectedChannels none;
    selection::SelectionMediator* found = mediator(mode);
    return found != nullptr ? found->selectedItems() : none;
  }
  bool isSelected(const std::wstring& mode, mixer::Channel& channel) const override {
    return selectedItems(mode).contains(&channel);
  }
  void addSelectionEventSink(const std::wstring&, selection::SelectionEventSink&) override {}
  void removeSelectionEventSink(const std::wstring&, selection::SelectionEventSink&) override {}
  const std::wstring& activeMode() const override { return active; }

  selection::SelectionMediator* mediator(const std::wstring& mode) const {
    const auto found = mediators.find(mode);
    return found != mediators.end() ? found->second : nullptr;
  }
  selection::SelectionMediator* activeMediator() const { return mediator(active); }
  // The names of the channels the active mode shows as selected.
  std::vector<std::string> shown() const {
    std::vector<std::string> names;
    if (selection::SelectionMediator* mediator = activeMediator()) {
      for (mixer::Channel* channel : mediator->selectedItems())
        names.push_back(channel->getName());
    }
    return names;
  }

  std::map<std::wstring, selection::SelectionMediator*> mediators;
  std::wstring active;
  // Leaving the active mode calls its mediator's cancel, as the service does
  // while "Selection Active" is on.
  bool cancelOnLeave = false;
  std::vector<std::string> journal;

 private:
  void switchTo(const std::wstring& mode) {
    if (!mediators.contains(mode)) return;
    selection::SelectionMediator* leaving = activeMediator();
    active = mode;
    if (leaving != nullptr) leaving->modeSwitched(mode);
  }
};

}  // namespace zelktest
