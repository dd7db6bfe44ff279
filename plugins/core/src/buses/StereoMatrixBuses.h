#pragma once

// The stereo-matrix buses: buses with a left and a right leg (or one centre
// leg) whose inputs are triples of a source selector and one level node per
// leg. The bus resolves its target mixer channels from its own name, its
// behaviour wires the triples, and every range the mixer does not fill is
// padded with dummy triples, so the word layout depends only on the
// configured counts and ranges. The order of the appended nodes is the order
// of the DSP words. The words are packed plainly: the selectors bind only
// so, and a node follows its mixer sources by its own names. Main thread only.

#include <cstdint>
#include <string>
#include <utility>

#include "buses/BusKinds.h"

namespace core {

// The target mixer channels of a stereo-matrix bus by its name: "Solo L"
// and "Solo R" for a name with "Solo", "Mix L" and "Mix R" for "Master LR",
// "Mix C" alone for "Master C", else "<n> Bus" alone with n the number the
// name starts with (0 for none).
std::pair<std::string, std::string> stereoMatrixTargets(const std::string& busName);

// The contribution sources of the mix inputs on that console model (0 for
// a model the table does not know).
std::uint32_t stereoMatrixSourceCount(const std::string& model);

// The source of mix input k: "Source <k>" on the left (-1) for k in
// first..count, "Source <k - count>" on the right (+1) when that is in
// range, else an empty name on the left.
struct MixInputSource {
  std::string name;
  std::int32_t side = -1;
};
MixInputSource mixInputSource(std::int32_t k, std::uint32_t first, std::uint32_t count);

class StereoMatrixBusImpl : public MonoBusImpl {
 public:
  StereoMatrixBusImpl(const std::string& name, CoreContext& context);

  // Numbered through the collect node the core-to-core mapping gives the bus.
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
  // Resolves the targets, wires the triples and packs all parameters plainly.
  std::int32_t allocateParameterWords(std::int32_t word) override;
  // The "StereoMatrixMix...", "StereoMatrixSolo..." and "StereoMatrixMaster..."
  // types; another leaves none.
  void chooseBehaviour() override;

  void addMasterInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) override;
  void addMixInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) override;
  void addSoloInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) override;
  void addSideChainInputs(const ChannelList& channels, std::int32_t from, std::int32_t to,
                          const std::string& sourceParameter) override;
  // zelk::NotFoundException for an effect "<i> DynamicEQ" the mixer lacks.
  void addDynamicEqSideChains(std::int32_t count) override;
  // The list is not used: `count` dummy triples keep the words in place.
  void addMasterSolos(const ChannelList& masters, std::int32_t count) override;
  void addBusFeeds(const ChannelList& buses, std::int32_t from, std::int32_t to) override;
  void addMasterSystemInputs(std::int32_t count, const SystemInput& input) override;
  void addMatrixSystemInputs(std::int32_t count, const SystemInput& input) override;
  void addMixSystemInputs(std::int32_t count, const SystemInput& input) override;
  void addBusSolos(const ChannelList& buses, std::int32_t from, std::int32_t to) override;

  const std::string& leftTargetName() const { return leftTargetName_; }
  const std::string& rightTargetName() const { return rightTargetName_; }
  mixer::Channel* leftTargetChannel() const { return leftTargetChannel_; }
  mixer::Functions* rightTargetFunctions() const { return rightTargetFunctions_; }
  std::uint32_t firstSource() const { return firstSource_; }
  std::uint32_t sourceCount() const { return sourceCount_; }

 protected:
  // Sets the target names and finds their mixer channels (null when the
  // mixer lacks one).
  void setTargets(const std::string& left, const std::string& right);
  virtual void resolveTargets();
  // `count` dummy triples numbered first..first + count - 1.
  void addDummyTriples(std::int32_t first, std::int32_t count);

 private:
  enum class SystemLegs { Master, Matrix, Mix };
  // The triples of the list entries from..min(size, to), each made by
  // `addTriple` (entry, number, side by list position), then dummies.
  template <class AddTriple>
  void addTriples(const ChannelList& channels, std::int32_t from, std::int32_t to, AddTriple addTriple);
  void addSystemInputs(std::int32_t count, const SystemInput& input, SystemLegs legs);

  std::string leftTargetName_;
  std::string rightTargetName_;
  mixer::Channel* leftTargetChannel_ = nullptr;
  mixer::Functions* rightTargetFunctions_ = nullptr;
  std::uint32_t firstSource_ = 0;
  std::uint32_t sourceCount_ = 0;
};

// A stereo-matrix bus that the DSP mixing it also outputs: its two outputs
// are numbered into the mixer channels mapped from "<bus> L" and "<bus> R".
class StereoMatrixNoCollectBusImpl final : public StereoMatrixBusImpl {
 public:
  using StereoMatrixBusImpl::StereoMatrixBusImpl;
  std::int32_t assignPatchSourceIds(std::int32_t id) override;
};

// A matrix bus of the smallest model: its target is the mixer channel of
// its own name, it wires the matrix's sources and numbers its patch sources
// like a plain bus.
class StereoMatrixMatrixKe1BusImpl final : public StereoMatrixBusImpl {
 public:
  using StereoMatrixBusImpl::StereoMatrixBusImpl;
  std::int32_t assignPatchSourceIds(std::int32_t id) override { return BusImpl::assignPatchSourceIds(id); }
  // "StereoMatrixMatrixKe1" only.
  void chooseBehaviour() override;
  // Without the matrix's mixer channel the sources are dummy triples.
  void addMatrixSources(std::int32_t count) override;

 protected:
  void resolveTargets() override;
};

}  // namespace core
