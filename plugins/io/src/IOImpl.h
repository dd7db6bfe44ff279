#pragma once

// The root "IO": the card collection, building and naming cards from the
// definitions of "system\io", and the show-loading reaction that turns
// "AutoMode" off on the outputs connected to "Monitor" while a show loads.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IODefinitions.h"
#include "IOItems.h"
#include "io/IO.h"
#include "zelk/ItemImpl.h"

namespace zelk {
class Plugins;
}

namespace io {

class IOImpl final : public GenericItemImpl<ItemImpl<IO, IOReference, 1>, 0, 1>,
                     public zelk::AttributeEventSink,
                     public zelk::DynamicCollectionEventSink<IOCard> {
 public:
  IOImpl() : GenericItemImpl("IO") {}
  ~IOImpl() override;

  // Reads the definitions below "MainDirectory"\system\io\ with "Xml" and
  // "Tables", listens to the card collection and to the show's "IsLoading".
  // False, with the reason traced, when a plug-in, a file or a required
  // status attribute is missing; what it registered until then stays
  // registered until shutdown.
  bool start(zelk::Plugins& host);
  // Undoes what start registered and drops the definitions.
  void shutdown();

  // Uses these definitions from now on (tests and tools without a host).
  void useDefinitions(std::unique_ptr<IODefinitions> definitions) { definitions_ = std::move(definitions); }
  const IODefinitions* definitions() const { return definitions_.get(); }
  // Listens to these show attributes ("IsLoading" of "Current Show", "Value"
  // of "Copy Show") from now on; either may be null.
  void watchShowLoading(zelk::Attribute* isLoading, const zelk::Attribute* copyShow);

  // The type's label, then ":LOC:" (unit 0) or ":R", the unit in at least
  // two digits and ":", then the slot letter: "MIC:R03:C".
  std::string cardName(const std::string& type, std::int32_t unit, std::int32_t slot) const;

  IOCard* addCard(const std::string& type, std::int32_t unit, std::int32_t slot,
                  const std::vector<zelk::Attribute*>& inputs, const std::vector<zelk::Attribute*>& outputs,
                  const std::vector<zelk::Attribute*>& outputGains, std::uint32_t outputCount, bool plus) override;
  void removeCard(const std::string& type, std::int32_t unit, std::int32_t slot) override;
  const IOCards& cards() const override { return cards_; }
  IOCards& cards() override { return cards_; }

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { cards_.search(cards_.name(), search); }
  void searchCollections(zelk::Search& search) override { cards_.search(cards_.name(), search); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void added(IOCard*) override {}
  void removing(IOCard*) override {}
  void renamed(IOCard*) override {}

 private:
  void setAutoMode(std::int32_t on);

  IOCardsImpl cards_;
  zelk::Attribute* isLoading_ = nullptr;
  const zelk::Attribute* copyShow_ = nullptr;
  bool listensToCards_ = false;
  std::unique_ptr<IODefinitions> definitions_;
};

}  // namespace io
