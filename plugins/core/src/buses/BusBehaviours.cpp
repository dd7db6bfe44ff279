/*
 * Supplies the wiring recipes for the bus kinds. A bus calls wire(), which reads node counts from
 * the bus's attributes and calls back into the bus to append node lists in a fixed order. It calls
 * inputFieldSize() to learn how many words to reserve, computed from the same attributes. The two
 * methods of a behaviour must change together, or the reserved words stop fitting the nodes. The
 * stereo matrix kinds take from/to ranges where the mono kinds take plain counts, and some of
 * their lists are optional.
 */
#include "buses/BusBehaviours.h"

#include "Mappings.h"

namespace core {
namespace {

// For required counts: find raises the not-found exception if the attribute is absent. Optional
// ones are tested with has() first.
std::int32_t count(zelk::Attributes& bus, const char* name) { return bus.find(name).getValueAsLong(); }

// Size of an inclusive range, hence the + 1: From 33 and To 48 give 16, and To one below From
// gives 0. Both attributes are required.
std::int32_t range(zelk::Attributes& bus, const std::string& name) {
  return count(bus, (name + " To").c_str()) - count(bus, (name + " From").c_str()) + 1;
}

bool has(zelk::Attributes& bus, const char* name) { return bus.lookup(name) != nullptr; }

// An "InputFieldSize" already on the bus stays as it is, yet the computed size is what the caller
// gets and reserves. A second call therefore adds nothing.
std::int32_t record(zelk::Attributes& bus, std::int32_t size) {
  if (!has(bus, "InputFieldSize")) bus.add("InputFieldSize", size);
  return size;
}

// All four counts are read before the first append, so a missing one leaves the bus without any
// nodes from this call. Oscillators come before talkbacks here; the stereo matrix kinds put
// talkbacks first, so the two orders can't be merged.
class MasterBusBehaviour final : public BusBehaviour {
 public:
  void wire(BusWiring& bus, CoreToMixerMapping& mixer) const override {
    zelk::Attributes& a = bus.wiringAttributes();
    const std::int32_t inputs = count(a, "Input Channel Nodes");
    const std::int32_t feeds = count(a, "Bus Feed Nodes");
    const std::int32_t oscillators = count(a, "Oscillator Nodes");
    const std::int32_t talkbacks = count(a, "Talkback Nodes");
    bus.addMasterInputs(mixer.inputChannels(), 1, inputs);
    bus.addBusFeeds(mixer.busChannels(), 1, feeds);
    bus.addMasterSystemInputs(oscillators, oscillatorInput(mixer));
    bus.addMasterSystemInputs(talkbacks, talkbackInput(mixer));
  }
  std::int32_t inputFieldSize(zelk::Attributes& a) const override {
    return record(a, 2 * (count(a, "Input Channel Nodes") + count(a, "Bus Feed Nodes") +
                          count(a, "Oscillator Nodes") + count(a, "Talkback Nodes")));
  }
};

class MixBusBehaviour final : public BusBehaviour {
 public:
  void wire(BusWiring& bus, CoreToMixerMapping& mixer) const override {
    zelk::Attributes& a = bus.wiringAttributes();
    const std::int32_t inputs = count(a, "Input Channel Nodes");
    const std::int32_t feeds = count(a, "Bus Feed Nodes");
    const std::int32_t oscillators = count(a, "Oscillator Nodes");
    const std::int32_t talkbacks = count(a, "Talkback Nodes");
    bus.addMixInputs(mixer.inputChannels(), 1, inputs);
    // Feeds are plain numbered nodes made from a count alone, whereas the master behaviour ties
    // each feed to a bus channel.
    bus.addFeedNodes(feeds);
    bus.addMasterSystemInputs(oscillators, oscillatorInput(mixer));
    bus.addMasterSystemInputs(talkbacks, talkbackInput(mixer));
  }
  std::int32_t inputFieldSize(zelk::Attributes& a) const override {
    // Shares the master formula, so both kinds need the same four attributes. 48 inputs, 24 feeds,
    // 1 oscillator and 1 talkback give 2 * 74 = 148 words.
    return masterBusBehaviour().inputFieldSize(a);
  }
};

// Reads no attributes, so a bus of this kind needs none of the node counts.
class MatrixBusBehaviour final : public BusBehaviour {
 public:
  void wire(BusWiring&, CoreToMixerMapping&) const override {}
  std::int32_t inputFieldSize(zelk::Attributes&) const override { return 0; }
};

class SoloBusBehaviour final : public BusBehaviour {
 public:
  void wire(BusWiring& bus, CoreToMixerMapping& mixer) const override {
    zelk::Attributes& a = bus.wiringAttributes();
    const std::int32_t inputs = count(a, "Input Channel Nodes");
    const std::int32_t masters = count(a, "Master Channel Nodes");
    bus.addSoloInputs(mixer.inputChannels(), 1, inputs);
    bus.addSideChainInputs(mixer.inputChannels(), 1, inputs, "Gate/Deesser");
    bus.addMasterSolos(mixer.masterAndBusChannels(), masters);
  }
  std::int32_t inputFieldSize(zelk::Attributes& a) const override {
    // Inputs count twice, once for the solo list and once for the side-chain list: 48 inputs and
    // 27 masters give 96 + 27 = 123 words.
    return record(a, 2 * count(a, "Input Channel Nodes") + count(a, "Master Channel Nodes"));
  }
};

class StereoMatrixMixBusBehaviour final : public BusBehaviour {
 public:
  void wire(BusWiring& bus, CoreToMixerMapping& mixer) const override {
    zelk::Attributes& a = bus.wiringAttributes();
    const std::int32_t from = count(a, "Input Channel Nodes From");
    const std::int32_t to = count(a, "Input Channel Nodes To");
    const std::int32_t talkbacks = count(a, "Talkback Nodes");
    const std::int32_t oscillators = count(a, "Oscillator Nodes");
    // From and to go through unchanged, so a bus can take a slice of the inputs, such as 33 to 48,
    // while the size counts just the 16 channels of that slice.
    bus.addMixInputs(mixer.inputChannels(), from, to);
    bus.addMixSystemInputs(talkbacks, talkbackInput(mixer));
    bus.addMixSystemInputs(oscillators, oscillatorInput(mixer));
  }
  std::int32_t inputFieldSize(zelk::Attributes& a) const override {
    return record(a, 2 * (range(a, "Input Channel Nodes") + count(a, "Talkback Nodes") + count(a, "Oscillator Nodes")));
  }
};

class StereoMatrixMasterBusBehaviour final : public BusBehaviour {
 public:
  void wire(BusWiring& bus, CoreToMixerMapping& mixer) const override {
    zelk::Attributes& a = bus.wiringAttributes();
    const std::int32_t from = count(a, "Input Channel Nodes From");
    const std::int32_t to = count(a, "Input Channel Nodes To");
    const std::int32_t feedsFrom = count(a, "Bus Feed Nodes From");
    const std::int32_t feedsTo = count(a, "Bus Feed Nodes To");
    const std::int32_t talkbacks = count(a, "Talkback Nodes");
    const std::int32_t oscillators = count(a, "Oscillator Nodes");
    bus.addMasterInputs(mixer.inputChannels(), from, to);
    bus.addMasterSystemInputs(talkbacks, talkbackInput(mixer));
    bus.addMasterSystemInputs(oscillators, oscillatorInput(mixer));
    bus.addBusFeeds(mixer.busChannels(), feedsFrom, feedsTo);
    // The second feed range is optional and "From 2" alone decides it. Once that is present, "To
    // 2" is required, and its absence throws after the earlier lists were appended.
    if (has(a, "Bus Feed Nodes From 2")) {
      bus.addBusFeeds(mixer.busChannels(), count(a, "Bus Feed Nodes From 2"), count(a, "Bus Feed Nodes To 2"));
    }
  }
  std::int32_t inputFieldSize(zelk::Attributes& a) const override {
    // Inputs 1 to 48, feeds 1 to 24, one talkback and one oscillator give 2 * 74 = 148 words; a
    // second feed range of 8 buses adds 16, making 164.
    std::int32_t size = 2 * (range(a, "Input Channel Nodes") + range(a, "Bus Feed Nodes") +
                             count(a, "Talkback Nodes") + count(a, "Oscillator Nodes"));
    if (has(a, "Bus Feed Nodes From 2")) size += 2 * secondFeeds(a);
    return record(a, size);
  }
  // range() can't serve here, because the " 2" follows "From" and "To" in these names. Call it
  // only after testing for "Bus Feed Nodes From 2". The solo behaviour uses it too.
  static std::int32_t secondFeeds(zelk::Attributes& a) {
    return count(a, "Bus Feed Nodes To 2") - count(a, "Bus Feed Nodes From 2") + 1;
  }
};

// Three optional lists may follow the required ones: a second bus range, bus gate side chains and
// dynamic EQ side chains. Each test in wire() has its twin in inputFieldSize(), so a new optional
// list needs both.
class StereoMatrixSoloBusBehaviour final : public BusBehaviour {
 public:
  void wire(BusWiring& bus, CoreToMixerMapping& mixer) const override {
    zelk::Attributes& a = bus.wiringAttributes();
    const std::int32_t from = count(a, "Input Channel Nodes From");
    const std::int32_t to = count(a, "Input Channel Nodes To");
    const std::int32_t masters = count(a, "Master Channel Nodes");
    const std::int32_t feedsFrom = count(a, "Bus Feed Nodes From");
    const std::int32_t feedsTo = count(a, "Bus Feed Nodes To");
    bus.addSoloInputs(mixer.inputChannels(), from, to);
    bus.addSideChainInputs(mixer.inputChannels(), from, to, "Gate/Deesser");
    bus.addMasterSolos(mixer.masterAndBusChannels(), masters);
    bus.addBusSolos(mixer.busChannels(), feedsFrom, feedsTo);
    if (has(a, "Bus Feed Nodes From 2")) {
      bus.addBusSolos(mixer.busChannels(), count(a, "Bus Feed Nodes From 2"), count(a, "Bus Feed Nodes To 2"));
    }
    if (has(a, "Bus Gate SideChain Nodes From")) {
      bus.addSideChainInputs(mixer.busChannels(), count(a, "Bus Gate SideChain Nodes From"),
                             count(a, "Bus Gate SideChain Nodes To"), "Gate");
    }
    if (has(a, "DynamicEQ SideChain Nodes")) bus.addDynamicEqSideChains(count(a, "DynamicEQ SideChain Nodes"));
  }
  std::int32_t inputFieldSize(zelk::Attributes& a) const override {
    // The first bus-feed range counts once, the second twice.
    std::int32_t size = 2 * range(a, "Input Channel Nodes") + range(a, "Bus Feed Nodes") + count(a, "Master Channel Nodes");
    // Inputs 1 to 48, buses 1 to 24 and 3 masters start at 96 + 24 + 3 = 123. A second range of 8
    // buses adds 16, 8 gate side chains add 16 and 2 dynamic EQ side chains add 8, giving 163.
    if (has(a, "Bus Feed Nodes From 2")) size += 2 * StereoMatrixMasterBusBehaviour::secondFeeds(a);
    if (has(a, "Bus Gate SideChain Nodes From")) size += 2 * range(a, "Bus Gate SideChain Nodes");
    if (has(a, "DynamicEQ SideChain Nodes")) size += 4 * count(a, "DynamicEQ SideChain Nodes");
    return record(a, size);
  }
};

class StereoMatrixMatrixBusKe1Behaviour final : public BusBehaviour {
 public:
  void wire(BusWiring& bus, CoreToMixerMapping& mixer) const override {
    zelk::Attributes& a = bus.wiringAttributes();
    const std::int32_t sources = count(a, "Matrix Source Nodes");
    const std::int32_t talkbacks = count(a, "Talkback Nodes");
    const std::int32_t oscillators = count(a, "Oscillator Nodes");
    // Sources are given as a bare count with no channel list, so the bus itself decides what each
    // source node follows.
    bus.addMatrixSources(sources);
    bus.addMatrixSystemInputs(talkbacks, talkbackInput(mixer));
    bus.addMatrixSystemInputs(oscillators, oscillatorInput(mixer));
  }
  std::int32_t inputFieldSize(zelk::Attributes& a) const override {
    return record(a, 2 * (count(a, "Matrix Source Nodes") + count(a, "Talkback Nodes") + count(a, "Oscillator Nodes")));
  }
};

}  // namespace

// Each accessor builds its instance on the first call and returns the same object from then on, so
// a bus may keep the address for the rest of its life.
const BusBehaviour& mixBusBehaviour() {
  static const MixBusBehaviour instance;
  return instance;
}
const BusBehaviour& matrixBusBehaviour() {
  static const MatrixBusBehaviour instance;
  return instance;
}
const BusBehaviour& soloBusBehaviour() {
  static const SoloBusBehaviour instance;
  return instance;
}
const BusBehaviour& masterBusBehaviour() {
  static const MasterBusBehaviour instance;
  return instance;
}
const BusBehaviour& stereoMatrixMixBusBehaviour() {
  static const StereoMatrixMixBusBehaviour instance;
  return instance;
}
const BusBehaviour& stereoMatrixMasterBusBehaviour() {
  static const StereoMatrixMasterBusBehaviour instance;
  return instance;
}
const BusBehaviour& stereoMatrixSoloBusBehaviour() {
  static const StereoMatrixSoloBusBehaviour instance;
  return instance;
}
const BusBehaviour& stereoMatrixMatrixBusKe1Behaviour() {
  static const StereoMatrixMatrixBusKe1Behaviour instance;
  return instance;
}

// The result points at the mixer's module without owning it, so it must not outlive the mixer.
// Oscillator and talkback share the "Talkback/Osc" function and differ in the switch parameter.
SystemInput oscillatorInput(CoreToMixerMapping& mixer) {
  return SystemInput{&mixer.systemModule("Generator"), "Generator L", "Oscillator", "Talkback/Osc", "Osc On/Off"};
}

SystemInput talkbackInput(CoreToMixerMapping& mixer) {
  return SystemInput{&mixer.systemModule("Talkback"), "Talkback Out", "Talkback", "Talkback/Osc", "Talkback On/Off"};
}

}  // namespace core
