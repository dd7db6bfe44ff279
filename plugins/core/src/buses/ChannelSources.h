#pragma once

// What the bus nodes find in a mixer channel again and again: every mix bus
// of a core follows the same pan, fader and width of each input channel, and
// the two legs of a route into a stereo-matrix bus look up the same bus
// channel's contributions; the mapped parameters of a core function name
// one mixer function in a row. While initialise lays the words out the mixer
// tree does not change, so each of these is looked up once per channel (a
// function once per run of parameters) and kept until the layout ends; at
// other times (a node following another channel later) every call looks it
// up afresh. A lookup that fails throws as the plain lookup does (or gives
// null where the call says so) and keeps nothing. Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "HeldName.h"
#include "mixer/Mixer.h"

namespace core {

class ChannelSources {
 public:
  // From now on lookups are kept, until forget().
  void keep() { keeping_ = true; }
  // Drops what was kept; from now on every call looks up afresh.
  void forget();

  // The parameters of the function "Assign", "Pan" or "Fader" among the
  // channel's functions; the item tree's not-found exception without it.
  mixer::Parameters& assign(mixer::Functions& functions);
  mixer::Parameters& pan(mixer::Functions& functions);
  mixer::Parameters& fader(mixer::Functions& functions);
  // The "AudioValue" of the pan's "PanLR" and "On/Off"; the item tree's
  // not-found exception when either is missing.
  zelk::Attribute& panLR(mixer::Functions& functions);
  zelk::Attribute& panOn(mixer::Functions& functions);
  // The "AudioValue" of the fader's "Mute"; null when the fader has no
  // "Mute" (no "Fader" at all is the not-found exception).
  zelk::Attribute* faderMute(mixer::Functions& functions);
  // The function "Matrix Contributions"; null when there is none.
  mixer::Function* matrixContributions(mixer::Functions& functions);
  // The channel's attribute "Width"; the not-found exception without it.
  zelk::Attribute& width(mixer::Channel& channel);
  // The function of that name among the functions; null when there is none.
  // While a layout runs the last one found is kept: the parameters of a
  // core function mostly name one mixer function in a row.
  mixer::Function* function(mixer::Functions& functions, const std::string& name);

 private:
  struct Found {
    mixer::Parameters* assign = nullptr;
    mixer::Parameters* pan = nullptr;
    mixer::Parameters* fader = nullptr;
    zelk::Attribute* panLR = nullptr;
    zelk::Attribute* panOn = nullptr;
    zelk::Attribute* width = nullptr;
    // Looked up once whether or not there is one.
    std::optional<zelk::Attribute*> faderMute;
    std::optional<mixer::Function*> matrixContributions;
  };
  // What `look` finds, kept in the channel's `slot` while a layout runs.
  template <class T, class Look>
  T& kept(const mixer::Functions& functions, T* Found::*slot, Look look);
  template <class T, class Look>
  T* keptMaybe(const mixer::Functions& functions, std::optional<T*> Found::*slot, Look look);
  // The channel's entry, made on its first use.
  Found& foundFor(const mixer::Functions& functions);

  bool keeping_ = false;
  std::unordered_map<const mixer::Functions*, Found> found_;
  // The entry used last: a node asks for several sources of one channel in
  // a row. The map's entries stay where they are as it grows.
  const mixer::Functions* lastFunctions_ = nullptr;
  Found* last_ = nullptr;
  // The function found last, by the functions and the name it was found by.
  mixer::Functions* lastFunctionOf_ = nullptr;
  std::string lastFunctionName_;
  mixer::Function* lastFunction_ = nullptr;
};

// The route parameters a node finds in its channel's "Assign" function by
// the bus's name.
enum class RouteName { OnOff, SendLevel, Pan, PointPosition, Position };

// "<bus> On/Off" and the other route names: every node of a bus asks for the
// same few, so they are made once per bus name and kept as long as the core
// (a console has some hundred bus names). Main thread only.
class RouteNames {
 public:
  // "<busName> On/Off", "<busName> Send Level", "<busName> Pan",
  // "<busName> Point Position" or "<busName> Position"; the text lasts as long
  // as this object.
  const std::string& of(const std::string& busName, RouteName name) { return held(busName, name).str(); }
  // The same name held, for the look-ups of every channel's assign.
  const HeldName& held(const std::string& busName, RouteName name);

 private:
  using Names = std::array<std::unique_ptr<const HeldName>, 5>;
  std::unordered_map<std::string, Names> names_;
  // The bus asked for last: the nodes of one bus ask in a row.
  const std::pair<const std::string, Names>* last_ = nullptr;
};

// "<channel> Input Selector", "<channel> L Level" and "<channel> R Level":
// every stereo-matrix mix bus of a core makes these three nodes for each of
// its input channels, so they are named once per channel name and kept as
// long as the core, and each node shares its name. Main thread only.
class MixInputNames {
 public:
  struct Names {
    explicit Names(const std::string& channel)
        : selector(channel + " Input Selector"), left(channel + " L Level"), right(channel + " R Level") {}
    Names(const Names&) = delete;
    Names& operator=(const Names&) = delete;

    zelk::detail::SharedName selector;
    zelk::detail::SharedName left;
    zelk::detail::SharedName right;
  };

  // The names of that channel's nodes; they last as long as this object.
  const Names& of(const std::string& channelName) { return names_.try_emplace(channelName, channelName).first->second; }

 private:
  // The map's entries stay where they are as it grows.
  std::unordered_map<std::string, Names> names_;
};

}  // namespace core
