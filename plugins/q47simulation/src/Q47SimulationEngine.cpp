/*
 * Turns XML files that list the I/O cards of modules 0 to 6 into updates of the module simulators,
 * and writes the cards shown in the status tree back to such a file. A load goes through open,
 * which picks the requested file or the default one, then a comparison with lastHash_, then apply,
 * which reads the frames and hands their cards to the simulators. Saving takes its cards from the
 * status, not from the simulators, and stores the written file's hash. Bad cards and descriptions
 * are traced and left out, while failures to open or save are also posted.
 */
#include "Q47SimulationEngine.h"

#include <algorithm>
#include <cwctype>
#include <exception>

#include "messagelog/MessageLog.h"
#include "platform/debug_output.h"
#include "platform/fs.h"
#include "q47/Q47Frame.h"
#include "xml/Exceptions.h"
#include "zelk/Exception.h"

namespace q47simulation {

namespace {

// Valid addresses are 0, the local unit, to 6. The modules_ array in the header has the same size
// written out, so the two must change together.
constexpr std::uint8_t kQ47SimModules = 7;

void q47SimTrace(const std::wstring& text) { plat::debugOutput(L"Q47Simulation: " + text + L"\n"); }

std::wstring q47SimTrimmed(const std::wstring& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::iswspace(text[begin]) != 0)
    ++begin;
  while (end > begin && std::iswspace(text[end - 1]) != 0)
    --end;
  return text.substr(begin, end - begin);
}

// A hexadecimal number (blanks around it, "0x" allowed); none when the text
// is no such number or it does not fit one byte.
std::optional<std::uint8_t> q47SimHexByte(const std::wstring& raw) {
  std::wstring text = q47SimTrimmed(raw);
  // The prefix is removed only when something follows it: "0x39" becomes "39", while a bare "0x"
  // keeps its x and is refused in the loop.
  if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) text.erase(0, 2);
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (wchar_t c : text) {
    // The limit to ASCII keeps the arithmetic below valid, which counts from '0' and 'a'.
    if (std::iswxdigit(c) == 0 || c > 0x7F) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(std::iswdigit(c) != 0 ? c - L'0' : (std::towlower(c) - L'a' + 10));
    // Tested after each digit, so value cannot overflow however long the text is: "39" gives 3,
    // then 3 * 16 + 9 = 57, while "1FF" reaches 511 and is refused.
    if (value > 0xFF) return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

// Callers run this inside a try block, so a value that throws costs one card, description or frame
// and not the whole file.
std::int32_t q47SimLong(const xml::Node& parent, const char* name) { return parent.findNode(name)->getValueAsLong(); }

// A whole file at exactly this path (no pattern, no folder).
bool q47SimFileExists(const std::wstring& path) {
  if (path.empty()) return false;
  auto info = plat::fs::fileInfo(path);
  return info.ok() && !info.value().isFolder;
}

// Puts each digit in front of the ones before it: 57 gives "9", then "39". The loop runs once even
// for 0, which the padding turns into "00".
std::wstring q47SimHexText(std::int32_t type) {
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text;
  auto value = static_cast<std::uint32_t>(type);
  do {
    text.insert(text.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  if (text.size() < 2) text.insert(text.begin(), L'0');
  return text;
}

// The card of one "Card" element; none (traced) when the console cannot take it.
std::optional<Q47SimulatedCard> q47SimReadCard(const xml::Node& card, std::uint8_t module, std::int32_t slot,
                                               const Q47CardDescriptions& descriptions) {
  const std::wstring where = L"module " + std::to_wstring(module) + L" slot " + std::to_wstring(slot) + L": ";
  Q47SimulatedCard read;
  try {
    const std::wstring id = card.findNode("Id")->getValueAsString();
    const auto type = q47SimHexByte(id);
    if (!type) {
      q47SimTrace(where + L"card type \"" + id + L"\" skipped");
      return std::nullopt;
    }
    read.type = *type;
    read.inputs = q47SimLong(card, "Inputs");
    read.outputs = q47SimLong(card, "Outputs");
  } catch (...) {
    q47SimTrace(where + L"card skipped: " + zelk::currentExceptionText());
    return std::nullopt;
  }
  // The local unit's slot 7 reports this type as its neighbour's.
  if (module == 0 && slot == 7 && read.type == 0x39) read.type = 0x38;
  // Needs the final type, after the change from 0x39 to 0x38, because the unit count below depends
  // on that type's description.
  const bool eights = q47DescriptionOf(descriptions, read.type).eights;
  // Inputs and outputs are each held to the limit on their own, not as a sum. The sign is tested
  // first, so q47ChannelUnits gets no negative count.
  for (const std::int32_t channels : {read.inputs, read.outputs}) {
    if (channels < 0 || q47ChannelUnits(channels, eights) > kQ47MaxUnits) {
      q47SimTrace(where + L"card skipped: " + std::to_wstring(channels) + L" channels do not fit a status reply");
      return std::nullopt;
    }
  }
  return read;
}

}  // namespace

// De2d and Ke3k take each other's files, Ke1 and Ke1k only their own. Any other console takes
// whatever was not made for these four, including an empty name, which is what open passes for a
// file without a product name.
bool q47ProductCompatible(const std::wstring& console, const std::wstring& file) {
  if (console == L"Ke1") return file == L"Ke1";
  if (console == L"Ke1k") return file == L"Ke1k";
  if (console == L"De2d" || console == L"Ke3k") return file == L"De2d" || file == L"Ke3k";
  return file != L"Ke1" && file != L"Ke1k" && file != L"De2d" && file != L"Ke3k";
}

Q47ModuleCards q47ReadModuleCards(const xml::Node& frame, std::uint8_t module,
                                  const Q47CardDescriptions& descriptions) {
  Q47ModuleCards cards;
  if (frame.hasNode("Cards")) {
    // Set even if the list turns out empty: the module then has twelve empty slots, which differs
    // from a frame that says nothing about its cards.
    cards.hasCards = true;
    std::array<bool, 12> taken{};
    const auto list = frame.findNodes("Cards/Card");
    for (std::int32_t i = 0; i < list->getCount(); ++i) {
      const auto card = list->getAt(i);
      std::int32_t slot = -1;
      try {
        slot = q47SimLong(*card, "Slot");
      } catch (...) {
        q47SimTrace(L"module " + std::to_wstring(module) + L": card without a slot skipped");
        continue;
      }
      if (slot < 0 || slot >= static_cast<std::int32_t>(q47::kCardSlots)) {
        q47SimTrace(L"module " + std::to_wstring(module) + L": card in slot " + std::to_wstring(slot) + L" skipped");
        continue;
      }
      if (taken[static_cast<std::size_t>(slot)]) continue;  // the first card of a slot holds
      if (auto read = q47SimReadCard(*card, module, slot, descriptions)) {
        cards.cards[static_cast<std::size_t>(slot)] = *read;
        // Marked only after a successful read, so a refused card leaves its slot open: if the
        // first card for slot 3 has an unreadable type, a later valid one for slot 3 is taken.
        taken[static_cast<std::size_t>(slot)] = true;
      }
    }
  }
  if (frame.hasNode("GPIO")) {
    // An element without a usable card still counts as listed, with gpio left at its default. The
    // card's own "Slot" value is not consulted.
    cards.hasGpio = true;
    if (frame.hasNode("GPIO/Card")) {
      if (auto read = q47SimReadCard(*frame.findNode("GPIO/Card"), module, q47::kGpioSlot, descriptions))
        cards.gpio = *read;
    }
  }
  return cards;
}

Q47CardDescriptions q47ReadCardDescriptions(const xml::Node& root) {
  Q47CardDescriptions descriptions;
  const auto list = root.findNodes("Card");
  for (std::int32_t i = 0; i < list->getCount(); ++i) {
    const auto card = list->getAt(i);
    try {
      const auto type = q47SimHexByte(card->findNode("Id")->getValueAsString());
      const std::int32_t eights = q47SimLong(*card, "I2S_I8S");
      const std::int32_t command = q47SimLong(*card, "CommandField");
      const std::int32_t status = q47SimLong(*card, "StatusField");
      // The status length shares its byte with two bits of the type.
      if (!type || command < 0 || command > 0xFF || status < 0 || status > 0x1F) {
        q47SimTrace(L"card description " + std::to_wstring(i) + L" skipped");
        continue;
      }
      // Only the value 1 sets the flag; any other number clears it without the entry being
      // refused.
      descriptions.emplace(*type, Q47CardDescription{*type, eights == 1, static_cast<std::uint8_t>(command),
                                                     static_cast<std::uint8_t>(status)});
    } catch (...) {
      q47SimTrace(L"card description " + std::to_wstring(i) + L" skipped: " + zelk::currentExceptionText());
    }
  }
  return descriptions;
}

// The simulators keep references to descriptions_ and roots_.sink, so this object must not move;
// the deleted copy operations ensure that. modules_ is declared last and is therefore destroyed
// before what it refers to.
Q47SimulationEngine::Q47SimulationEngine(Q47SimulationRoots roots) : roots_(std::move(roots)) {
  const std::wstring folder = roots_.mainDirectory + L"\\system\\q47simulation";
  try {
    auto document = roots_.xml->createDocument();
    document->load(folder + L"\\Q47Cards.xml");
    descriptions_ = q47ReadCardDescriptions(*document->findNode(std::wstring(L"Cards")));
  } catch (...) {
    q47SimTrace(L"no card descriptions: " + zelk::currentExceptionText());
  }
  defaultPath_ = folder + L"\\DefaultCardsFixed.xml";
  for (std::uint8_t module = 0; module < kQ47SimModules; ++module)
    modules_[module] = std::make_unique<Q47ModuleSimulator>(module, descriptions_, roots_.sink);
}

void Q47SimulationEngine::post(const std::wstring& text) const {
  q47SimTrace(text);
  if (roots_.poster) roots_.poster(messagelog::kError, L"IO", text);
}

// Finds the status row of a module, such as "Local I/O" for 0 and "3 Stagebox" for 3. On null,
// apply treats the module as simulated and saveFrames leaves it out.
zelk::Attributes* Q47SimulationEngine::moduleItem(std::uint8_t module) const {
  if (roots_.status == nullptr) return nullptr;
  status::Category* category = roots_.status->categories().lookup("System Information");
  if (category == nullptr) return nullptr;
  status::Parameter* item =
      category->parameters().lookup(module == 0 ? std::string("Local I/O") : std::to_string(module) + " Stagebox");
  return item != nullptr ? &item->getAttributes() : nullptr;
}

std::unique_ptr<xml::Document> Q47SimulationEngine::open(const std::wstring& path, bool productTest) {
  auto load = [this](const std::wstring& file) {
    auto document = roots_.xml->createDocument();
    document->load(file);
    return document;
  };
  try {
    if (q47SimFileExists(path)) {
      auto document = load(path);
      // Without the product test, an existing file is returned whatever console it names.
      if (!productTest) return document;
      std::wstring product;
      if (document->hasNode(std::wstring(L"Frames/ProductName")))
        product = q47SimTrimmed(document->findNode(std::wstring(L"Frames/ProductName"))->getValueAsString());
      if (q47ProductCompatible(roots_.productName, product)) return document;
      q47SimTrace(L"\"" + path + L"\" was made for " + product + L"; the default cards are used");
    }
    // Reached when there is no file at the path, which includes an empty path, or when its product
    // does not fit. A file that exists but cannot be loaded throws past this line, so the result
    // is a message and null, not the default cards.
    return load(defaultPath_);
  } catch (const xml::OpenFailedException& error) {
    post(error.getMessage());
  } catch (...) {
    post(zelk::currentExceptionText());
  }
  return nullptr;
}

void Q47SimulationEngine::loadFrames(const std::wstring& path) {
  auto document = open(path, true);
  if (!document) return;
  const std::uint32_t hash = document->hash();
  // The same content as last time sends no replies; reloadFrames is the way to apply it
  // regardless.
  if (hash == lastHash_) return;
  lastHash_ = hash;
  apply(*document);
}

void Q47SimulationEngine::reloadFrames(const std::wstring& path) {
  if (auto document = open(path, false)) apply(*document);
}

// Works in two passes: all frames are read into listed before the first simulator is updated, so
// an error while reading leaves every module as it was.
void Q47SimulationEngine::apply(const xml::Document& document) {
  std::array<std::optional<Q47ModuleCards>, kQ47SimModules> listed;
  try {
    const auto frames = document.findNodes(std::wstring(L"Frames/Frame"));
    for (std::int32_t i = 0; i < frames->getCount(); ++i) {
      const auto frame = frames->getAt(i);
      std::int32_t address = -1;
      try {
        address = q47SimLong(*frame, "Address");
      } catch (...) {
        q47SimTrace(L"frame without an address skipped");
        continue;
      }
      // The first frame of an address wins; repeated or out-of-range addresses are passed over
      // without a trace.
      if (address < 0 || address >= kQ47SimModules || listed[static_cast<std::size_t>(address)]) continue;
      listed[static_cast<std::size_t>(address)] =
          q47ReadModuleCards(*frame, static_cast<std::uint8_t>(address), descriptions_);
    }
  } catch (...) {
    q47SimTrace(L"cannot read the frames: " + zelk::currentExceptionText());
    return;
  }
  for (std::uint8_t module = 0; module < kQ47SimModules; ++module) {
    zelk::Attributes* item = moduleItem(module);
    const zelk::Attribute* communication = item != nullptr ? item->lookup("Communication") : nullptr;
    if (communication != nullptr && communication->getValueAsLong() == 1) continue;  // real hardware
    // A module without a frame gets null, which means its cards are gone. A frame that lists no
    // cards is still passed as present.
    modules_[module]->update(listed[module] ? &*listed[module] : nullptr);
  }
}

void Q47SimulationEngine::saveFrames(const std::wstring& path) {
  try {
    auto document = roots_.xml->createDocument();
    auto root = document->createRoot(L"Frames");
    root->appendChild(L"ProductName", roots_.productName);
    for (std::uint8_t module = 0; module < kQ47SimModules; ++module) {
      zelk::Attributes* item = moduleItem(module);
      if (item == nullptr) continue;
      const zelk::LongArray& ids = item->find("Card Ids").getValueAsLongArray();
      const zelk::LongArray& inputs = item->find("Card Inputs").getValueAsLongArray();
      const zelk::LongArray& outputs = item->find("Card Outputs").getValueAsLongArray();
      const std::int32_t gpioId = item->find("GPIO Id").getValueAsLong();
      // A module whose ids are all 0 gets no frame, so applying the saved file treats it as
      // absent.
      const bool anyCard = gpioId != 0 || std::any_of(ids.begin(), ids.end(), [](std::int32_t id) { return id != 0; });
      if (!anyCard) continue;
      auto frame = root->appendChild(L"Frame");
      frame->appendChild(L"Address", std::to_wstring(module));
      // Ids are written in hexadecimal, so 57 becomes "39". Type 72 would come out as "48" but is
      // stored as "38", which q47SimReadCard takes unchanged.
      auto addCard = [](xml::Node& parent, std::size_t slot, std::int32_t id, std::int32_t in, std::int32_t out) {
        auto card = parent.appendChild(L"Card");
        card->appendChild(L"Slot", std::to_wstring(slot));
        // Type 72 is kept as the type its slot reports for it.
        card->appendChild(L"Id", q47SimHexText(id == 72 ? 0x38 : id));
        card->appendChild(L"Inputs", std::to_wstring(in));
        card->appendChild(L"Outputs", std::to_wstring(out));
      };
      auto cards = frame->appendChild(L"Cards");
      for (std::size_t slot = 0; slot < ids.size(); ++slot) {
        // An empty slot needs no entry, since a slot missing from "Cards" is read back as empty.
        if (ids[slot] == 0) continue;
        addCard(*cards, slot, ids[slot], slot < inputs.size() ? inputs[slot] : 0,
                slot < outputs.size() ? outputs[slot] : 0);
      }
      if (gpioId != 0) {
        auto gpio = frame->appendChild(L"GPIO");
        addCard(*gpio, q47::kGpioSlot, gpioId, item->find("GPIO Inputs").getValueAsLong(),
                item->find("GPIO Outputs").getValueAsLong());
      }
    }
    document->save(path);
    // The hash loadFrames will find in the written file.
    auto written = roots_.xml->createDocument();
    written->load(path);
    // Reached only when both the save and the reading back succeed; after a failure the earlier
    // hash stays in force.
    lastHash_ = written->hash();
  } catch (const xml::SaveFailedException& error) {
    post(error.getMessage());
  } catch (...) {
    post(zelk::currentExceptionText());
  }
}

}  // namespace q47simulation
