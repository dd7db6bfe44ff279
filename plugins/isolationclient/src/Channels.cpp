/*
 * Runs the isolation of one tree: it builds a Channel with its automation links for the tree's
 * isolation channels and turns attribute changes and selection clicks into calls on the channels,
 * effects, strip assignment and tie lines. Attribute events enter at attributeChanged and are
 * sorted by address in changed. Clicks enter at select, deselect and clear, which only command the
 * channel; the set of selected mixer channels follows from the reports to fullyIsolated and
 * notIsolated. Copies to linked channels and the scope switch share one flag that keeps them from
 * nesting, and withdraw undoes whatever build has registered.
 */
#include "isolationclient/Channels.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "isolationclient/AutoModeBits.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace isolationclient {

namespace {

// Exactly 1 counts as on; any other nonzero value counts as off.
bool isOne(const zelk::Attribute& attribute) { return attribute.getValueAsLong() == 1; }

zelk::Attribute& treeAttribute(isolation::Tree& tree, const char* name) { return attributeOf(tree, name); }

// The mixer channel the channel's attribute of the name refers to; null for
// none (or no such attribute).
mixer::Channel* referredChannel(mixer::Channel& channel, const char* name) {
  const zelk::Attribute* reference = channel.getAttributes().lookup(name);
  if (reference == nullptr) return nullptr;
  // The cast gives null both for a reference without an item and for an item that is not a mixer
  // channel.
  return dynamic_cast<mixer::Channel*>(reference->getValueAsItemReference().getItem());
}

// The unsigned number a bus name starts with; 0 without one.
std::size_t leadingNumber(const std::string& name) {
  std::size_t n = 0, i = 0;
  // Nine digits at most are read, so the number fits 32 bits. "12 Bus" gives 12, "Bus 12" gives 0.
  for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) != 0 && i < 9; ++i)
    n = n * 10 + static_cast<std::size_t>(name[i] - '0');
  return i == 0 ? 0 : n;
}

}  // namespace

Channels::Channels(const ClientServices& services, const std::string& treeName, Effects& effects,
                   StripAssign& stripAssign, TielinesIsolationAndScopeHandler& tielines, IsoButtonRegistry& isoButtons)
    : selection_(services.selection),
      mixer_(services.mixer),
      effects_(effects),
      stripAssign_(stripAssign),
      tielines_(tielines),
      globalIsolation_(attributeOf(services.isolation, "Global Isolation")),
      useScope_(treeAttribute(services.isolation.trees().find(treeName), "Use Scope")),
      useScopeAutoMode_(treeAttribute(services.isolation.trees().find(treeName), "Use AutoMode from Scope")),
      switchPosition_(treeAttribute(services.isolation.trees().find(treeName), "SwitchPosition")),
      crossfade_(treeAttribute(services.isolation.trees().find(treeName), "Crossfade")),
      automationSwitchPosition_(attributeOf(services.automation.trees().find(treeName), "SwitchPosition")),
      automationCrossfade_(attributeOf(services.automation.trees().find(treeName), "Crossfade")),
      globalFilterEdit_(statusAttribute(services.status, "Snapshot", "Cue Global Controls", "Global Filter Edit")),
      globalFilterLoad_(statusAttribute(services.status, "Snapshot", "Cue Global Controls", "Global Filter Load")),
      isLoading_(statusAttribute(services.status, "Show", "Current Show", "IsLoading")),
      buttonStateChanged_(statusAttribute(services.status, "Show", "Current Show", "TielinesButtonStateChanged")),
      copyShow_(statusAttribute(services.status, "Show", "Copy Show", "Value")),
      expandedBusses_(statusAttribute(services.status, "System Information", "Core", "Expanded Stereo Busses Mode")),
      tieLines_(attributeOf(services.isolation, "TIE LINES")),
      insertSwitch_(
          attributeOf(services.automation.trees().find("Show").groups().find("Patch Settings Insert"), "AutoMode")) {
  // The destructor does not run for an object whose constructor throws, so the sinks and the
  // selection registration made so far must be withdrawn here, or they would outlive the object.
  try {
    build(services, treeName, isoButtons);
  } catch (...) {
    withdraw();
    throw;
  }
}

