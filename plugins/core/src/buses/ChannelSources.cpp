/*
 * Resolves the mixer settings that bus nodes follow to pointers into the mixer tree. Between
 * keep() and forget() the first answer for a channel goes into an entry keyed by the address of
 * its mixer::Functions, and later calls take it from there; at other times each call walks the
 * tree. The pointers are not owned, so forget() has to run before the tree changes. RouteNames
 * does not depend on that switch: its names stay for the object's life.
 */
#include "buses/ChannelSources.h"

#include "AttributeNames.h"

namespace core {
namespace {

zelk::Attribute& audioValueOf(mixer::Parameters& parameters, const char* name) {
  return parameters.find(name).getAttributes().find(names::kAudioValue);
}

}  // namespace

// The shortcuts are reset with the map: last_ points into found_, so leaving it set after clear()
// would let foundFor() return a destroyed entry. lastFunctionName_ may keep its text, because a
// null lastFunction_ already forces a new lookup.
void ChannelSources::forget() {
  keeping_ = false;
  found_.clear();
  lastFunctions_ = nullptr;
  last_ = nullptr;
  lastFunctionOf_ = nullptr;
  lastFunction_ = nullptr;
}

ChannelSources::Found& ChannelSources::foundFor(const mixer::Functions& functions) {
  if (&functions != lastFunctions_) {
    last_ = &found_[&functions];
    lastFunctions_ = &functions;
  }
  return *last_;
}

template <class T, class Look>
T& ChannelSources::kept(const mixer::Functions& functions, T* Found::*slot, Look look) {
  if (!keeping_) return look();
  // The lookup for panLR or panOn calls pan(), which comes back here for the same channel; this
  // reference survives that because both use one map entry and entries do not move.
  T*& found = foundFor(functions).*slot;
  // Nothing is kept when the lookup throws.
  if (found == nullptr) found = &look();
  return *found;
}

template <class T, class Look>
T* ChannelSources::keptMaybe(const mixer::Functions& functions, std::optional<T*> Found::*slot, Look look) {
  if (!keeping_) return look();
  // An empty optional means not looked up yet, one holding null means looked up and absent, so a
  // fader without "Mute" is searched once and not again for each node.
  std::optional<T*>& found = foundFor(functions).*slot;
  if (!found) found = look();
  return *found;
}

mixer::Parameters& ChannelSources::assign(mixer::Functions& functions) {
  return kept(functions, &Found::assign, [&]() -> mixer::Parameters& { return functions.find("Assign").parameters(); });
}

mixer::Parameters& ChannelSources::pan(mixer::Functions& functions) {
  return kept(functions, &Found::pan, [&]() -> mixer::Parameters& { return functions.find("Pan").parameters(); });
}

mixer::Parameters& ChannelSources::fader(mixer::Functions& functions) {
  return kept(functions, &Found::fader, [&]() -> mixer::Parameters& { return functions.find("Fader").parameters(); });
}

zelk::Attribute& ChannelSources::panLR(mixer::Functions& functions) {
  return kept(functions, &Found::panLR, [&]() -> zelk::Attribute& { return audioValueOf(pan(functions), "PanLR"); });
}

zelk::Attribute& ChannelSources::panOn(mixer::Functions& functions) {
  return kept(functions, &Found::panOn, [&]() -> zelk::Attribute& { return audioValueOf(pan(functions), "On/Off"); });
}

zelk::Attribute* ChannelSources::faderMute(mixer::Functions& functions) {
  return keptMaybe(functions, &Found::faderMute, [&]() -> zelk::Attribute* {
    mixer::Parameter* mute = fader(functions).lookup("Mute");
    return mute != nullptr ? &mute->getAttributes().find(names::kAudioValue) : nullptr;
  });
}

mixer::Function* ChannelSources::matrixContributions(mixer::Functions& functions) {
  return keptMaybe(functions, &Found::matrixContributions, [&] { return functions.lookup("Matrix Contributions"); });
}

zelk::Attribute& ChannelSources::width(mixer::Channel& channel) {
  return kept(channel.functions(), &Found::width,
              [&]() -> zelk::Attribute& { return channel.getAttributes().find("Width"); });
}

mixer::Function* ChannelSources::function(mixer::Functions& functions, const std::string& name) {
  if (!keeping_) return functions.lookup(name);
  if (lastFunction_ == nullptr || lastFunctionOf_ != &functions || lastFunctionName_ != name) {
    mixer::Function* found = functions.lookup(name);
    // A missing function is not kept: its lookup is the caller's fault path.
    if (found == nullptr) return nullptr;
    lastFunctionOf_ = &functions;
    lastFunctionName_ = name;
    lastFunction_ = found;
  }
  return lastFunction_;
}

const HeldName& RouteNames::held(const std::string& busName, RouteName name) {
  if (last_ == nullptr || last_->first != busName) {
    const auto [entry, made] = names_.try_emplace(busName);
    // The enum value is the index into the suffixes, so they have to stay in the order of
    // RouteName: Pan is 2 and gives "<bus> Pan".
    if (made) {
      static constexpr std::array<const char*, 5> kSuffixes{" On/Off", " Send Level", " Pan", " Point Position",
                                                            " Position"};
      for (std::size_t i = 0; i < kSuffixes.size(); ++i)
        entry->second[i] = std::make_unique<const HeldName>(busName + kSuffixes[i]);
    }
    last_ = &*entry;
  }
  return *last_->second[static_cast<std::size_t>(name)];
}

}  // namespace core
