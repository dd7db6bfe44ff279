#pragma once

// A test double of the plug-in "Selection": it keeps the registered mediators
// by mode, plays the active mode as the service would (activate tells the
// mode it leaves, by its modeSwitched, which mode comes; select presses a
// key in the active mode) and
// writes every call it gets to a journal the test reads, one line per call:
//   "register <mode>", "unregister <mode>", "activate <mode>", "refresh",
//   "deactivate <mode>", "leave", "select <channel>"
// It also answers what a user of the service asks of it (the active mode, a
// mode's selected items, whether a channel is among them) from the
// registered mediators, without a journal line.
// The test owns the object: add it to a zelktest::TestHost with add(). A test
// using it links zelk_door_Selection.

#include <map>
#include <string>
#include <vector>

#include "platform/text.h"
#include "selection/Selection.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

class RecordingSelection : public PluginStub<selection::ZelkSelection>, public selection::Selection {
 public:
  RecordingSelection() : PluginStub(selection::ZelkSelection::pluginName) {}

  selection::Selection& selection() override { return *this; }

  void registerMediator(const std::wstring& mode, selection::SelectionMediator& mediator) override {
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
  void activate(const std::wstring& mode) override {
    journal.push_back("activate " + plat::toUtf8(mode));
    switchTo(mode);
  }
  void refresh() override {
    journal.push_back("refresh");
    switchTo(active);
  }
  void deactivate(const std::wstring& mode) override {
    journal.push_back("deactivate " + plat::toUtf8(mode));
    if (mode == active) active.clear();
  }
  void leaveActiveMode() override {
    journal.push_back("leave");
    active.clear();
  }
  // A press of the channel's key in the active mode: select when the mode
  // does not show it selected, else deselect.
  void select(mixer::Channel& channel) override {
    journal.push_back("select " + channel.getName());
    selection::SelectionMediator* mediator = activeMediator();
    if (mediator == nullptr) return;
    for (mixer::Channel* shown : mediator->selectedItems()) {
      if (shown == &channel) {
        mediator->deselect(channel);
        return;
      }
    }
    mediator->select(channel);
  }

  std::wstring activeMode() const { return active; }
  std::vector<mixer::Channel*> selectedItems(const std::wstring& mode) const {
    selection::SelectionMediator* found = mediator(mode);
    return found != nullptr ? found->selectedItems() : std::vector<mixer::Channel*>{};
  }
  bool isSelected(const std::wstring& mode, mixer::Channel& channel) const {
    for (mixer::Channel* each : selectedItems(mode)) {
      if (each == &channel) return true;
    }
    return false;
  }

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