// Wires the tree in a fixed order: watched attributes, channels, the first global isolation value,
// the selection mode and last the patch pools. A throw at any point leaves a partial build that
// withdraw can undo.
void Channels::build(const ClientServices& services, const std::string& treeName, IsoButtonRegistry& isoButtons) {
  for (zelk::Attribute* watched : {&globalFilterEdit_, &isLoading_, &globalFilterLoad_, &globalIsolation_, &useScope_,
                                   &useScopeAutoMode_, &switchPosition_, &crossfade_})
    subscribe(*watched);

  isolation::Tree& tree = services.isolation.trees().find(treeName);
  automation::AutomationTree& automationTree = services.automation.trees().find(treeName);
  const ChannelSurroundings around{*this, isoButtons, services.status, services.desk, services.automation};
  for (std::size_t i = 0; i < tree.channels().getCount(); ++i) {
    isolation::Channel& channel = tree.channels().getAt(i);
    const std::string& name = channel.getName();
    // Insert isolation is followed in the Snapshot tree only. For another tree the map stays
    // empty, so anyInsertIsolated is false and no patch point is held during a load.
    if (textOf(channel, "Type") != "VCA" && treeName == "Snapshot") {
      zelk::Attribute& insert =
          attributeOf(channel.groups().find("MISC").parameterGroups().find("INSERT"), "IsolationState");
      insertIsolation_.emplace(&insert, i);
      subscribe(insert);
    }
    isolation::ScopeChannel& scopeChannel = tree.scopeChannels().find(name);
    mixer::Channel& mixerChannel = services.mixer.channels().find(name);
    const std::string type = textOf(mixerChannel, "Type");
    automation::AutomationItem& automationItem =
        automationTree.groups().find(textOf(channel, "AutomationGroupName")).items().find(name);
    // copyScopeToLinked later splits this count in two halves to pair stereo busses.
    if (type == "Bus") ++busCount_;
    const ChannelParts parts{
        channel, mixerChannel, automationItem, services.desk.strips().find(name), tree.scopes().lookup(type), effects_};
    // order_ and byItem_ keep the address of this entry, so channels_ must be a container that
    // does not move its values when it grows.
    Entry& entry = channels_[name];
    entry.mixerChannel = &mixerChannel;
    entry.scope = &attributeOf(scopeChannel, "Scope");
    for (std::size_t a = 0; a < channel.channelAttributes().getCount(); ++a) {
      auto link = std::make_unique<AutomationLink>(channel.channelAttributes().getAt(a), automationItem);
      // Links that bound nothing are dropped, so automationLinks counts working ones.
      if (link->linked()) entry.links.push_back(std::move(link));
    }
    entry.channel = std::make_unique<Channel>(parts, scopeChannel, around);
    // Loops over all channels use order_ and so run in the tree's order, whatever order channels_
    // keeps its names in.
    order_.push_back(&entry);
    byItem_.emplace(entry.channel.get(), &entry);
  }

  // Hands the current value to the channels just built, which would otherwise learn of it only at
  // the next change. It walks order_, so it has to follow the loop.
  globalIsolationChanged();

  // If the isolation selection already has a mediator, this object joins as a mere event sink.
  // sinkOnly_ records which of the two was done, because withdraw must use the matching call.
  if (selection_.isRegistered(kIsolationSelection)) {
    selection_.addSelectionEventSink(kIsolationSelection, *this);
    sinkOnly_ = true;
  } else {
    selection_.registerMediator(kIsolationSelection, *this);
  }
  // Set only once the registration has succeeded, so that after an earlier throw withdraw does not
  // take back one that was never made.
  registered_ = true;

  subscribe(tieLines_);

  const std::vector<zelk::Attribute*> sends = poolPoints(services.patch, "InsertSend Pool", "Send");
  for (std::size_t i = 0; i < sends.size(); ++i) {
    // A gap in the pool is skipped but still uses up its index, which keeps a send's index equal
    // to the position of its insert in insertPool_.
    if (sends[i] == nullptr) continue;
    insertSends_.emplace(sends[i], i);
    subscribe(*sends[i]);
  }
  if (!sends.empty()) {
    insertPool_ = poolPoints(services.patch, "Insert Pool", "Send");
    if (insertPool_.size() < sends.size())
      plat::debugOutput(std::wstring(kModule) + L": the pool \"Insert Pool\" has " +
                        std::to_wstring(insertPool_.size()) + L" entries for " + std::to_wstring(sends.size()) +
                        L" of \"InsertSend Pool\"; only those are re-patched after a show load\n");
    // The pool is cut to the number of sends but never padded: 6 inserts for 8 sends stay 6, and
    // loadingChanged passes over sends 6 and 7 by their index.
    insertPool_.resize(std::min(insertPool_.size(), sends.size()));
  }
}

