#pragma once

// The channels of one isolation tree and the tree's global reactions: the
// global isolation switch, the recall scope switches, the isolation
// selection (while "Global Filter Edit" is 1 the select keys isolate
// channels: the first tree's collection is the selection mode "Isolation
// Selection", the others follow it as sinks), a show load (the reset of every
// item, the inserts' patching held while loading), and the copying of a
// channel's isolation and scope to the channels ganged or attached to it.
//
// The channels' reports reach it as their ChannelEvent. Every channel is
// built at construction (zelk::NotFoundException naming what is missing);
// the destructor withdraws the selection registration, unsubscribes and
// destroys the channels. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "isolationclient/Channel.h"
#include "isolationclient/ClientServices.h"
#include "isolationclient/Effects.h"
#include "isolationclient/GlobalItems.h"
#include "isolationclient/IsoButtons.h"
#include "isolationclient/IsolationEvents.h"
#include "selection/Selection.h"
#include "zelk/Attribute.h"

namespace isolationclient {

class Channels final : public zelk::AttributeEventSink,
                       public ChannelEvent,
                       public selection::SelectionMediator,
                       public selection::SelectionEventSink {
 public:
  Channels(const ClientServices& services, const std::string& treeName, Effects& effects, StripAssign& stripAssign,
           TielinesIsolationAndScopeHandler& tielines, IsoButtonRegistry& isoButtons);
  ~Channels();
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // ChannelEvent
  void requestIsolation() override;
  void toggleIsolation() override {}
  void notIsolated(IsolationItem& channel, bool notify) override;
  void partlyIsolated(IsolationItem& channel, bool notify) override { fullyIsolated(channel, notify); }
  void fullyIsolated(IsolationItem& channel, bool notify) override;
  void convertToSelective() override {}
  void copyIsolationToLinked(IsolationItem& channel) override;
  void copyScopeToLinked(IsolationItem& channel) override;

  // SelectionMediator of "Isolation Selection"
  const selection::SelectedChannels& selectedItems() const override { return selected_; }
  void clear(mixer::Channel* context) override;
  bool select(mixer::Channel& channel) override;
  bool deselect(mixer::Channel& channel) override;
  void modeSwitched(const std::wstring&) override {}
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return true; }
  void allReleased() override {}
  void cancel() override {}
  bool acceptsKeyState(std::int32_t) const override { return true; }

  // SelectionEventSink of the same mode, when another tree's collection is
  // the mediator.
  void selected(mixer::Channel& channel) override { select(channel); }
  void deselected(mixer::Channel& channel) override { deselect(channel); }

  // The tree's channel of the mixer channel's name; null when it has none.
  Channel* lookup(const std::string& name) const;
  std::size_t size() const { return order_.size(); }
  // Whether this collection only follows another's selection mode.
  bool sinkOnly() const { return sinkOnly_; }
  // The channels' attributes linked to an automated attribute.
  std::size_t automationLinks() const;

 private:
  struct Entry {
    std::unique_ptr<Channel> channel;
    mixer::Channel* mixerChannel = nullptr;
    zelk::Attribute* scope = nullptr;  // the scope channel's "Scope"
    std::vector<std::unique_ptr<AutomationLink>> links;
  };

  void build(const ClientServices& services, const std::string& treeName, IsoButtonRegistry& isoButtons);
  // Withdraws the selection registration and the subscriptions and
  // destroys the channels.
  void withdraw();
  void subscribe(zelk::Attribute& attribute);
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context);
  void resetAll();
  void globalIsolationChanged();
  void loadingChanged(std::int32_t value);
  void insertSwitchFromIsolation();
  bool anyInsertIsolated() const;
  Entry* entryOf(IsolationItem& channel);
  Entry* entryNamed(const std::string& name);
  // The channels of the mixer channel's attachment chain from its first on;
  // empty when it is not attached.
  std::vector<mixer::Channel*> attachmentChain(mixer::Channel& channel);
  void copyIsolation(const Entry& source, Entry& target);
  template <class Body>
  void guarded(Body body);

  selection::Selection& selection_;
  mixer::Mixer& mixer_;
  Effects& effects_;
  StripAssign& stripAssign_;
  TielinesIsolationAndScopeHandler& tielines_;

  zelk::Attribute& globalIsolation_;
  zelk::Attribute& useScope_;
  zelk::Attribute& useScopeAutoMode_;
  zelk::Attribute& switchPosition_;
  zelk::Attribute& crossfade_;
  zelk::Attribute& automationSwitchPosition_;
  zelk::Attribute& automationCrossfade_;
  zelk::Attribute& globalFilterEdit_;
  zelk::Attribute& globalFilterLoad_;
  zelk::Attribute& isLoading_;
  zelk::Attribute& buttonStateChanged_;
  zelk::Attribute& copyShow_;
  zelk::Attribute& expandedBusses_;
  zelk::Attribute& tieLines_;
  zelk::Attribute& insertSwitch_;  // "Show" "Patch Settings Insert" "AutoMode"

  std::map<std::string, Entry> channels_;
  std::vector<Entry*> order_;
  std::unordered_map<const IsolationItem*, Entry*> byItem_;
  selection::SelectedChannels selected_;
  std::unordered_map<const zelk::Attribute*, std::size_t> insertIsolation_;
  std::unordered_map<const zelk::Attribute*, std::size_t> insertSends_;
  std::vector<zelk::Attribute*> insertPool_;
  std::vector<zelk::Attribute*> subscribed_;
  std::size_t busCount_ = 0;
  bool globalEdit_ = false;
  bool sinkOnly_ = false;
  bool registered_ = false;
  bool copying_ = false;
  bool loopTraced_ = false;
};

}  // namespace isolationclient
