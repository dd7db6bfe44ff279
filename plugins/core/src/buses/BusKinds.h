#pragma once

// The bus kinds of a processor, chosen by the bus name: mono buses (mix,
// master legs, matrix, solo), wired by their behaviour into assign, feed and
// system-input nodes, and the collect buses that gather a bus mixed on
// several DSPs and publish their patch-source numbers into the mixer. The
// stereo-matrix kinds build on the mono bus (buses/StereoMatrixBuses.h).
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BusImpl.h"
#include "buses/BusAssignNodes.h"
#include "buses/BusBehaviours.h"

namespace core {

// Whether a bus name holds `part`: the kinds and legs of a bus are told by
// parts of its name.
inline bool nameContains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

enum class BusKind : std::int32_t { StereoMatrixNoCollect, StereoMatrix, Collect, StereoMatrixMatrixKe1, Mono };

// By substring, the first that matches: "NoCollect Stereo Matrix", "Stereo
// Matrix", "Distributed Matrix Bus Collect", " Matrix" (with the blank);
// any other name is a mono bus.
BusKind busKindOf(const std::string& name);

// The leg of a mono bus by its exact name: "Mix L" -2, "Mix R" +2, "Mix C"
// 0, "<k> Bus" (k = 1..40) -1 for odd and +1 for even k, "Solo L" -2,
// "Solo R" +2, any other name -1.
std::int32_t busPosition(const std::string& name);

// The mixer name the mapping gives for a core name; empty when it gives
// none or names a channel the mixer lacks.
std::string mappedMixerName(const CoreToMixerMapping& mapping, const std::string& coreName);

// A new bus of the kind its name gives.
std::unique_ptr<BusImpl> createBus(const std::string& name, CoreContext& context);

class MonoBusImpl : public BusImpl, public BusWiring {
 public:
  MonoBusImpl(const std::string& name, CoreContext& context);
  ~MonoBusImpl() override;

  // Reserves the behaviour's input-field size (recorded in "InputFieldSize").
  std::int32_t allocateInputField(std::int32_t word) override;
  // Finds the mixer channel named like the bus, wires the nodes after the
  // configured parameters and packs them (through the mapping of the bus's
  // "Type" when the mixer has that channel).
  std::int32_t allocateParameterWords(std::int32_t word) override;

  // "Mix" (master legs "Mix L", "Mix R", "Mix C" by position, else mix),
  // "Matrix" and "Solo"; another "Type" leaves none.
  virtual void chooseBehaviour();
  const BusBehaviour* behaviour() const { return behaviour_; }
  std::int32_t position() const { return position_; }

  zelk::Attributes& wiringAttributes() override { return getAttributes(); }
  void addFeedNodes(std::int32_t count) override;
  void addMasterInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) override;
  void addMixInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) override;
  void addSoloInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) override;
  void addSideChainInputs(const ChannelList& channels, std::int32_t from, std::int32_t to,
                          const std::string& sourceParameter) override;
  void addDynamicEqSideChains(std::int32_t) override {}
  // Takes the first three entries as the master legs (sides -2, 0, +2) and
  // the next up to `count` as stereo sides; fewer than three entries are
  // refused (zelk::NotFoundException naming the bus).
  void addMasterSolos(const ChannelList& masters, std::int32_t count) override;
  void addBusFeeds(const ChannelList& buses, std::int32_t from, std::int32_t to) override;
  void addMasterSystemInputs(std::int32_t count, const SystemInput& input) override;
  void addMatrixSystemInputs(std::int32_t, const SystemInput&) override {}
  void addMixSystemInputs(std::int32_t, const SystemInput&) override {}
  void addBusSolos(const ChannelList&, std::int32_t, std::int32_t) override {}
  void addMatrixSources(std::int32_t) override {}

 protected:
  ParameterImpl& append(std::unique_ptr<ParameterImpl> node) { return parameterItems().append(std::move(node)); }
  // The behaviour, chosen first when there is none; a "Type" that gives
  // none is refused (zelk::NotFoundException naming the bus and the type).
  const BusBehaviour& requireBehaviour();
  void setBehaviour(const BusBehaviour* behaviour) { behaviour_ = behaviour; }
  mixer::Functions* mixerFunctions() const { return mixerFunctions_; }
  void setMixerFunctions(mixer::Functions* functions) { mixerFunctions_ = functions; }

 private:
  // Real nodes for the list entries from..min(size, to), sides -1, +1, ...,
  // each in a pair when `pairs` is set; then dummies up to the range's size.
  template <class MakeNode, class MakeDummy>
  void addRange(const ChannelList& channels, std::int32_t from, std::int32_t to, BusAssignNodePairs* pairs,
                MakeNode makeNode, MakeDummy makeDummy);
  BusAssignNodePairs* newPairs();

  std::int32_t position_;
  const BusBehaviour* behaviour_ = nullptr;
  mixer::Functions* mixerFunctions_ = nullptr;
  std::vector<std::unique_ptr<BusAssignNodePairs>> nodePairs_;
};

class CollectBusImpl final : public BusImpl, public zelk::AttributeEventSink {
 public:
  CollectBusImpl(const std::string& name, CoreContext& context);
  ~CollectBusImpl() override;

  // "Bus Out L" then "Bus Out R", published into the mixer channels the
  // mapping gives for the bus (and, unnumbered, for "<bus> R").
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
  // A numbered collect bus follows the "Last Attached Channel" of its target
  // bus channels; then the parameters are packed.
  std::int32_t allocateParameterWords(std::int32_t word) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  bool numbered() const { return numbered_; }
  bool centreCollect() const { return centreCollect_; }
  std::uint32_t collectNumber() const { return collectNumber_; }
  // The mixer bus channels it watches, in the order left, right, upper.
  std::vector<std::string> watchedChannels() const;

 private:
  struct Target {
    std::string channel;
    zelk::Attribute* watched = nullptr;
    zelk::Attribute* out = nullptr;
  };
  void watch(Target& target, const std::string& channel);
  std::int32_t coreId(const char* patchSource);
  std::string mixerChannelOf(const std::string& name) const;

  bool numbered_ = true;
  bool centreCollect_ = false;
  std::uint32_t collectNumber_ = 0;
  Target left_, right_, upper_;
};

// The bus base alone: its configured parameters, packed plainly (the base's
// own tests use it).
class PlainBusImpl final : public BusImpl {
 public:
  using BusImpl::BusImpl;
};

}  // namespace core