Channels::~Channels() { withdraw(); }

// Serves both the destructor and a failed build, so each step copes with work that was never done,
// and a second call finds nothing left to undo.
void Channels::withdraw() {
  if (registered_) {
    if (sinkOnly_)
      selection_.removeSelectionEventSink(kIsolationSelection, *this);
    else
      selection_.unregisterMediator(kIsolationSelection, *this);
    registered_ = false;
  }
  for (zelk::Attribute* watched : subscribed_)
    watched->removeEventSink(this);
  subscribed_.clear();
  // Both indexes point into channels_ and are emptied before it. A report sent while the channels
  // are being destroyed then finds no entry and is ignored.
  byItem_.clear();
  order_.clear();
  channels_.clear();
}

void Channels::subscribe(zelk::Attribute& attribute) {
  attribute.addEventSink(this);
  subscribed_.push_back(&attribute);
}

Channel* Channels::lookup(const std::string& name) const {
  const auto found = channels_.find(name);
  return found != channels_.end() ? found->second.channel.get() : nullptr;
}

std::size_t Channels::automationLinks() const {
  std::size_t links = 0;
  for (const Entry* entry : order_)
    links += entry->links.size();
  return links;
}

// Finds the entry by the address of the reporting channel, whereas entryNamed serves callers that
// hold only a mixer channel. Both give null for a channel outside this tree.
Channels::Entry* Channels::entryOf(IsolationItem& channel) {
  const auto found = byItem_.find(&channel);
  return found != byItem_.end() ? found->second : nullptr;
}

Channels::Entry* Channels::entryNamed(const std::string& name) {
  const auto found = channels_.find(name);
  return found != channels_.end() ? &found->second : nullptr;
}

// ---------------------------------------------------------------- reactions

void Channels::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(kModule, L"the isolation of a tree was not applied", [&] { changed(attribute, context); });
}

