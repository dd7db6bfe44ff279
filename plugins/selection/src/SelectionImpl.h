#pragma once

// The selection service: the select keys of the virtual strips, the setup
// modes that borrow them and the status value "Selection Active".
//
// At start every virtual strip with a button and an LED "Select" is paired,
// by position, with the mixer channel of the same position; the service
// listens to the button's "Value" (1 down, 2 held, 0 or -1 up). While a mode
// is active a press selects or deselects the channel in the mode's mediator,
// together with the channels of its link chain ("Last Attached Channel",
// "Next Attached Channel"); one key held while another is pressed selects or
// deselects the strips between them in the order of the physical strips; a
// hold clears the selection. The LEDs follow, and the sinks of the active
// mode hear of every channel selected or deselected.
//
// Link chains come from shows: a walk along them takes at most as many steps
// as the mixer has channels and stops where it comes back on itself; the
// first such chain met is traced.
//
// Main thread only; mediators and sinks may call the service again from
// inside a key event.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "selection/Selection.h"
#include "zelk/Attribute.h"
#include "zelk/ListenerList.h"
#include "zelk/ThreadOwnership.h"

namespace zelk {
class Plugins;
}
namespace virtualdesk {
class VirtualDesk;
class Strip;
}  // namespace virtualdesk
namespace physicaldesk {
class PhysicalDesk;
}

namespace selection {

class SelectionImpl final : public Selection, public zelk::AttributeEventSink {
 public:
  using Selection::activate;
  using Selection::registerMediator;

  // The path of the status value the service keeps.
  static constexpr char kActivePath[] = "Status\\Categories\\Desk\\Parameters\\Selection Active\\Attributes\\Value";

  SelectionImpl() = default;
  ~SelectionImpl();
  SelectionImpl(const SelectionImpl&) = delete;
  SelectionImpl& operator=(const SelectionImpl&) = delete;

  // False, with a trace naming what is missing, when the virtual desk, the
  // physical desk, the mixer, the status or "Selection Active" is missing.
  bool start(zelk::Plugins& host);
  // Stops listening to the keys and forgets them; the registries stay.
  void stop();

  // Selection
  void registerMediator(const std::wstring& mode, SelectionMediator& mediator, bool sameTypeOnly) override;
  void unregisterMediator(const std::wstring& mode, SelectionMediator& mediator) override;
  bool isRegistered(const std::wstring& mode) const override;
  void activate(const std::wstring& mode, bool exclusive) override;
  void refreshLeds() override;
  mixer::Channel* nextAttachedChannel(mixer::Channel& channel) const override;
  void reactivate() override;
  void deactivate(const std::wstring& mode) override;
  void deactivate() override;
  void pressSelect(mixer::Channel& channel) override;
  const SelectedChannels& selectedItems(const std::wstring& mode) const override;
  bool isSelected(const std::wstring& mode, mixer::Channel& channel) const override;
  void addSelectionEventSink(const std::wstring& mode, SelectionEventSink& sink) override;
  void removeSelectionEventSink(const std::wstring& mode, SelectionEventSink& sink) override;
  const std::wstring& activeMode() const override { return active_; }

  // The select buttons' "Value".
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // The number of select keys the service listens to.
  std::size_t selectKeyCount() const { return keys_.size(); }
  // The channel's link chain from its first channel (the channel alone when
  // it has no partners).
  std::vector<mixer::Channel*> chainOf(mixer::Channel& channel) const;

 private:
  struct SelectEntry {
    mixer::Channel* channel;
    zelk::Attribute* led;
  };
  struct Registration {
    SelectionMediator* mediator;
    bool sameTypeOnly;
  };

  const Registration* registration(const std::wstring& mode) const;
  SelectionMediator* activeMediator() const;
  void keyChanged(zelk::Attribute& key);
  bool heldKeyStep(std::int32_t value, SelectEntry& entry, SelectionMediator& mediator);
  void pressStep(SelectEntry& entry, SelectionMediator& mediator);
  void holdStep(SelectEntry& entry, SelectionMediator& mediator);
  void rangeStep(SelectEntry& pressed, SelectEntry& held, SelectionMediator& mediator);
  // Selects the channel's chain: the channel (marked on its own entry) and
  // then every other member the mediator takes.
  void selectChain(SelectEntry& entry, mixer::Channel& channel, SelectionMediator& mediator);
  void deselectChain(SelectEntry& entry, mixer::Channel& channel, SelectionMediator& mediator);
  // The select entry of the channel's strip (by name); null when none.
  SelectEntry* entryOf(const mixer::Channel& channel);
  zelk::Attribute* selectKeyOf(virtualdesk::Strip& strip) const;
  void markSelected(SelectEntry* entry, mixer::Channel& channel);
  void markDeselected(SelectEntry* entry, mixer::Channel& channel);
  void allLedsOff();
  void showSelection(const SelectedChannels& selected);
  mixer::Channel* firstChannel() const;
  mixer::Channel* lastAttachedChannel(mixer::Channel& channel) const;
  // The longest walk along a link chain.
  std::size_t chainLimit() const;
  void traceCycle(const mixer::Channel& channel) const;
  template <class Call>
  void tellSinks(Call&& call);

  zelk::ThreadOwner owner_;
  std::map<zelk::Attribute*, SelectEntry> keys_;
  SelectEntry* held_ = nullptr;
  std::int32_t heldCount_ = 0;
  std::map<std::wstring, Registration> mediators_;
  std::map<std::wstring, std::unique_ptr<zelk::detail::ListenerList<SelectionEventSink>>> sinks_;
  std::wstring active_;
  bool exclusive_ = false;
  physicaldesk::PhysicalDesk* physicalDesk_ = nullptr;
  virtualdesk::VirtualDesk* virtualDesk_ = nullptr;
  mixer::Channels* channels_ = nullptr;
  zelk::Attribute* selectionActive_ = nullptr;
  mutable bool cycleTraced_ = false;
};

}  // namespace selection
