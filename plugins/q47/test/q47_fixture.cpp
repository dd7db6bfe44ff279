/*
 * Gives the card tests a working surrounding: I/O and GPIO models read from the shipped XML files,
 * a timer ticked by hand, recorders for what is sent, and a status item filled with initial
 * values. The fixture owns these parts and hands the cards pointers to them. card() builds a card
 * and feeds it a first status reply made by statusHeader, so that a test starts with a card
 * already in use. The XML files must lie below the output folder.
 */
#include "q47_fixture.h"

#include <cstdlib>

#include "events/Events.h"
#include "platform/text.h"
#include "q47/Q47Frame.h"
#include "tables/TablesService.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/XmlService.h"

namespace q47test {

namespace {

// Without the environment variable the current folder is used. The closing backslash lets callers
// append a relative path directly.
std::wstring outFolder() {
  const char* out = std::getenv("ZELK_OUT_DIR");
  return plat::fromUtf8(out != nullptr ? out : ".") + L"\\";
}

struct SharedServices {
  std::unique_ptr<xml::XmlService> xml;
  tables::OwnedTables tables;
  // Points into tables and is valid only as long as they are.
  const tables::Table* coreGain = nullptr;
};

SharedServices& services() {
  // Runs once, on the first call, and the result is shared by all later fixtures. If reading
  // throws, nothing is kept and the next call tries again.
  static SharedServices made = [] {
    SharedServices s;
    s.xml = xml::createXmlService(L"Ke7k");
    auto document = s.xml->createDocument();
    document->load(outFolder() + L"system\\tables\\CoreTables.xml");
    s.tables = tables::readTables(*document->findNode(L"Tables"));
    s.coreGain = s.tables->getTable("CoreGain");
    return s;
  }();
  return made;
}

}  // namespace

io::OwnedIO shippedIO() {
  return io::createIORoot(*services().xml, services().coreGain, outFolder() + L"system\\io\\");
}

gpio::OwnedGPIO shippedGPIO() { return gpio::createGPIORoot(*services().xml, outFolder() + L"system\\gpio\\"); }

// Like the real send gate, a closed one returns false and the frame is lost, not stored for later.
bool RecordingSender::send(const q47::Q47MessageFromHostBase& message) {
  if (!open) return false;
  frames.push_back(message.bytes());
  return true;
}

std::vector<Bytes> RecordingSender::commandFields(std::uint8_t slot) const {
  std::vector<Bytes> fields;
  for (const Bytes& frame : frames) {
    // The size is tested first because the bytes up to frame[3] are read after it; six bytes also
    // leave at least one byte of content.
    if (frame.size() < 6 || frame[1] != q47::kKindSet || frame[2] != q47::kCommandField || frame[3] != slot) continue;
    // Leaves out the four leading bytes and the last one: from a frame of 9 bytes, the 4 bytes at
    // positions 4 to 7 are joined.
    fields.push_back(q47::joinNibbles(std::span<const std::uint8_t>(frame).subspan(4, frame.size() - 5)));
  }
  return fields;
}

// Builds the header that decodeType takes apart. Type 121 is 0x79: its low six bits give 0x39, and
// (121 >> 1) & 0x60 gives 0x20 for byte 3. That leaves five bits for the status length, at most
// 31.
Bytes statusHeader(std::uint8_t type, std::uint8_t inOut, std::uint8_t commandLength, std::uint8_t statusLength,
                   bool eights) {
  return Bytes{static_cast<std::uint8_t>((type & 0x3F) | (eights ? 0x80 : 0)), inOut, commandLength,
               static_cast<std::uint8_t>((statusLength & 0x1F) | ((type >> 1) & 0x60))};
}

Q47CardFixture::Q47CardFixture() : io_(shippedIO()), gpio_(shippedGPIO()) {
  cards_.sendCommandTimer = events_.events().timerEvents().create("Q47SendCommand", 50);
  sendQ47mCommand_ = &coreAttributes_.add("SendQ47mCommand", std::int32_t{1});
  cards_.sendQ47mCommand = sendQ47mCommand_;
  cards_.io = io_.get();
  cards_.gpio = gpio_.get();
  cards_.warnings = &warnings_;
  // The same names and sizes as in a module's real status item: twelve slots, width 1.
  status_.add("Card Types", zelk::StringArray(12));
  status_.add("Card States", zelk::StringArray(12));
  for (const char* name : {"Card Ids", "Card Inputs", "Card Outputs"})
    status_.add(name, zelk::LongArray(12, 0));
  status_.add("Card Width", zelk::LongArray(12, 1));
  status_.add("GPIO Type", std::wstring());
  status_.add("GPIO State", std::wstring());
  for (const char* name : {"GPIO Id", "GPIO Inputs", "GPIO Outputs"})
    status_.add(name, std::int32_t{0});
  status_.add("GPIO Width", std::int32_t{1});
  module_.cards = &cards_;
  module_.status = &status_;
  module_.sender = &sender_;
}

Q47CardFixture::~Q47CardFixture() = default;

// Each call adds new attributes, so two lists never share a channel. They all have the same name
// and are told apart by pointer only.
q47::Q47AttributeList Q47CardFixture::core(std::size_t count) {
  q47::Q47AttributeList made;
  for (std::size_t i = 0; i < count; ++i)
    made.push_back(&coreAttributes_.add("channel", std::int32_t{0}));
  return made;
}

// Returns null for a type missing from the table or when no card is made. Otherwise the caller
// owns the card, which must go before the fixture does.
std::unique_ptr<q47::Q47Card> Q47CardFixture::card(std::uint8_t type, std::size_t inputs, std::size_t outputs,
                                                   std::uint8_t module, std::uint8_t slot) {
  const q47::Q47CardType* row = q47::findQ47CardType(type);
  if (row == nullptr) return nullptr;
  q47::Q47CardArguments arguments{core(inputs), core(outputs), core(outputs)};
  auto made = q47::makeQ47Card(*row, module, slot, cards_, std::move(arguments));
  if (made == nullptr) return nullptr;
  // Set before the first status reply, so that the sink is in place for whatever that reply
  // causes.
  made->setSlot(&cardEvents_);
  // Counts are sent in pairs and have four bits each: 4 inputs give 2, and 64 would give 32 and
  // are cut to 15, which announces 30.
  const auto unitsIn = static_cast<std::uint8_t>(inputs / 2 > 15 ? 15 : inputs / 2);
  const auto unitsOut = static_cast<std::uint8_t>(outputs / 2 > 15 ? 15 : outputs / 2);
  // A negative length in the table cannot be put in a header and is sent as 0.
  const auto commandLength = static_cast<std::uint8_t>(row->commandLength < 0 ? 0 : row->commandLength);
  const auto statusLength = static_cast<std::uint8_t>(row->statusLength < 0 ? 0 : row->statusLength);
  made->applyStatus(
      statusHeader(type, static_cast<std::uint8_t>((unitsIn << 4) | unitsOut), commandLength, statusLength), false);
  return made;
}

zelk::Attribute& Q47CardFixture::control(io::IOCard& card, std::size_t port, const char* name) {
  return card.ports().getAt(port).controls().find(name).getAttributes().find("AudioValue");
}

}  // namespace q47test