void Channels::changed(zelk::Attribute& attribute, const zelk::Attribute&) {
  // Every watched attribute is a long but the insert sends' item references.
  const std::int32_t value = attribute.getType() == zelk::kTypeLong ? attribute.getValueAsLong() : 0;
  // The watched attribute is recognised by its address, and the first matching branch alone
  // handles the change.
  if (&attribute == &globalIsolation_) {
    globalIsolationChanged();
  } else if (&attribute == &useScope_) {
    const bool on = value == 1;
    // With copying_ set, changes the channels cause while they apply the scope are not copied on
    // to linked channels. If a copy is already running, this loop is skipped altogether.
    guarded([&] {
      for (Entry* entry : order_) {
        if (on)
          entry->channel->applyScope(true);
        else
          entry->channel->applyIsolation();
      }
    });
    // The tie lines take no part in switching the scope on; they are only put back to their
    // isolation when it goes off.
    if (on) {
      effects_.applyScope(true);
      stripAssign_.applyScope(true);
    } else {
      effects_.applyIsolation();
      stripAssign_.applyIsolation();
      tielines_.applyIsolation();
    }
  } else if (&attribute == &useScopeAutoMode_) {
    const bool on = value == 1;
    for (Entry* entry : order_) {
      if (on)
        entry->channel->applyScopeAutoMode(true);
      else
        entry->channel->applyIsolation();
    }
    if (on) {
      effects_.applyScopeAutoMode(true);
      stripAssign_.applyScopeAutoMode(true);
    } else {
      effects_.applyIsolation();
      stripAssign_.applyIsolation();
      tielines_.applyIsolation();
    }
  } else if (&attribute == &globalFilterEdit_) {
    if (value == 1) {
      // Set before the channels are told, so that isolation reports coming from them already
      // refresh the selection's LEDs. Values other than 0 and 1 change nothing.
      globalEdit_ = true;
      selection_.activate(kIsolationSelection);
      for (Entry* entry : order_)
        entry->channel->globalEditOn();
    } else if (value == 0) {
      globalEdit_ = false;
      selection_.deactivate(kIsolationSelection);
      for (Entry* entry : order_)
        entry->channel->globalEditOff();
    }
  } else if (&attribute == &isLoading_) {
    loadingChanged(value);
  } else if (&attribute == &switchPosition_) {
    // The switch position and the crossfade are set in the isolation tree and mirrored into the
    // automation tree of the same name.
    setLong(automationSwitchPosition_, value);
  } else if (&attribute == &crossfade_) {
    setLong(automationCrossfade_, value);
  } else if (&attribute == &tieLines_) {
    // A tie line can only turn global isolation on; its going back to 0 has no effect here.
    if (!isSet(globalIsolation_) && value == 1) requestIsolation();
  } else if (insertSends_.contains(&attribute)) {
    // A send that changes during a show load is held while any insert is isolated. The hold lasts
    // until loadingChanged sees the load end.
    if (isSet(isLoading_) && anyInsertIsolated()) holdPatchPoint(attribute, true);
  } else if (&attribute == &globalFilterLoad_) {
    if (value == 1)
      setLong(insertSwitch_, 0);
    else if (!insertIsolation_.empty())
      insertSwitchFromIsolation();
  } else if (insertIsolation_.contains(&attribute)) {
    // While the global filter's load is on, the insert switch stays at the 0 written when it was
    // turned on. Turning the filter off works the switch out again from the isolations.
    if (!isSet(globalFilterLoad_)) insertSwitchFromIsolation();
  }
}

void Channels::globalIsolationChanged() {
  const bool on = isOne(globalIsolation_);
  for (Entry* entry : order_)
    entry->channel->setGlobalIsolation(on);
  effects_.setGlobalIsolation(on);
  stripAssign_.setGlobalIsolation(on);
  tielines_.setGlobalIsolation(on);
}

void Channels::resetAll() {
  for (Entry* entry : order_) {
    entry->channel->reset();
    entry->channel->enableAll();
  }
  effects_.reset();
  effects_.enableAll();
  stripAssign_.reset();
  tielines_.reset();
}

// A show load: a load of the whole show with the global filter's load on
// clears every isolation first; when it ends, every insert send is patched
// again as its insert.
void Channels::loadingChanged(std::int32_t value) {
  if (value == 1) {
    // Isolations survive the load if Copy Show holds a value or the global filter's load is not 1.
    if (copyShow_.getValueAsString().empty() && isOne(globalFilterLoad_)) resetAll();
  } else if (value == 0) {
    for (const auto& [send, index] : insertSends_) {
      // The hold is lifted before the send is written.
      holdPatchPoint(*send, false);
      // Sends beyond the insert pool, or facing a gap in it, lose their hold but keep their patch.
      // The cast only removes the const of the map's key, as poolPoints gave the attribute out as
      // non-const.
      if (index < insertPool_.size() && insertPool_[index] != nullptr)
        const_cast<zelk::Attribute*>(send)->setValue(insertPool_[index]->getValueAsItemReference());
    }
  }
}

bool Channels::anyInsertIsolated() const {
  return std::any_of(insertIsolation_.begin(), insertIsolation_.end(),
                     [](const auto& insert) { return isSet(*insert.first); });
}

