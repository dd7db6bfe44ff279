/*
 * Works out which channels and buses a bay shows and keeps the status attributes of the
 * channel-scope screen in step with their "Scope" switches. Each constructor looks up its status
 * attributes, resolves the bay's banks to mixer channels, pairs these with their switches,
 * publishes the first values and only then sets the listeners. Later a key press flips a switch
 * and tells the cue list, while the trackers supply the arrays to publish. Each bay writes its
 * selections under its own number, and all bays share one set of attributes for the bay on screen,
 * which showBay fills. The destructors take the listeners off again before the trackers go.
 */
#include "ChannelScopeBays.h"

#include <algorithm>

#include "platform/text.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Item.h"

namespace channelscope {
namespace {

// Page sizes for turning a key position into a list index: on sub-page 1, position 1 is channel
// index 32 but bus index 16.
constexpr std::size_t kChannelsPerPage = 32;
constexpr std::size_t kBusesPerPage = 16;

// Gives null for a missing name so that groupOf can go on to the next mode; with duplicate names
// the first one wins.
zelk::GenericItem* namedIn(zelk::GenericCollection& collection, const std::string& name) {
  for (std::size_t i = 0; i < collection.getCount(); ++i) {
    zelk::GenericItem& item = collection.getAt(i);
    if (item.getName() == name) return &item;
  }
  return nullptr;
}

// The group of that name in the mode, else in the mode "Default".
zelk::GenericItem& groupOf(striplogic::Modes& modes, const std::string& mode, const std::string& group) {
  // A mode that exists but lacks the group falls through to "Default" just like a mode that
  // doesn't exist.
  for (const std::string& name : {mode, std::string("Default")}) {
    striplogic::Mode* found = modes.lookup(name);
    if (found == nullptr) continue;
    if (zelk::GenericItem* named = namedIn(static_cast<zelk::GenericItem&>(*found).getCollection(0), group))
      return *named;
  }
  // Reached when neither mode has the group, so a caller that gets a reference back needs no
  // check.
  zelk::detail::throwNotFound(group);
}

}  // namespace

// Null has three causes: no snapshot tree, a channel the tree doesn't list, or an entry without
// the attribute "Scope". pairsOf drops the channel in each case.
zelk::Attribute* recallScopeOf(isolation::Tree* snapshot, const std::string& channel) {
  if (snapshot == nullptr) return nullptr;
  isolation::ScopeChannel* found = snapshot->scopeChannels().lookup(channel);
  return found != nullptr ? found->getAttributes().lookup("Scope") : nullptr;
}

// The cue list is optional; checking it here spares the callers the test.
void tellCueList(staticautomation::CueListControl* cueList, const std::string& channel) {
  if (cueList != nullptr) cueList->scopeChanged(channel);
}

// Goes from group to bank to bay mapping to strips, then finds the mixer channel by the name of
// the item each strip refers to. Strips without a reference or without a channel of that name are
// skipped, so an index in the result is not a strip number.
std::vector<mixer::Channel*> bankChannels(const BayServices& services, const std::string& group,
                                          const std::string& bank, std::size_t bayMapping) {
  zelk::GenericItem& banks = groupOf(services.modes, services.modeName, group);
  zelk::GenericItem& named = banks.getCollection(0).find(bank);
  // The mapping selects the part of the bank that belongs to one bay: fader bays pass their index
  // within the bay type, the other two kinds pass 0.
  zelk::GenericItem& mapping = named.getCollection(0).getAt(bayMapping);
  zelk::GenericCollection& strips = mapping.getCollection(0);
  std::vector<mixer::Channel*> channels;
  for (std::size_t i = 0; i < strips.getCount(); ++i) {
    const zelk::Attribute* strip = strips.getAt(i).getAttributes().lookup("VirtualStrip");
    const zelk::GenericItem* shown = strip != nullptr ? strip->getValueAsItemReference().getItem() : nullptr;
    if (shown == nullptr) continue;
    if (mixer::Channel* channel = services.mixer.channels().lookup(shown->getName())) channels.push_back(channel);
  }
  return channels;
}

// ---------------------------------------------------------------- every kind

ChannelScopeBaySelection::ChannelScopeBaySelection(const BayServices& services, const BayRecord& bay)
    : services_(services),
      number_(bay.globalBayIndex + 1),
      bayTypeIndex_(bay.bayTypeIndex),
      scopes_(services.scopeSet) {}

// The number counts from 1 over all bays: global index 0 with the suffix "BusTypes" gives
// "Bay1BusTypes".
zelk::Attribute& ChannelScopeBaySelection::bayStatus(const std::string& suffix) const {
  return status("Bay" + std::to_string(number_) + suffix);
}

// Channels without a switch are left out, so the pairs can be fewer than the channels and the same
// index may mean different channels in the two lists.
std::vector<ChannelScopeBaySelection::Pair> ChannelScopeBaySelection::pairsOf(
    const std::vector<mixer::Channel*>& channels) const {
  std::vector<Pair> pairs;
  for (mixer::Channel* channel : channels) {
    if (zelk::Attribute* scope = recallScopeOf(services_.snapshot, channel->getName())) {
      pairs.emplace_back(scope, channel);
      // The scope set has to hold what is already switched on, since a switch that is 1 at
      // construction sends no change for it.
      if (scope->getValueAsLong() == 1) services_.scopeSet.insert(channel);
    }
  }
  return pairs;
}

// Any value other than 1 turns into 1. The switch is written before the cue list is told, so a cue
// list that reads it sees the new state.
void ChannelScopeBaySelection::toggle(const Pair& pair) const {
  pair.first->setValue(pair.first->getValueAsLong() == 1 ? 0 : 1);
  tellCueList(services_.cueList, pair.second->getName());
}

// The range runs from first up to but not including end and is cut at the list's size; channels
// that already have the value are written and reported too.
void ChannelScopeBaySelection::setScopes(const std::vector<Pair>& pairs, std::size_t first, std::size_t end,
                                         std::int32_t value) const {
  for (std::size_t i = first; i < end && i < pairs.size(); ++i) {
    pairs[i].first->setValue(value);
    tellCueList(services_.cueList, pairs[i].second->getName());
  }
}

// Returns the mixer's own attribute rather than its text, because the name trackers need something
// they can watch.
zelk::Attribute& ChannelScopeBaySelection::shortNameAttribute(mixer::Channel& channel) {
  return channel.functions().find("Labels").parameters().find("Short User").getAttributes().find("Text");
}

std::wstring ChannelScopeBaySelection::shortName(mixer::Channel& channel) {
  return shortNameAttribute(channel).getValueAsString();
}

zelk::Attribute& ChannelScopeBaySelection::busTypeAttribute(mixer::Channel& channel) {
  return channel.functions().find("Bus").parameters().find("Type").getAttributes().find("AudioValue");
}

zelk::Attribute& ChannelScopeBaySelection::linkTypeAttribute(mixer::Channel& channel) {
  return channel.getAttributes().find("Link Type");
}

// ---------------------------------------------------------------- fader bay

ChannelScopeDazedazoSelection::ChannelScopeDazedazoSelection(const BayServices& services, const BayRecord& bay,
                                                             bool isVirtual)
    : ChannelScopeBaySelection(services, bay), virtual_(isVirtual), bayName_(bay.name) {
  // Every status attribute is looked up first, so a missing one fails the
  // build before anything is watched.
  for (const char* name : {"ChannelSelections", "BusSelections", "BusTypes"})
    bayStatus(name);
  for (const char* name :
       {"CurrentBaySelectedChannels", "CurrentBaySelectedBusses", "CurrentBayBusTypes", "BusNames", "ChannelNames",
        "SelectedBay", "SelectedBaySubPage", "SelectedBayType", "Layers", "LinkedChannels", "LinkedBusses"})
    status(name);
  // At least 1, so that a loop over all sub-pages runs once even when the status attribute holds
  // 0.
  subPageCount_ = std::max<std::int32_t>(1, status("SubPageCount").getValueAsLong());

  const BayType& type = *bay.type;
  const auto index = static_cast<std::size_t>(bay.bayTypeIndex);
  // Counts the banks that show at least one channel here and whose names don't contain " Virtual
  // Bank"; layers_ below counts every channel bank, empty ones included.
  std::int32_t countedBanks = 0;
  for (const std::string& bank : type.channelBanks) {
    const std::vector<mixer::Channel*> shown = bankChannels(services, services.faderLayout, bank, index);
    channels_.insert(channels_.end(), shown.begin(), shown.end());
    if (bank.find(" Virtual Bank") == std::string::npos && !shown.empty()) ++countedBanks;
  }
  layers_ = static_cast<std::int32_t>(type.channelBanks.size());
  const std::wstring& model = services.model;
  if (model == L"Ze4v" || model == L"Ke5k" || model == L"Ke7k") {
    // The number of enabled banks comes from the channel count on the Ke7k, or when the last
    // channel bank is a virtual one; otherwise it is the count from the loop above.
    const bool byLayers = model == L"Ke7k" || (!type.channelBanks.empty() &&
                                               type.channelBanks.back().find(" Virtual Bank") != std::string::npos);
    // With 96 channels and 32 per layer this gives 3; a remainder is dropped, so 40 channels give
    // 1. The lower limit of 1 avoids a division by zero.
    enabledBanks_ =
        byLayers ? static_cast<std::int32_t>(channels_.size()) / std::max(1, services.channelsPerLayer) : countedBanks;
  }

  // Names and links are gathered from channels_, scopes from channelPairs_, which holds only the
  // channels that have a switch.
  channelPairs_ = pairsOf(channels_);
  zelk::StringArray names;
  for (mixer::Channel* channel : channels_) {
    names.push_back(shortName(*channel));
    channelNames_.add(shortNameAttribute(*channel));
    links_.addChannel(linkTypeAttribute(*channel));
  }
  status("ChannelNames").setValue(names);
  for (const Pair& pair : channelPairs_)
    scopes_.addChannel(*pair.first, *pair.second);

  // On a virtual bay only the buses come from the group "Rovudivado"; its channels were read from
  // the fader layout above like those of any fader bay.
  const std::string busGroup = virtual_ ? "Rovudivado" : services.faderLayout;
  for (const std::string& bank : type.busBanks) {
    const std::vector<mixer::Channel*> shown = bankChannels(services, busGroup, bank, index);
    buses_.insert(buses_.end(), shown.begin(), shown.end());
  }
  busPairs_ = pairsOf(buses_);
  zelk::StringArray busNames;
  for (mixer::Channel* bus : buses_) {
    busNames.push_back(shortName(*bus));
    busNames_.add(shortNameAttribute(*bus));
    links_.addBus(linkTypeAttribute(*bus));
  }
  // The constructor writes the shared attributes as well, so these names stand on the screen's
  // status until another bay is built or shown.
  status("BusNames").setValue(busNames);
  for (const Pair& pair : busPairs_)
    scopes_.addBus(*pair.first, *pair.second);
  for (mixer::Channel* bus : buses_)
    busTypes_.add(busTypeAttribute(*bus));
  status("CurrentBayBusTypes").setValue(busTypes_.values());
  bayStatus("BusTypes").setValue(busTypes_.values());

  // The per-bay arrays start from the switches as they stand (all 0 on a
  // fresh tree), so the screen never shows a channel out of scope that is in.
  bayStatus("ChannelSelections").setValue(scopes_.channelValues());
  bayStatus("BusSelections").setValue(scopes_.busValues());

  // Listeners come last, when the lists are complete and the first values are out, so a callback
  // never meets a half-filled bay. This object is the global listener and refreshes the numbered
  // attributes; the owner gets the other notifications.
  scopes_.setGlobalListener(*this);
  scopes_.setListener(services.owner);
  busTypes_.setGlobalListener(*this);
  busTypes_.setListener(services.owner);
  channelNames_.setListener(services.owner);
  busNames_.setListener(services.owner);
  links_.setListener(services.owner);
}

// Takes the listeners off in the reverse order of the constructor. It must happen here, while the
// whole object still exists, because the global listener is this object itself.
ChannelScopeDazedazoSelection::~ChannelScopeDazedazoSelection() {
  links_.clearListener();
  busNames_.clearListener();
  channelNames_.clearListener();
  busTypes_.clearListener();
  busTypes_.clearGlobalListener();
  scopes_.clearListener();
  scopes_.clearGlobalListener();
}

// The page counts from 0 and is stored first, since the toggle methods add it to the key position:
// on page 1, key 1 means the 33rd channel.
void ChannelScopeDazedazoSelection::showSubPage(std::int32_t page) {
  subPage_ = page;
  status("SelectedBaySubPage").setValue(page);
  showBay();
}

// Takes over the shared attributes for this bay. The selections are copied from the bay's numbered
// attributes, which the change callbacks keep current even while another bay is on screen.
void ChannelScopeDazedazoSelection::showBay() {
  status("SelectedBay").setValue(number_);
  status("SelectedBayType").setValue(virtual_ ? bayName_ : std::wstring(L"Dazedazo"));
  status("CurrentBaySelectedChannels").setValue(bayStatus("ChannelSelections").getValueAsLongArray());
  status("CurrentBaySelectedBusses").setValue(bayStatus("BusSelections").getValueAsLongArray());
  publishLinkedChannels();
  publishLinkedBusses();
  publishBusTypes();
  publishBusNames();
  if (!virtual_) {
    publishChannelNames();
    return;
  }
  // A virtual bay reads its names afresh from the mixer instead of taking them from the tracker.
  zelk::StringArray names;
  for (mixer::Channel* channel : channels_)
    names.push_back(shortName(*channel));
  status("ChannelNames").setValue(names);
}

// The publish methods write the shared attributes without looking at which bay is selected; that
// check is up to the caller, or one bay would overwrite another's picture.
void ChannelScopeDazedazoSelection::publishChannelSelections() {
  status("CurrentBaySelectedChannels").setValue(scopes_.channelValues());
}
void ChannelScopeDazedazoSelection::publishBusSelections() {
  status("CurrentBaySelectedBusses").setValue(scopes_.busValues());
}
void ChannelScopeDazedazoSelection::publishLinkedChannels() {
  status("LinkedChannels").setValue(links_.channelCodes());
}
void ChannelScopeDazedazoSelection::publishLinkedBusses() { status("LinkedBusses").setValue(links_.busCodes()); }
void ChannelScopeDazedazoSelection::publishBusTypes() { status("CurrentBayBusTypes").setValue(busTypes_.values()); }
void ChannelScopeDazedazoSelection::publishBusNames() { status("BusNames").setValue(busNames_.texts()); }
void ChannelScopeDazedazoSelection::publishChannelNames() { status("ChannelNames").setValue(channelNames_.texts()); }

// True only for the five listed models, and only while the expanded mode exists and is 0; without
// that attribute the full list stays available.
bool ChannelScopeDazedazoSelection::reducedChannelLimit() const {
  const std::wstring& model = services_.model;
  const bool small = model == L"Ta2" || model == L"Ru2r" || model == L"Zo4" || model == L"Di6" || model == L"Ta6r";
  return small && services_.expandedChannelMode != nullptr && services_.expandedChannelMode->getValueAsLong() == 0;
}

// Walks back to the head of the chain and then forward from there, so any member gives the same
// group: for a chain of 1, 2 and 3, starting at 3 goes back to 1 and collects 1, 2, 3.
std::vector<mixer::Channel*> ChannelScopeDazedazoSelection::attachedGroup(mixer::Channel& channel) const {
  const auto partner = [](mixer::Channel& of, const char* name) -> mixer::Channel* {
    const zelk::Attribute* reference = of.getAttributes().lookup(name);
    // A missing attribute, or one that holds no item reference, counts as the end of the chain.
    if (reference == nullptr || reference->getType() != zelk::kTypeItemReference) return nullptr;
    return dynamic_cast<mixer::Channel*>(reference->getValueAsItemReference().getItem());
  };
  // A chain of references that comes back on itself must not hold the walk:
  // no group has more members than the mixer has channels.
  const std::size_t most = services_.mixer.channels().getCount();
  mixer::Channel* first = &channel;
  for (std::size_t step = 0; step < most; ++step) {
    mixer::Channel* last = partner(*first, "Last Attached Channel");
    // In a ring the way back ends one step before the starting channel; the forward walk then
    // passes through the ring once and stops at the first channel it already has.
    if (last == nullptr || last == &channel) break;
    first = last;
  }
  std::vector<mixer::Channel*> group{first};
  for (std::size_t step = 0; step < most; ++step) {
    mixer::Channel* next = partner(*group.back(), "Next Attached Channel");
    if (next == nullptr || std::find(group.begin(), group.end(), next) != group.end()) break;
    group.push_back(next);
  }
  // If the forward references don't lead back to the starting channel it is added at the end, so
  // the group always contains the channel that was asked for.
  if (std::find(group.begin(), group.end(), &channel) == group.end()) group.push_back(&channel);
  return group;
}

void ChannelScopeDazedazoSelection::toggleChannelScope(std::int32_t position) {
  // Key positions count from 1. Without this check, position 0 on page 1 would give 32 + 0 - 1 =
  // 31, the last channel of the page before.
  if (position < 1) return;
  const std::size_t index =
      static_cast<std::size_t>(subPage_) * kChannelsPerPage + static_cast<std::size_t>(position) - 1;
  std::size_t limit = channelPairs_.size();
  // Takes the last eight channels out of reach: 40 pairs leave 32, and a list of eight or fewer
  // leaves none, without wrapping below zero.
  if (reducedChannelLimit()) limit = limit > 8 ? limit - 8 : 0;
  if (index >= limit) return;
  const Pair& pair = channelPairs_[index];
  pair.first->setValue(pair.first->getValueAsLong() == 1 ? 0 : 1);
  // Only the pressed channel's switch is written here, but the cue list hears about every member
  // of its attached group.
  for (mixer::Channel* member : attachedGroup(*pair.second))
    tellCueList(services_.cueList, member->getName());
}

// Buses are paged by 16: position 3 on page 1 is index 16 + 3 - 1 = 18. Positions beyond the list
// do nothing.
void ChannelScopeDazedazoSelection::toggleBusScope(std::int32_t position) {
  if (position < 1) return;
  const std::size_t index = static_cast<std::size_t>(subPage_) * kBusesPerPage + static_cast<std::size_t>(position) - 1;
  if (index < busPairs_.size()) toggle(busPairs_[index]);
}

// Splits the list only when there are exactly two sub-pages; the second then takes everything
// after the first. 40 channels at 32 per page give 0 to 32 and 32 to 40, while 20 channels leave
// the second page empty.
std::pair<std::size_t, std::size_t> ChannelScopeDazedazoSelection::pageRange(std::size_t count, std::size_t perPage,
                                                                             std::int32_t page) const {
  if (subPageCount_ != 2) return {0, count};
  if (page == 0) return {0, std::min(perPage, count)};
  return {std::min(perPage, count), count};
}

// Writes one value to the channels of the current sub-page or, with allPages, of each sub-page in
// turn.
void ChannelScopeDazedazoSelection::channelPages(bool allPages, std::int32_t value) {
  const std::int32_t first = allPages ? 0 : subPage_;
  const std::int32_t end = allPages ? subPageCount_ : subPage_ + 1;
  for (std::int32_t page = first; page < end; ++page) {
    const auto [from, to] = pageRange(channelPairs_.size(), kChannelsPerPage, page);
    setScopes(channelPairs_, from, to, value);
  }
}

// The same for buses with their smaller page: with two sub-pages, 20 buses split into 0 to 16 and
// 16 to 20.
void ChannelScopeDazedazoSelection::busPages(bool allPages, std::int32_t value) {
  const std::int32_t first = allPages ? 0 : subPage_;
  const std::int32_t end = allPages ? subPageCount_ : subPage_ + 1;
  for (std::int32_t page = first; page < end; ++page) {
    const auto [from, to] = pageRange(busPairs_.size(), kBusesPerPage, page);
    setScopes(busPairs_, from, to, value);
  }
}

// Rewrites both sets, the shared attributes and the bay's numbered ones, so it suits only the bay
// that is on screen.
void ChannelScopeDazedazoSelection::publishAll() {
  publishChannelSelections();
  publishBusSelections();
  publishLinkedChannels();
  publishLinkedBusses();
  publishBusTypes();
  publishBusNames();
  publishChannelNames();
  bayBusTypesChanged();
  bayChannelScopesChanged();
  bayBusScopesChanged();
}

// Writes the whole array under this bay's own number, which is right whether or not the bay is on
// screen; showBay picks it up from there.
void ChannelScopeDazedazoSelection::bayChannelScopesChanged() {
  bayStatus("ChannelSelections").setValue(scopes_.channelValues());
}
void ChannelScopeDazedazoSelection::bayBusScopesChanged() { bayStatus("BusSelections").setValue(scopes_.busValues()); }
void ChannelScopeDazedazoSelection::bayBusTypesChanged() { bayStatus("BusTypes").setValue(busTypes_.values()); }

// ---------------------------------------------------------------- control bay

ChannelScopeRovudivadoSelection::ChannelScopeRovudivadoSelection(const BayServices& services, const BayRecord& bay)
    : ChannelScopeBaySelection(services, bay) {
  // The order matters: kind 1 to 3 in toggleBusScope is the index into this list plus 1. The
  // snapshot scope must exist, as it is used without a check.
  const char* vca[] = {"VCA VCA LABEL", "VCA VCA FADER", "VCA VCA ASSIGN"};
  for (int i = 0; i < 3; ++i)
    vcaScopes_[i] = &services.snapshotScope->find(vca[i]);
  // The results are not used; looking the attributes up now lets a missing one stop the build
  // before any listener is set.
  for (const char* name : {"ChannelSelections", "BusSelections"})
    bayStatus(name);
  for (const char* name :
       {"CurrentBaySelectedChannels", "CurrentBaySelectedBusses", "VCANames", "SelectedBay", "SelectedBayType"})
    status(name);

  for (const std::string& bank : bay.type->busBanks) {
    const std::vector<mixer::Channel*> shown = bankChannels(services, "Rovudivado", bank, 0);
    channels_.insert(channels_.end(), shown.begin(), shown.end());
  }
  // The masters take the place of the buses on this bay, in the order of the bay type; the first
  // with a scope switch is the one that kind 8 toggles.
  for (const std::string& master : bay.type->masterChannels)
    buses_.push_back(&services.mixer.channels().find(master));

  channelPairs_ = pairsOf(channels_);
  busPairs_ = pairsOf(buses_);
  for (mixer::Channel* channel : channels_)
    vcaNames_.add(shortNameAttribute(*channel));
  status("VCANames").setValue(vcaNames_.texts());
  for (const Pair& pair : channelPairs_)
    scopes_.addChannel(*pair.first, *pair.second);
  for (const Pair& pair : busPairs_)
    scopes_.addBus(*pair.first, *pair.second);
  bayStatus("ChannelSelections").setValue(scopes_.channelValues());
  bayStatus("BusSelections").setValue(scopes_.busValues());

  scopes_.setGlobalListener(*this);
  scopes_.setListener(services.owner);
  vcaNames_.setListener(services.owner);
}

// As this object is the scopes' global listener, it has to be taken off before the members are
// destroyed.
ChannelScopeRovudivadoSelection::~ChannelScopeRovudivadoSelection() {
  vcaNames_.clearListener();
  scopes_.clearListener();
  scopes_.clearGlobalListener();
}

// Copies this bay's numbered selections to the shared attributes; the VCA names come straight from
// their tracker.
void ChannelScopeRovudivadoSelection::showBay() {
  status("SelectedBay").setValue(number_);
  status("SelectedBayType").setValue(std::wstring(L"Rovudivado"));
  status("CurrentBaySelectedChannels").setValue(bayStatus("ChannelSelections").getValueAsLongArray());
  status("CurrentBaySelectedBusses").setValue(bayStatus("BusSelections").getValueAsLongArray());
  publishVcaNames();
}

void ChannelScopeRovudivadoSelection::publishChannelSelections() {
  status("CurrentBaySelectedChannels").setValue(scopes_.channelValues());
}
void ChannelScopeRovudivadoSelection::publishBusSelections() {
  status("CurrentBaySelectedBusses").setValue(scopes_.busValues());
}
void ChannelScopeRovudivadoSelection::publishVcaNames() { status("VCANames").setValue(vcaNames_.texts()); }

// This bay has no sub-pages, so the position less 1 is the index; positions outside the list are
// ignored.
void ChannelScopeRovudivadoSelection::toggleChannelScope(std::int32_t position) {
  if (position >= 1 && static_cast<std::size_t>(position) <= channelPairs_.size())
    toggle(channelPairs_[static_cast<std::size_t>(position) - 1]);
}

// Kinds 1 to 3 are the VCA parts of the snapshot scope, 8 is the master, and other numbers do
// nothing.
void ChannelScopeRovudivadoSelection::toggleBusScope(std::int32_t kind) {
  if (kind >= 1 && kind <= 3) {
    zelk::Attribute& scope = *vcaScopes_[kind - 1];
    // Switching on needs no condition; only switching off has to look at the other two.
    if (scope.getValueAsLong() == 0) {
      scope.setValue(1);
      return;
    }
    // The last of the three that is on stays on.
    for (int other = 0; other < 3; ++other) {
      // With the switches at 1, 0, 1, kind 1 finds the third one on and goes to 0; at 1, 0, 0 the
      // loop finds nothing and the switch keeps its 1.
      if (other != kind - 1 && vcaScopes_[other]->getValueAsLong() != 0) {
        scope.setValue(0);
        return;
      }
    }
    return;
  }
  if (kind != 8 || busPairs_.empty()) return;
  toggle(busPairs_.front());
  // The toggle reports only the master's own name, so the two other mix channels are reported
  // here; their switches are not written.
  tellCueList(services_.cueList, "Mix R");
  tellCueList(services_.cueList, "Mix C");
}

void ChannelScopeRovudivadoSelection::publishAll() {
  publishChannelSelections();
  publishBusSelections();
  publishVcaNames();
  bayChannelScopesChanged();
  bayBusScopesChanged();
}

void ChannelScopeRovudivadoSelection::bayChannelScopesChanged() {
  bayStatus("ChannelSelections").setValue(scopes_.channelValues());
}
void ChannelScopeRovudivadoSelection::bayBusScopesChanged() {
  bayStatus("BusSelections").setValue(scopes_.busValues());
}

// ---------------------------------------------------------------- busses bay

ChannelScopeBussesBaySelection::ChannelScopeBussesBaySelection(const BayServices& services, const BayRecord& bay)
    : ChannelScopeBaySelection(services, bay) {
  for (const char* name :
       {"CurrentBaySelectedBusses", "BusNames", "CurrentBayBusTypes", "SelectedBay", "SelectedBayType", "LinkedBusses"})
    status(name);
  for (const char* name : {"BusSelections", "BusTypes"})
    bayStatus(name);
  // As on the control bay, the buses come from mapping 0 of the "Rovudivado" banks, whatever the
  // bay's index.
  for (const std::string& bank : bay.type->busBanks) {
    const std::vector<mixer::Channel*> shown = bankChannels(services, "Rovudivado", bank, 0);
    buses_.insert(buses_.end(), shown.begin(), shown.end());
  }
  busPairs_ = pairsOf(buses_);
  for (mixer::Channel* bus : buses_)
    busNames_.add(shortNameAttribute(*bus));
  status("BusNames").setValue(busNames_.texts());
  for (const Pair& pair : busPairs_)
    scopes_.addBus(*pair.first, *pair.second);
  // Types and links are gathered for every bus shown, also for one without a scope switch.
  for (mixer::Channel* bus : buses_) {
    busTypes_.add(busTypeAttribute(*bus));
    links_.addBus(linkTypeAttribute(*bus));
  }
  status("CurrentBayBusTypes").setValue(busTypes_.values());
  bayStatus("BusTypes").setValue(busTypes_.values());
  bayStatus("BusSelections").setValue(scopes_.busValues());

  // Set after the first values are published, so filling the trackers causes no callbacks into
  // this object.
  scopes_.setGlobalListener(*this);
  scopes_.setListener(services.owner);
  busTypes_.setGlobalListener(*this);
  busTypes_.setListener(services.owner);
  busNames_.setListener(services.owner);
  links_.setListener(services.owner);
}

// Reverse order of the constructor, with the global listeners, which point to this object, taken
// off after the owner's in each tracker.
ChannelScopeBussesBaySelection::~ChannelScopeBussesBaySelection() {
  links_.clearListener();
  busNames_.clearListener();
  busTypes_.clearListener();
  busTypes_.clearGlobalListener();
  scopes_.clearListener();
  scopes_.clearGlobalListener();
}

// This bay has buses only, so the shared channel attributes keep what the bay shown before left in
// them.
void ChannelScopeBussesBaySelection::showBay() {
  status("SelectedBay").setValue(number_);
  status("SelectedBayType").setValue(std::wstring(L"BussesBay"));
  status("CurrentBaySelectedBusses").setValue(bayStatus("BusSelections").getValueAsLongArray());
  publishBusNames();
  publishBusTypes();
  publishLinkedBusses();
}

void ChannelScopeBussesBaySelection::publishBusSelections() {
  status("CurrentBaySelectedBusses").setValue(scopes_.busValues());
}
void ChannelScopeBussesBaySelection::publishLinkedBusses() { status("LinkedBusses").setValue(links_.busCodes()); }
void ChannelScopeBussesBaySelection::publishBusTypes() { status("CurrentBayBusTypes").setValue(busTypes_.values()); }
void ChannelScopeBussesBaySelection::publishBusNames() { status("BusNames").setValue(busNames_.texts()); }

// One list without sub-pages: position 1 is the first pair, and 0, negative or too large positions
// are ignored.
void ChannelScopeBussesBaySelection::toggleBusScope(std::int32_t position) {
  if (position >= 1 && static_cast<std::size_t>(position) <= busPairs_.size())
    toggle(busPairs_[static_cast<std::size_t>(position) - 1]);
}

// Like its counterparts it also writes the shared attributes, so it belongs to the bay on screen;
// the last two calls renew the numbered ones.
void ChannelScopeBussesBaySelection::publishAll() {
  publishBusSelections();
  publishLinkedBusses();
  publishBusTypes();
  publishBusNames();
  bayBusTypesChanged();
  bayBusScopesChanged();
}

// Called for changes at any time, so it touches only the attribute with this bay's number and
// never the shared one.
void ChannelScopeBussesBaySelection::bayBusScopesChanged() { bayStatus("BusSelections").setValue(scopes_.busValues()); }
void ChannelScopeBussesBaySelection::bayBusTypesChanged() { bayStatus("BusTypes").setValue(busTypes_.values()); }

}  // namespace channelscope
