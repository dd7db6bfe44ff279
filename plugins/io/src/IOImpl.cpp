/*
 * Connects the card tree to its host. The start method finds the needed plug-ins, loads the
 * definitions and subscribes; addCard then turns a card type into a local or remote card and hands
 * it to cards_. A change of the watched loading attribute runs through attributeChanged to
 * setAutoMode, which walks the ports of those cards. Cards can be added only while definitions_ is
 * set, by start or by useDefinitions.
 */
#include "IOImpl.h"

#include <memory>

#include "platform/text.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"

namespace io {

// The subscriptions end while the members they refer to still exist. After an explicit shutdown
// this second run finds the flag false and the pointers null, so nothing is removed twice.
IOImpl::~IOImpl() { shutdown(); }

bool IOImpl::start(zelk::Plugins& host) {
  try {
    xml::Xml* xml = xml::findXml(host);
    tables::Tables* tables = tables::findTables(host);
    if (xml == nullptr || tables == nullptr) {
      traceIO(L"the plug-ins \"Xml\" and \"Tables\" are needed: no cards can be built");
      return false;
    }
    // Stays null when the table is missing, which does not stop the start: ports built later
    // return early in writeGain.
    const tables::Table* coreGain = nullptr;
    try {
      coreGain = tables->getTable("CoreGain");
    } catch (const zelk::NotFoundException&) {
      traceIO(L"the table \"CoreGain\" is missing: output gains reach the I/O system as nothing");
    }
    // Definitions that are already set are kept. New ones reach the member only after readFolder
    // has returned, so an exception leaves definitions_ empty instead of half read.
    if (!definitions_) {
      auto definitions = std::make_unique<IODefinitions>(coreGain);
      definitions->readFolder(*xml, host.getValue(L"MainDirectory") + L"\\system\\io\\");
      definitions_ = std::move(definitions);
    }
    cards_.addEventSink(this);
    listensToCards_ = true;
    status::Status* status = status::findStatus(host);
    if (status == nullptr) {
      traceIO(L"the plug-in \"Status\" is needed for the show's loading state");
      return false;
    }
    status::Parameters& show = status->categories().find("Show").parameters();
    watchShowLoading(&show.find("Current Show").getAttributes().find("IsLoading"),
                     &show.find("Copy Show").getAttributes().find("Value"));
    return true;
  } catch (...) {
    traceIO(L"cannot start: " + currentFailureText());
    return false;
  }
}

// The old attribute is released before its pointer is overwritten. copyShow_ gets no subscription;
// it is only read when isLoading_ reports a change.
void IOImpl::watchShowLoading(zelk::Attribute* isLoading, const zelk::Attribute* copyShow) {
  if (isLoading_ != nullptr)
    isLoading_->removeEventSink(this);
  isLoading_ = isLoading;
  copyShow_ = copyShow;
  if (isLoading_ != nullptr)
    isLoading_->addEventSink(this);
}

void IOImpl::shutdown() {
  if (listensToCards_)
    cards_.removeEventSink(this);
  listensToCards_ = false;
  watchShowLoading(nullptr, nullptr);
  definitions_.reset();
}

std::string IOImpl::cardName(const std::string& type, std::int32_t unit, std::int32_t slot) const {
  // Slot 0 gives 'A', slot 2 gives 'C'. Without definitions the label is empty, so unit 0 and slot
  // 1 give ":LOC:B".
  std::string name = definitions_ ? definitions_->cards.typeLabel(type) : std::string();
  name += unit != 0 ? ":R" + twoDigits(unit) + ":" : ":LOC:";
  name += static_cast<char>('A' + slot);
  return name;
}

IOCard* IOImpl::addCard(const std::string& type, std::int32_t unit, std::int32_t slot,
                        const std::vector<zelk::Attribute*>& inputs, const std::vector<zelk::Attribute*>& outputs,
                        const std::vector<zelk::Attribute*>& outputGains, std::uint32_t outputCount, bool plus) {
  const IOCardDefinition* definition = definitions_ ? definitions_->cards.find(type) : nullptr;
  if (definition == nullptr) {
    traceIO(L"no card of the type '" + plat::widenBytes(type) + L"' is defined: none added");
    return nullptr;
  }
  const std::string name = cardName(type, unit, slot);
  IOCard* card = nullptr;
  // A unique_ptr holds the card until its ports are named, so an exception before that frees it
  // and the collection never sees an unfinished card.
  if (unit != 0) {
    auto remote =
        std::make_unique<RemoteCard>(*definition, definitions_->ports, name, inputs, outputs, outputGains, outputCount);
    remote->nameRemotePorts(unit, slot);
    card = remote.release();
  } else {
    auto local =
        std::make_unique<LocalCard>(*definition, definitions_->ports, name, inputs, outputs, outputGains, outputCount);
    local->nameLocalPorts(slot, plus);
    card = local.release();
  }
  cards_.add(card);
  return card;
}

// Rebuilds the name that addCard made, so the definitions must still give the type the same label.
void IOImpl::removeCard(const std::string& type, std::int32_t unit, std::int32_t slot) {
  cards_.remove(cardName(type, unit, slot));
}

const zelk::GenericDynamicCollection& IOImpl::getDynamicCollection(std::size_t index) const {
  if (index != 0)
    zelk::detail::throwInvalidIndex();
  return cards_;
}

zelk::GenericDynamicCollection& IOImpl::getDynamicCollection(std::size_t index) {
  if (index != 0)
    zelk::detail::throwInvalidIndex();
  return cards_;
}

void IOImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute != isLoading_)
    return;
  try {
    // A loading value of 1 gives 0 (off), any other value gives 1 (on).
    const std::int32_t on = attribute.getValueAsLong() != 1 ? 1 : 0;
    // A non-empty value holds back both switching off and switching on; a null copyShow_ holds
    // back nothing.
    if (copyShow_ != nullptr && !copyShow_->getValueAsString().empty())
      return;
    setAutoMode(on);
  } catch (...) {
    traceIO(L"the show's loading state cannot reach \"AutoMode\": " + currentFailureText());
  }
}

void IOImpl::setAutoMode(std::int32_t on) {
  std::unique_ptr<zelk::DynamicCollectionIterator<IOCard>> card(cards_.iterator());
  for (; !card->atEnd(); card->next()) {
    IOPorts& ports = card->current()->ports();
    for (std::size_t i = 0; i < ports.getCount(); ++i) {
      zelk::Attributes& attributes = ports.getAt(i).getAttributes();
      const zelk::Attribute* direction = attributes.lookup("Direction");
      const zelk::Attribute* device = attributes.lookup("Connected Device Name");
      zelk::Attribute* autoMode = attributes.lookup("AutoMode");
      // A port lacking one of the three attributes is passed over, as are inputs and outputs
      // connected elsewhere.
      if (direction != nullptr && device != nullptr && autoMode != nullptr &&
          direction->getValueAsString() == L"Target" && device->getValueAsString() == L"Monitor") {
        autoMode->setValue(on);
      }
    }
  }
}

}  // namespace io
