#pragma once

// Core buses as the tree holds them: their parameters and patch sources.
// What a bus of each "Type" builds and wires comes with the bus kinds.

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
  ParametersImpl& parameterItems() { return child<0>(); }
  PatchSourcesImpl& patchSourceItems() { return child<1>(); }
  // The words of the processor's bus input field, when this bus owns it.
  InputFieldParameters& inputFieldParameters() { return child<2>(); }

  // Reserves the bus's input field from the word; the word after it. A bus
  // without an input field returns the word.
  virtual std::int32_t reserveInputField(std::int32_t word) { return word; }

  virtual std::int32_t allocateParameterWords(std::int32_t word);
  virtual std::int32_t assignPatchSourceIds(std::int32_t id);
  virtual void updateCoreValues();

 protected:
  CoreContext& context_;
};

// The buses of a processor. The kind of a bus follows from its name (see
// buses/BusKinds.h); the passes and the processor's bus input field are in
// buses/BusCollection.cpp.
class BusesImpl final : public CoreCollectionImpl<Buses, Bus, BusImpl, "Buses"> {
 public:
  Bus& add(const std::string& name) override;
  // The address pass: the first bus with "Bus Input Field" reserves the
  // input field in front of its words (a solo field is filled at once), then
  // every bus wires and packs its words.
  std::int32_t allocateParameterWords(std::int32_t word);
  std::int32_t assignPatchSourceIds(std::int32_t id);
  // Fills a mix input field, then updates every bus.
  void updateCoreValues();

  std::int32_t inputFieldStart() const { return inputFieldStart_; }
  const std::string& inputFieldType() const { return inputFieldType_; }

 private:
  void readNodeCounts();
  void buildSoloInputField(BusImpl& owner);
  void buildMixInputField(InputFieldParameters& field);

  bool inputFieldReserved_ = false;
  bool mixFieldBuilt_ = false;
  std::int32_t inputFieldStart_ = 0;
  std::string inputFieldType_;
  std::int32_t inputChannelNodes_ = 0;
  std::int32_t busFeedNodes_ = 0;
  std::int32_t masterChannelNodes_ = 0;
  std::int32_t oscillatorNodes_ = 0;
  std::int32_t talkbackNodes_ = 0;
};

}  // namespace core
