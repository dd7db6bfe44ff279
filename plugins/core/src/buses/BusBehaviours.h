#pragma once

// Bus behaviours: which node lists a bus of a kind holds, in which order
// (the order of its DSP words), and how large its input field is. A
// behaviour reads the bus's node-count attributes and calls the bus's
// wiring operations with the mixer's channel lists; it holds no state, so
// every bus of a kind shares one instance. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace core {

class CoreToMixerMapping;

using ChannelList = std::vector<mixer::Channel*>;

// A system source that feeds a bus through a switch of the bus's own mixer
// channel: the oscillator or the talkback.
struct SystemInput {
  mixer::SystemModule* module = nullptr;
  std::string moduleParameter;
  std::string prefix;
  std::string function;
  std::string switchParameter;
};

// What a behaviour calls on a bus. From and to are 1-based, inclusive list
// positions; a range the list does not fill is padded with dummies.
class BusWiring {
 public:
  virtual ~BusWiring() = default;
  virtual zelk::Attributes& wiringAttributes() = 0;
  virtual void addFeedNodes(std::int32_t count) = 0;
  virtual void addMasterInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) = 0;
  virtual void addMixInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) = 0;
  virtual void addSoloInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) = 0;
  virtual void addSideChainInputs(const ChannelList& channels, std::int32_t from, std::int32_t to,
                                  const std::string& sourceParameter) = 0;
  virtual void addDynamicEqSideChains(std::int32_t count) = 0;
  virtual void addMasterSolos(const ChannelList& masters, std::int32_t count) = 0;
  virtual void addBusFeeds(const ChannelList& buses, std::int32_t from, std::int32_t to) = 0;
  virtual void addMasterSystemInputs(std::int32_t count, const SystemInput& input) = 0;
  virtual void addMatrixSystemInputs(std::int32_t count, const SystemInput& input) = 0;
  virtual void addMixSystemInputs(std::int32_t count, const SystemInput& input) = 0;
  virtual void addBusSolos(const ChannelList& buses, std::int32_t from, std::int32_t to) = 0;
  virtual void addMatrixSources(std::int32_t count) = 0;
};

class BusBehaviour {
 public:
  // Appends the bus's node lists. A required count the bus lacks raises the
  // item tree's not-found exception; the nodes appended before stay.
  virtual void wire(BusWiring& bus, CoreToMixerMapping& mixer) const = 0;
  // The words of the bus's input field; records them in the bus's
  // "InputFieldSize" unless it has one (the matrix kind records nothing).
  virtual std::int32_t inputFieldSize(zelk::Attributes& bus) const = 0;

 protected:
  ~BusBehaviour() = default;
};

const BusBehaviour& mixBusBehaviour();
const BusBehaviour& matrixBusBehaviour();
const BusBehaviour& soloBusBehaviour();
const BusBehaviour& masterBusBehaviour();
const BusBehaviour& stereoMatrixMixBusBehaviour();
const BusBehaviour& stereoMatrixMasterBusBehaviour();
const BusBehaviour& stereoMatrixSoloBusBehaviour();
const BusBehaviour& stereoMatrixMatrixBusKe1Behaviour();

// The two system inputs as the behaviours pass them; the mixer's "Generator"
// and "Talkback" modules (the item tree's not-found exception without them).
SystemInput oscillatorInput(CoreToMixerMapping& mixer);
SystemInput talkbackInput(CoreToMixerMapping& mixer);

}  // namespace core
