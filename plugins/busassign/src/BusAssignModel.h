#pragma once

// The bus-assign model: reads the two configuration files, has the tree
// factory create every channel's assign parameters and every bus's solo trim,
// holds one channel object per Input, VCA and Bus channel, and tells them when
// a bus's format changes. The plug-in makes one at its start and deletes it
// at its stop.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AssignableChannels.h"
#include "mixer/Mixer.h"
#include "treefactory/TreeFactory.h"
#include "xml/Node.h"
#include "zelk/Plugins.h"

namespace busassign {

// An assign parameter of a bus kind: the suffix after the bus's name and the
// mixer parameter type.
struct AssignParameter {
  std::string suffix;
  std::wstring type;
};

// Kind name -> its assign parameters, in order; the first definition of a
// kind wins.
using AssignableBusTable = std::map<std::wstring, std::vector<AssignParameter>>;
AssignableBusTable readAssignableBusses(const xml::Node& root);

class BusAssignModel {
 public:
  BusAssignModel() = default;
  // Deletes the channel objects in order. What the model created in the mixer
  // stays.
  ~BusAssignModel();
  BusAssignModel(const BusAssignModel&) = delete;
  BusAssignModel& operator=(const BusAssignModel&) = delete;

  // Reads "system\busassign" below the host's "MainDirectory" and builds
  // everything. False, building nothing, when "Xml", "Mixer", "TreeFactory"
  // or "Status" is not loaded. A file that cannot be read, or a mixer without
  // the channel "Monitor" and its "Monitor Control", throws.
  bool initialise(zelk::Plugins& host);

  // The build itself, from the mixer and the two files' root nodes.
  void build(mixer::Mixer& mixer, treefactory::TreeFactory& factory, const AssignableBusTable& busses,
             const xml::Node& console);

  // Stores the bus's type in the solo-type array and tells every other
  // channel object.
  void busFormatChanged(mixer::Channel& bus, std::int32_t type, std::int32_t width, std::int32_t follow);

  const std::vector<std::unique_ptr<AssignableChannel>>& channels() const { return channels_; }

 private:
  struct TypedChannel;
  struct AssignKinds;
  static std::vector<TypedChannel> typedChannels(mixer::Mixer& mixer);
  // Has the tree factory make the channel's assign parameters for the busses
  // of each kind its node names; kinds is read from the node at the first
  // call for it.
  void createAssignParameters(mixer::Channel& channel, const AssignableBusTable& busses, const xml::Node& channelNode,
                              const std::vector<TypedChannel>& typed, AssignKinds& kinds);

  std::vector<std::unique_ptr<AssignableChannel>> channels_;
  std::map<const mixer::Channel*, std::size_t> busIndex_;
  std::vector<mixer::Channel*> busOrder_;
  zelk::Attribute* soloTypes_ = nullptr;
  treefactory::TreeFactory* factory_ = nullptr;
};

}  // namespace busassign
