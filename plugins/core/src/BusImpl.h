#pragma once

// The bus item base: what every bus of a processor shares. A bus holds its
// parameters, its patch sources and the parameters of its bus input field;
// the bus kinds (mix, matrix, solo, stereo matrix, collect) build on it and
// place their parameters and input fields. The Buses collection runs the
// passes over its buses and keeps where the processor's input field lies.

#include <array>
#include <cstdint>
#include <string>

#include "CoreCollection.h"
#include "Nodes.h"
#include "ParameterImpl.h"
#include "PatchSourceImpl.h"
#include "core/Core.h"

namespace core {

class BusImpl : public TreeItemImpl<Bus, BusReference, 1, ParametersImpl, PatchSourcesImpl, InputFieldParameters> {
 public:
  BusImpl(const std::string& name, CoreContext& context);

  const Parameters& parameters() const override { return child<0>(); }
  Parameters& parameters() override { return child<0>(); }
  const PatchSources& patchSources() const override { return child<1>(); }
  PatchSources& patchSources() override { return child<1>(); }
  const Parameters& inputFieldParameters() const override { return child<2>(); }
  Parameters& inputFieldParameters() override { return child<2>(); }
  ParametersImpl& parameterItems() { return child<0>(); }
  PatchSourcesImpl& patchSourceItems() { return child<1>(); }
  InputFieldParameters& inputFieldItems() { return child<2>(); }

  // The words of the bus input field from `word`; the base has none.
  virtual std::int32_t allocateInputField(std::int32_t word) { return word; }
  // The bus's parameter words. Until the bus kinds place their own, the base
  // packs its configured parameters plainly.
  virtual std::int32_t allocateParameterWords(std::int32_t word);
  // The sources numbered like an unpaired channel's, copied into the mixer
  // channel the mapping gives the bus.
  virtual std::int32_t assignPatchSourceIds(std::int32_t id);
  // The parameters, then the input field's.
  virtual void updateCoreValues();

  // The attribute search offers "Parameters" and "PatchSources" only.
  using TreeItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { offer(*this, search); }
  void searchCollections(zelk::Search& search) override { offer(*this, search); }

 protected:
  CoreContext& context_;

 private:
  template <class Self, class S>
  static void offer(Self& self, S& search) {
    self.template child<0>().searchCollection(self.template child<0>().getName(), search);
    self.template child<1>().searchCollection(self.template child<1>().getName(), search);
  }
};

// The kind of a bus follows from its name (buses/BusKinds.h); the passes
// and the processor's solo and mix input fields are in
// buses/BusCollection.cpp.
class BusesImpl final : public CoreCollectionImpl<Buses, Bus, BusImpl, "Buses"> {
 public:
  Bus& add(const std::string& name) override;

  // The node counts of the first bus that has all five, in this order.
  static constexpr std::array<const char*, 5> nodeCountNames{
      "Input Channel Nodes", "Bus Feed Nodes", "Master Channel Nodes", "Oscillator Nodes", "Talkback Nodes"};

  // The first bus with "Bus Input Field" places the input field at the
  // current word; then every bus takes its parameter words.
  std::int32_t allocateParameterWords(std::int32_t word);
  std::int32_t assignPatchSourceIds(std::int32_t id);
  // Wires a "Mix" input field, then updates every bus.
  void updateCoreValues();

  std::int32_t inputFieldStart() const { return inputFieldStart_; }
  const std::string& inputFieldType() const { return inputFieldType_; }
  const std::array<std::int32_t, 5>& nodeCounts() const { return nodeCounts_; }
  // The input-field parameters of the first bus with "Bus Input Field"; null for none.
  InputFieldParameters* inputField();

 private:
  void readNodeCounts();
  void buildSoloInputField(BusImpl& owner);
  void buildMixInputField(InputFieldParameters& field);

  bool inputFieldReserved_ = false;
  bool mixFieldBuilt_ = false;
  std::int32_t inputFieldStart_ = 0;
  std::string inputFieldType_;
  std::array<std::int32_t, 5> nodeCounts_{};
};

}  // namespace core
