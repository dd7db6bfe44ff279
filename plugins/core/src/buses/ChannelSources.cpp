#include "buses/ChannelSources.h"

#include "AttributeNames.h"

namespace core {
namespace {

zelk::Attribute& audioValueOf(mixer::Parameters& parameters, const char* name) {
  return parameters.find(name).getAttributes().find(names::kAudioValue);
}

// The kept value of `slot`, or `look()` kept there (nothing is kept when
// it throws).
template <class T, class Look>
T& keptOr(T*& slot, Look look) {
  if (slot == nullptr) slot = &look();
  return *slot;
}

}  // namespace

void ChannelSources::forget() {
  keeping_ = false;
  found_.clear();
}

ChannelSources::Found* ChannelSources::entry(const mixer::Functions& functions) {
  return keeping_ ? &found_[&functions] : nullptr;
}

mixer::Parameters& ChannelSources::assign(mixer::Functions& functions) {
  const auto look = [&]() -> mixer::Parameters& { return functions.find("Assign").parameters(); };
  Found* found = entry(functions);
  return found != nullptr ? keptOr(found->assign, look) : look();
}

mixer::Parameters& ChannelSources::pan(mixer::Functions& functions) {
  const auto look = [&]() -> mixer::Parameters& { return functions.find("Pan").parameters(); };
  Found* found = entry(functions);
  return found != nullptr ? keptOr(found->pan, look) : look();
}

mixer::Parameters& ChannelSources::fader(mixer::Functions& functions) {
  const auto look = [&]() -> mixer::Parameters& { return functions.find("Fader").parameters(); };
  Found* found = entry(functions);
  return found != nullptr ? keptOr(found->fader, look) : look();
}

zelk::Attribute& ChannelSources::panLR(mixer::Functions& functions) {
  const auto look = [&]() -> zelk::Attribute& { return audioValueOf(pan(functions), "PanLR"); };
  Found* found = entry(functions);
  return found != nullptr ? keptOr(found->panLR, look) : look();
}

zelk::Attribute& ChannelSources::panOn(mixer::Functions& functions) {
  const auto look = [&]() -> zelk::Attribute& { return audioValueOf(pan(functions), "On/Off"); };
  Found* found = entry(functions);
  return found != nullptr ? keptOr(found->panOn, look) : look();
}

zelk::Attribute* ChannelSources::faderMute(mixer::Functions& functions) {
  const auto look = [&]() -> zelk::Attribute* {
    mixer::Parameter* mute = fader(functions).lookup("Mute");
    return mute != nullptr ? &mute->getAttributes().find(names::kAudioValue) : nullptr;
  };
  Found* found = entry(functions);
  if (found == nullptr) return look();
  if (!found->faderMuteLooked) {
    found->faderMute = look();
    found->faderMuteLooked = true;
  }
  return found->faderMute;
}

mixer::Function* ChannelSources::matrixContributions(mixer::Functions& functions) {
  const auto look = [&] { return functions.lookup("Matrix Contributions"); };
  Found* found = entry(functions);
  if (found == nullptr) return look();
  if (!found->matrixContributionsLooked) {
    found->matrixContributions = look();
    found->matrixContributionsLooked = true;
  }
  return found->matrixContributions;
}

zelk::Attribute& ChannelSources::width(mixer::Channel& channel) {
  const auto look = [&]() -> zelk::Attribute& { return channel.getAttributes().find("Width"); };
  Found* found = entry(channel.functions());
  return found != nullptr ? keptOr(found->width, look) : look();
}

}  // namespace core
