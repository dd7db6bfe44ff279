/*
 * Keeps the scope attributes of the status and isolation trees in step with the scope flags of one
 * cue, the one cueScope_ points to. syncCueScope chooses that cue and copies all flags one way or
 * the other; afterwards a single change arrives through attributeChanged or channelScopeChanged,
 * is written to the cue's flag and handed to the cue list control for the selection. The cue is
 * not owned, so cueGoing has to be called before its scope attributes disappear. While inactive,
 * single changes are not passed on to the cue.
 */
#include "staticautomation/SnapshotScopeControl.h"

#include <utility>

#include "cuelist/CueList.h"
#include "isolation/Isolation.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "staticautomation/StaticAutomation.h"
#include "status/Status.h"
#include "zelk/HandlerGuard.h"

namespace staticautomation {

namespace {

constexpr wchar_t kScopeModule[] = L"StaticAutomation";
constexpr char kChannelFlag[] = "Channel ";

bool watchedGroup(const std::string& name) {
  return name.find("SnapScope") == std::string::npos && name.find("ParameterState") == std::string::npos;
}

// Raises a flag for the length of a scope (the previous value comes back).
class Loading {
 public:
  // The earlier value is restored rather than false, so an inner scope that ends does not lower
  // the flag of an outer one.
  explicit Loading(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Loading() { flag_ = was_; }
  Loading(const Loading&) = delete;
  Loading& operator=(const Loading&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

// The trees' attributes are held by reference and pointer and are used again in the destructor, so
// they must outlive this object.
SnapshotScopeControl::SnapshotScopeControl(CueListControl& control, zelk::Attributes& statusScope,
                                           zelk::Attribute& scopeAll, zelk::Attribute& scopeNone,
                                           std::vector<Channel> channels)
    : control_(control),
      statusScope_(statusScope),
      scopeAll_(scopeAll),
      scopeNone_(scopeNone),
      channels_(std::move(channels)) {
  // channelFlags_ runs parallel to channels_: index i in both means the same channel, and a
  // channel "Kick" has the cue flag "Channel Kick".
  channelFlags_.reserve(channels_.size());
  for (const Channel& channel : channels_)
    channelFlags_.push_back(kChannelFlag + channel.name);
  scopeAll_.addEventSink(this);
  scopeNone_.addEventSink(this);
  for (std::size_t i = 0; i < statusScope_.getCount(); ++i) {
    zelk::Attribute& group = statusScope_.getAt(i);
    if (!watchedGroup(group.getName())) continue;
    group.addEventSink(this);
    groups_.push_back({group.getName(), &group});
    groupNames_.push_back(group.getName());
    groupByName_.emplace(group.getName(), &group);
  }
}

std::unique_ptr<SnapshotScopeControl> SnapshotScopeControl::onTrees(CueListControl& control, status::Status& status,
                                                                    isolation::Isolation& isolation) {
  status::Category& snapshot = status.categories().find("Snapshot");
  zelk::Attributes& globals = snapshot.parameters().find("Cue Global Controls").getAttributes();
  isolation::ScopeChannels& scopeChannels = isolation.trees().find("Snapshot").scopeChannels();
  std::vector<Channel> channels;
  channels.reserve(scopeChannels.getCount());
  for (std::size_t i = 0; i < scopeChannels.getCount(); ++i) {
    isolation::ScopeChannel& channel = scopeChannels.getAt(i);
    channels.push_back({channel.getName(), &channel.getAttributes().find("Scope")});
  }
  return std::make_unique<SnapshotScopeControl>(control, snapshot.parameters().find("Snapshot Scope").getAttributes(),
                                                globals.find("Scope All"), globals.find("Scope None"),
                                                std::move(channels));
}

SnapshotScopeControl::~SnapshotScopeControl() {
  // The attributes outlive this object, and a sink left registered would be called after its
  // destruction.
  for (const Group& group : groups_)
    group.status->removeEventSink(this);
  groups_.clear();
  groupNames_.clear();
  scopeAll_.removeEventSink(this);
  scopeNone_.removeEventSink(this);
}

// Finds a flag of the current cue by name, or gives null when there is no cue or the cue lacks it;
// callers then skip that flag. traced_ remembers the names already reported, so each missing one
// is written to the debug output once, not at every sync.
zelk::Attribute* SnapshotScopeControl::cueFlag(const std::string& name) {
  zelk::Attribute* flag = cueScope_ != nullptr ? cueScope_->lookup(name) : nullptr;
  if (flag == nullptr && cueScope_ != nullptr && traced_.insert(name).second)
    plat::debugOutput(L"STATICAUTOMATION: a cue's scope has no \"" + plat::fromUtf8(name) + L"\", left out\n");
  return flag;
}

void SnapshotScopeControl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(kScopeModule, L"a scope change was not handled", [&] {
    // Scope All and Scope None act on the groups whatever value they carry, and before the checks
    // below, so they work without a cue too.
    if (&attribute == &scopeAll_) {
      allGroups(0, 1);
      return;
    }
    if (&attribute == &scopeNone_) {
      allGroups(1, 0);
      return;
    }
    // During a load the values come from the cue itself; passing them on would write them back and
    // spread them over the selected cues.
    if (cueScope_ == nullptr || !active_ || loading_) return;
    if (groupByName_.find(attribute.getName()) == groupByName_.end()) return;
    zelk::Attribute* flag = cueFlag(attribute.getName());
    if (flag == nullptr) return;
    flag->setValue(attribute.getValueAsLong());
    control_.applyScopeAttributeToSelection(*flag);
  });
}

// Every group is written twice, so that each one's listeners hear the end
// value whatever it held.
void SnapshotScopeControl::allGroups(std::int32_t first, std::int32_t then) {
  for (const Group& group : groups_) {
    group.status->setValue(first);
    group.status->setValue(then);
  }
}

void SnapshotScopeControl::setActive(bool on) {
  // Set before the zeros below are written: attributeChanged then ignores them, and the cue keeps
  // its stored flags. cueScope_ is kept as well, so switching on again can reload the groups and
  // channels from it.
  active_ = on;
  if (!on) {
    for (const Channel& channel : channels_)
      channel.scope->setValue(std::int32_t{0});
    for (const Group& group : groups_)
      group.status->setValue(std::int32_t{0});
    return;
  }
  if (cueScope_ == nullptr) return;
  Loading loading(loading_);
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (zelk::Attribute* flag = cueFlag(channelFlags_[i])) channels_[i].scope->setValue(flag->getValueAsLong());
  }
  for (const Group& group : groups_) {
    if (zelk::Attribute* flag = cueFlag(group.name)) group.status->setValue(flag->getValueAsLong());
  }
}

// With store true the current scope is written into the cue; with false the cue's flags are loaded
// into the groups and channels. While inactive it returns early and the cue held before stays
// current.
void SnapshotScopeControl::syncCueScope(cuelist::Cue& cue, bool store) {
  if (!active_) return;
  cueScope_ = &cue.events().find("SnapshotScope").getAttributes();
  Loading loading(loading_);
  for (std::size_t i = 0; i < cueScope_->getCount(); ++i) {
    zelk::Attribute& flag = cueScope_->getAt(i);
    const std::string& name = flag.getName();
    // Channel flags are left to the second loop, which finds them through channelFlags_.
    if (name.find("Channel") != std::string::npos) continue;
    const auto group = groupByName_.find(name);
    if (group == groupByName_.end()) continue;
    if (store) {
      flag.setValue(group->second->getValueAsLong());
    } else {
      group->second->setValue(flag.getValueAsLong());
    }
  }
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    zelk::Attribute* flag = cueFlag(channelFlags_[i]);
    if (flag == nullptr) continue;
    if (store) {
      flag->setValue(channels_[i].scope->getValueAsLong());
    } else {
      channels_[i].scope->setValue(flag->getValueAsLong());
    }
  }
}

void SnapshotScopeControl::cueGoing(cuelist::Cue& cue) {
  cuelist::Event* scope = cue.events().lookup("SnapshotScope");
  // Another cue's removal leaves the current one alone. A cue without the scope event cannot be
  // compared, so the pointer is dropped to be sure it does not dangle.
  if (scope == nullptr || cueScope_ == &scope->getAttributes()) cueScope_ = nullptr;
}

void SnapshotScopeControl::channelScopeChanged(const std::string& channelName) {
  if (cueScope_ == nullptr || !active_) return;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    // The search goes on after a match, so channels sharing a name are each handled.
    if (channels_[i].name != channelName) continue;
    zelk::Attribute* flag = cueFlag(channelFlags_[i]);
    if (flag == nullptr) continue;
    flag->setValue(channels_[i].scope->getValueAsLong());
    control_.applyScopeAttributeToSelection(*flag);
  }
}

// Switches the three VCA flags on only if all exist and all are 0. With 0, 1, 0 the cue stays as
// it is. The cue becomes the current one in either case, even while inactive.
void SnapshotScopeControl::enableVcaScopeIfNone(cuelist::Cue& cue) {
  cueScope_ = &cue.events().find("SnapshotScope").getAttributes();
  zelk::Attribute* flags[] = {cueFlag("VCA VCA LABEL"), cueFlag("VCA VCA FADER"), cueFlag("VCA VCA ASSIGN")};
  for (zelk::Attribute* flag : flags) {
    if (flag == nullptr || flag->getValueAsLong() != 0) return;
  }
  // No null check is needed here, since the loop above returns on a missing flag.
  for (zelk::Attribute* flag : flags)
    flag->setValue(std::int32_t{1});
}

void SnapshotScopeControl::resetScope() {
  // The handler ignores the value, so the change to 1 already raises the groups; the 0 leaves
  // Scope All released, ready to change again next time.
  scopeAll_.setValue(std::int32_t{1});
  scopeAll_.setValue(std::int32_t{0});
  // Scope All reaches only the groups, so the channels are raised one by one.
  for (const Channel& channel : channels_)
    channel.scope->setValue(std::int32_t{1});
}

}  // namespace staticautomation