void Channels::insertSwitchFromIsolation() { setLong(insertSwitch_, anyInsertIsolated() ? 1 : 0); }

// ---------------------------------------------------------------- ChannelEvent

void Channels::requestIsolation() {
  // When isolation is already on, a further request must not wipe what has been isolated since.
  if (isOne(globalIsolation_)) return;
  // Old isolations are cleared while global isolation is still off, so it starts from a clean
  // slate. Switching it on comes last and reaches the channels through changed.
  resetAll();
  setLong(buttonStateChanged_, 0);
  setLong(globalIsolation_, 1);
}

void Channels::notIsolated(IsolationItem& channel, bool) {
  Entry* entry = entryOf(channel);
  if (entry == nullptr) return;
  // The LEDs are refreshed only if the channel really was in the set, so repeated reports cost
  // nothing.
  if (selected_.erase(entry->mixerChannel) != 0 && globalEdit_) selection_.refreshLeds();
}

void Channels::fullyIsolated(IsolationItem& channel, bool) {
  Entry* entry = entryOf(channel);
  if (entry == nullptr) return;
  selected_.insert(entry->mixerChannel);
  if (globalEdit_) selection_.refreshLeds();
}

// ---------------------------------------------------------------- the selection mode

void Channels::clear(mixer::Channel*) {
  // Works on a copy, because deselect resets the channel and the notIsolated report this brings
  // erases from selected_ during the loop.
  const selection::SelectedChannels shown = selected_;
  for (mixer::Channel* channel : shown)
    deselect(*channel);
}

bool Channels::select(mixer::Channel& channel) {
  Entry* entry = entryNamed(channel.getName());
  if (entry == nullptr) return false;
  // selected_ is not touched here; the channel enters it when it reports itself isolated.
  entry->channel->isolate(kIsoKey);
  return true;
}

bool Channels::deselect(mixer::Channel& channel) {
  Entry* entry = entryNamed(channel.getName());
  if (entry == nullptr) return false;
  // Reset drops the channel's whole isolation, not just the iso key's part that select sets.
  entry->channel->reset();
  return true;
}

// ---------------------------------------------------------------- linked channels

template <class Body>
void Channels::guarded(Body body) {
  // A nested call is dropped, not queued. Copying from A to B changes B's attributes, and if B
  // then asks for its own copy, that request ends here instead of running back to A.
  if (copying_) return;
  copying_ = true;
  // The destructor clears the flag even if the body throws; otherwise copying would stay blocked
  // for good.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{copying_};
  body();
}

// Walks back to the first attached channel, then collects forward from there. For A, B and C in a
// row, a call with B gives all three, so callers must leave out the source themselves. The result
// is empty if the first channel has no width or a width of 0.
std::vector<mixer::Channel*> Channels::attachmentChain(mixer::Channel& channel) {
  // A chain without a loop cannot have more members than the mixer has channels, so reaching this
  // bound means the references run in a circle.
  const std::size_t bound = mixer_.channels().getCount();
  const auto looped = [&] {
    // The loop is reported once per object, not at each copy.
    if (loopTraced_) return;
    loopTraced_ = true;
    plat::debugOutput(std::wstring(kModule) + L": the attachment chain of channel " +
                      plat::widenBytes(channel.getName()) + L" runs longer than the mixer's " + std::to_wstring(bound) +
                      L" channels; it is followed that far\n");
  };
  mixer::Channel* first = &channel;
  for (std::size_t step = 0;; ++step) {
    mixer::Channel* previous = referredChannel(*first, "Last Attached Channel");
    if (previous == nullptr) break;
    if (step == bound) {
      looped();
      break;
    }
    first = previous;
  }
  const zelk::Attribute* width = first->getAttributes().lookup("Width");
  if (width == nullptr || width->getValueAsLong() == 0) return {};
  std::vector<mixer::Channel*> chain;
  for (mixer::Channel* next = first; next != nullptr; next = referredChannel(*next, "Next Attached Channel")) {
    if (chain.size() == bound) {
      looped();
      break;
    }
    chain.push_back(next);
  }
  return chain;
}

