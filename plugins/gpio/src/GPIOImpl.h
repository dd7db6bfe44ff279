#pragma once

// The root "GPIO": the assignable pins, the virtual GPIOs and the cards, and
// the names it gives them. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "GPIODefinitions.h"
#include "GPIOItems.h"
#include "gpio/GPIO.h"
#include "zelk/ItemImpl.h"

namespace gpio {

class GPIOImpl final : public GenericItemImpl<ItemImpl<GPIO, GPIOReference, 1>, 1, 2>,
                       public zelk::DynamicCollectionEventSink<GPIOCard>,
                       public zelk::DynamicCollectionEventSink<GPIOVirtual> {
 public:
  GPIOImpl() : GenericItemImpl("GPIO") {}
  ~GPIOImpl() override;

  // Reads the pins from "MainDirectory"\system\tables\tables.xml and the
  // definitions below "MainDirectory"\system\gpio\ with "Xml", then listens
  // to its two collections. False, with the reason traced, when "Xml" is
  // missing or a file cannot be read.
  bool init(zelk::Plugins& host);
  // Undoes what init registered and drops the definitions.
  void shutdown();

  // Uses these definitions (and this host for the virtual GPIOs' searches)
  // from now on: tests and tools without a start.
  void useDefinitions(std::unique_ptr<GPIODefinitions> definitions, zelk::Plugins* host);
  const GPIODefinitions* definitions() const { return definitions_.get(); }
  GPIOAssignablesImpl& assignablesImpl() { return assignables_; }

  // The label, ":LOC:" or ":R" with the unit in two digits and ":", then the
  // slot letter ("1" for slot 12 in the console, nothing in a remote unit).
  std::string cardName(const std::string& type, std::int32_t unit, std::int32_t slot) const;
  // The label, ":" and the type: "VGPIO:FX Tap".
  std::string virtualName(const std::string& type) const;

  GPIOVirtual* addVirtual(const std::string& type) override;
  void removeVirtual(const std::string& type) override;
  GPIOCard* addCard(const std::string& type, std::int32_t unit, std::int32_t slot, std::int32_t inputs,
                    std::int32_t outputs) override;
  void removeCard(const std::string& type, std::int32_t unit, std::int32_t slot) override;
  const GPIOAssignables& assignables() const override { return assignables_; }
  GPIOAssignables& assignables() override { return assignables_; }
  const GPIOVirtuals& virtuals() const override { return virtuals_; }
  GPIOVirtuals& virtuals() override { return virtuals_; }
  const GPIOCards& cards() const override { return cards_; }
  GPIOCards& cards() override { return cards_; }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

  void added(GPIOCard*) override {}
  void removing(GPIOCard*) override {}
  void renamed(GPIOCard*) override {}
  void added(GPIOVirtual*) override {}
  void removing(GPIOVirtual*) override {}
  void renamed(GPIOVirtual*) override {}

 private:
  GPIOAssignablesImpl assignables_;
  GPIOVirtualsImpl virtuals_;
  GPIOCardsImpl cards_;
  bool listening_ = false;
  zelk::Plugins* host_ = nullptr;
  std::unique_ptr<GPIODefinitions> definitions_;
};

}  // namespace gpio