void Channels::copyIsolation(const Entry& source, Entry& target) {
  Channel& from = *source.channel;
  Channel& to = *target.channel;
  setLong(attributeOf(to.isolationChannel(), "IsolationMode"),
          attributeOf(from.isolationChannel(), "IsolationMode").getValueAsLong());
  const auto& fromGroups = from.groups().groups();
  const auto& toGroups = to.groups().groups();
  // Groups, parameter groups and parameters are paired by position, not by name, and each level
  // stops at the shorter side. What the target has beyond that keeps its setting.
  for (std::size_t g = 0; g < fromGroups.size() && g < toGroups.size(); ++g) {
    const auto& fromPgs = fromGroups[g]->parameterGroups().children();
    const auto& toPgs = toGroups[g]->parameterGroups().children();
    for (std::size_t p = 0; p < fromPgs.size() && p < toPgs.size(); ++p) {
      const auto& fromParameters = fromPgs[p]->parameters().children();
      const auto& toParameters = toPgs[p]->parameters().children();
      for (std::size_t i = 0; i < fromParameters.size() && i < toParameters.size(); ++i) {
        const std::int32_t value = fromParameters[i]->autoMode().getValueAsLong();
        // Equal values are not written again, which spares the target needless change events.
        if (toParameters[i]->autoMode().getValueAsLong() != value) setLong(toParameters[i]->autoMode(), value);
      }
    }
  }
  const auto& fromRelated = from.groups().relatedEffects();
  const auto& toRelated = to.groups().relatedEffects();
  for (std::size_t r = 0; r < fromRelated.size() && r < toRelated.size(); ++r)
    toRelated[r]->copyFrom(*fromRelated[r]);
}

void Channels::copyIsolationToLinked(IsolationItem& channel) {
  guarded([&] {
    Entry* source = entryOf(channel);
    if (source == nullptr) return;
    mixer::Channel& mixerChannel = *source->mixerChannel;
    const std::string& name = mixerChannel.getName();
    selection::SelectedChannels gang;
    // The gang counts only while its mode is active and the source itself is selected in it. The
    // list is copied before any target is written.
    if (selection_.activeMode() == L"Gang" && selection_.isSelected(L"Gang", mixerChannel))
      gang = selection_.selectedItems(L"Gang");
    for (mixer::Channel* attached : attachmentChain(mixerChannel)) {
      Entry* target = attached->getName() != name ? entryNamed(attached->getName()) : nullptr;
      if (target != nullptr) copyIsolation(*source, *target);
    }
    for (mixer::Channel* member : gang) {
      Entry* target = member->getName() != name ? entryNamed(member->getName()) : nullptr;
      if (target != nullptr) copyIsolation(*source, *target);
    }
  });
}

void Channels::copyScopeToLinked(IsolationItem& channel) {
  guarded([&] {
    Entry* source = entryOf(channel);
    if (source == nullptr) return;
    mixer::Channel& mixerChannel = *source->mixerChannel;
    const std::string& name = mixerChannel.getName();
    const std::int32_t scope = source->scope->getValueAsLong();
    if (textOf(mixerChannel, "Type") == "Bus" && isOne(expandedBusses_)) {
      // A stereo bus of the first half pairs with the bus half the count on.
      const std::size_t n = leadingNumber(name);
      // With 48 busses the half is 24, so "5 Bus" sets the scope of "29 Bus". A bus of the second
      // half, or one without a leading number, copies nothing.
      const std::size_t half = busCount_ / 2;
      if (n == 0 || n > half) return;
      if (Entry* target = entryNamed(std::to_string(n + half) + " Bus")) setLong(*target->scope, scope);
      // In this mode a bus does not pass its scope along its attachment chain.
      return;
    }
    for (mixer::Channel* attached : attachmentChain(mixerChannel)) {
      Entry* target = attached->getName() != name ? entryNamed(attached->getName()) : nullptr;
      if (target != nullptr) setLong(*target->scope, scope);
    }
  });
}

}  // namespace isolationclient
