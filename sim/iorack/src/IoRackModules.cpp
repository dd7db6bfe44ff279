/*
 * Plays the modules of a rack: finds frames in the console's byte stream, checks their end byte
 * and builds the replies. fromSystem fills the modules and card descriptions from XML. take
 * collects bytes in current_ across calls and passes a frame whose end byte matches to answer,
 * which picks the module by the address in the start byte. command changes a contact between takes
 * and leaves the new slot status in unsolicited_, which the next take returns ahead of its
 * replies.
 */
#include "iorack/IoRackModules.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "platform/text.h"
#include "platform/xml.h"

namespace iorack {

namespace {

// A missing element throws std::runtime_error with its name, and text that does not start with a
// number makes std::stol throw. Base 16 needs no prefix: "1A" gives 26.
std::int32_t rackNumber(const plat::XmlNode& parent, const wchar_t* name, int base = 10) {
  const auto found = parent.selectSingle(name);
  if (!found) throw std::runtime_error("no " + plat::toUtf8(name));
  return static_cast<std::int32_t>(std::stol(plat::toUtf8(found->text()), nullptr, base));
}

plat::XmlDocument rackDocument(const std::wstring& path) {
  plat::XmlDocument document;
  if (const auto error = document.loadFile(path)) throw std::runtime_error("cannot read " + plat::toUtf8(path));
  return document;
}

}  // namespace

// The result is the table's spelling, not the caller's, because fromSystem builds a file name from
// it and Linux file names are normally case-sensitive.
std::string rackModelName(const std::string& word) {
  static const char* const kModels[] = {"Ke1", "Ke1k", "Ta2",  "Ru2r", "De2d", "Ke3k",
                                        "Zo4", "Ze4v", "Ke5k", "Di6",  "Ta6r", "Ke7k"};
  for (const char* model : kModels) {
    const std::string name(model);
    // The sizes are compared first because std::equal reads as many characters from word as name
    // has.
    if (name.size() == word.size() && std::equal(name.begin(), name.end(), word.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return name;
  }
  return {};
}

std::wstring rackSystemFolder() {
  char path[4096];
  // readlink adds no terminating zero, so the string is built from the returned length. A program
  // at /opt/rack/bin gives /opt/rack/system; if the link cannot be read, the folder is relative to
  // the current directory.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return L"system";
  const std::string file(path, static_cast<std::size_t>(length));
  return plat::fromUtf8(file.substr(0, file.rfind('/')) + "/system");
}

IoRackModules::IoRackModules(std::map<std::uint8_t, IoRackModule> modules,
                             q47simulation::Q47CardDescriptions descriptions)
    : modules_(std::move(modules)), descriptions_(std::move(descriptions)) {}

IoRackModules IoRackModules::fromSystem(const std::wstring& systemFolder, const std::string& model, int stageboxes) {
  const std::wstring folder = systemFolder + L"/q47simulation/";
  q47simulation::Q47CardDescriptions descriptions;
  for (const auto& card : rackDocument(folder + L"Q47Cards.xml").node().selectAll(L"Cards/Card")) {
    const auto type = static_cast<std::uint8_t>(rackNumber(card, L"Id", 16));
    descriptions[type] = {type, rackNumber(card, L"I2S_I8S") == 1,
                          static_cast<std::uint8_t>(rackNumber(card, L"CommandField")),
                          static_cast<std::uint8_t>(rackNumber(card, L"StatusField"))};
  }
  std::map<std::uint8_t, IoRackModule> modules;
  const auto document = rackDocument(folder + L"DefaultCardsFixed_" + plat::fromUtf8(model) + L".xml");
  for (const auto& frame : document.node().selectAll(L"Frames/Frame")) {
    const std::int32_t address = rackNumber(frame, L"Address");
    // A count of 2 keeps addresses 0, 1 and 2, and 0 keeps just the local unit; a negative count
    // lifts this limit but not the one of 6.
    if (address < 0 || address > 6 || (stageboxes >= 0 && address > stageboxes)) continue;
    IoRackModule& module = modules[static_cast<std::uint8_t>(address)];
    // at() throws std::out_of_range for a slot outside 0..12; a negative number becomes a huge
    // index and is caught the same way.
    for (const auto& card : frame.selectAll(L"Cards/Card"))
      module.slots.at(static_cast<std::size_t>(rackNumber(card, L"Slot"))) = {
          static_cast<std::uint8_t>(rackNumber(card, L"Id", 16)), rackNumber(card, L"Inputs"),
          rackNumber(card, L"Outputs")};
    for (const auto& card : frame.selectAll(L"GPIO/Card"))
      module.slots[12] = {static_cast<std::uint8_t>(rackNumber(card, L"Id", 16)), rackNumber(card, L"Inputs"),
                          rackNumber(card, L"Outputs")};
  }
  IoRackModule box;
  // The map is sorted, so this is the stage box with the lowest address among those kept above.
  if (const auto first = modules.upper_bound(0); first != modules.end()) {
    box = first->second;
  } else {
    box.slots[0] = {26, 8, 0};  // a stage-box microphone card
  }
  // try_emplace leaves a box from the file untouched: with box 1 in the file and a count of 3,
  // boxes 2 and 3 become copies of it. A negative count never enters the loop.
  for (int address = 1; address <= stageboxes && address <= 6; ++address)
    modules.try_emplace(static_cast<std::uint8_t>(address), box);
  return IoRackModules(std::move(modules), std::move(descriptions));
}

// Shared by the status request and command(), so both report a slot in the same form. The slot
// indexes the array unchecked: callers must pass 0..12.
std::vector<std::uint8_t> IoRackModules::slotStatusFrame(std::uint8_t address, const IoRackModule& module,
                                                         std::uint8_t slot) const {
  const auto& card = module.slots[slot];
  const auto& description = q47simulation::q47DescriptionOf(descriptions_, card.type);
  std::vector<std::uint8_t> status = q47simulation::q47SlotStatus(card, description);
  if (slot == q47::kGpioSlot) gpiStatus(module, description.statusLength, status);
  return q47simulation::q47SlotReplyFrame(address, q47::kSlotStatus, slot, status);
}

std::vector<std::uint8_t> IoRackModules::take(std::span<const std::uint8_t> bytes) {
  // A contact the operator moved goes out with the first answer after it.
  std::vector<std::uint8_t> out;
  out.swap(unsolicited_);
  for (std::uint8_t byte : bytes) {
    // A start byte always begins a new frame, so one cut short is discarded and the stream falls
    // back into step. Bytes before the first start byte are skipped.
    if ((byte & 0xC0) == 0x80) {
      current_.assign(1, byte);
    } else if (!current_.empty()) {
      current_.push_back(byte);
      if ((byte & 0xC0) == 0xC0) {
        std::vector<std::uint8_t> frame;
        frame.swap(current_);
        const auto data = std::span<const std::uint8_t>(frame).subspan(1, frame.size() - 2);
        if (q47::endByte(data) == frame.back()) answer(frame, out);
      } else if (current_.size() > q47::kMaxFrameData) {
        current_.clear();
      }
    }
  }
  return out;
}

// framesTaken also counts frames that get no reply, such as those too short or for an address
// without a module. The shortest one handled has four bytes: start, kind, code and end.
void IoRackModules::answer(const std::vector<std::uint8_t>& frame, std::vector<std::uint8_t>& out) {
  ++framesTaken;
  if (frame.size() < 4) return;
  const auto address = static_cast<std::uint8_t>(frame[0] & 0x3F);
  const auto found = modules_.find(address);
  if (found == modules_.end()) return;
  IoRackModule& module = found->second;
  const std::uint8_t kind = frame[1], code = frame[2];
  const std::uint8_t slot = frame.size() > 4 ? frame[3] : 0;
  auto append = [&out](const std::vector<std::uint8_t>& reply) { out.insert(out.end(), reply.begin(), reply.end()); };
  // Setting a field needs a slot and at least one nibble, hence six bytes or more. In a frame of
  // nine, the nibbles are the four bytes at 4..7, between the slot and the end byte.
  if (kind == q47::kKindSet && code == q47::kCommandField && frame.size() > 5) {
    const auto nibbles = std::span<const std::uint8_t>(frame).subspan(4, frame.size() - 5);
    commandFields[{address, slot}] = q47::joinNibbles(nibbles);
    return;
  }
  if (kind != q47::kKindRequest) return;
  switch (code) {
    case q47::kModuleType:
      append(q47simulation::q47ReplyFrame(address, std::vector<std::uint8_t>{q47::kModuleType, 0, module.moduleType}));
      break;
    case q47::kWellness:
      append(q47simulation::q47ReplyFrame(address, std::vector<std::uint8_t>{q47::kWellness, 0, module.wellnessFlags}));
      break;
    case q47::kCommandField:
      if (slot == q47::kAllocationField1 || slot == q47::kAllocationField2) {
        // The allocation covers slots 0..11 without the GPIO slot. The second field is answered
        // from twelve default cards, so the console still gets a reply.
        std::array<q47simulation::Q47SimulatedCard, 12> cards{};
        if (slot == q47::kAllocationField1) std::copy(module.slots.begin(), module.slots.begin() + 12, cards.begin());
        append(q47simulation::q47SlotReplyFrame(address, q47::kCommandField, slot,
                                                q47simulation::q47ChannelAllocation(cards, descriptions_)));
      }
      break;
    case q47::kFumble:
      // The slot is echoed with 0x30 set: slot 5 returns 0x35, slot 12 returns 0x3C.
      if (slot <= q47::kGpioSlot)
        append(q47simulation::q47ReplyFrame(
            address, std::vector<std::uint8_t>{q47::kFumble, static_cast<std::uint8_t>(slot | 0x30)}));
      break;
    case q47::kSlotStatus:
      if (slot == q47::kFrontPanelSlot) {
        append(q47simulation::q47SlotReplyFrame(address, q47::kSlotStatus, slot,
                                                std::vector<std::uint8_t>{module.frontFlags, module.fan}));
      } else if (slot <= q47::kGpioSlot) {
        append(slotStatusFrame(address, module, slot));
      }
      break;
    default:
      break;
  }
}

// The status field of a GPIO card (the last bytes of its slot status) holds
// a bit per input contact, set while the contact is open.
void IoRackModules::gpiStatus(const IoRackModule& module, std::size_t length, std::vector<std::uint8_t>& status) {
  // Without this check the unsigned subtraction below would wrap and the writes would land outside
  // status.
  if (length > status.size()) return;
  const std::size_t field = status.size() - length;
  const auto inputs = static_cast<std::size_t>(std::max<std::int32_t>(module.slots[q47::kGpioSlot].inputs, 0));
  for (std::size_t i = 0; i < inputs && i / 8 < length; ++i) {
    const bool closed = i < module.closedInputs.size() && module.closedInputs[i];
    // Bits are only ever set here, so a closed contact keeps the bit that status came with. With
    // ten inputs, the ninth contact (i = 8) is bit 0 of the second byte.
    if (!closed) status[field + i / 8] |= static_cast<std::uint8_t>(1U << (i % 8));
  }
}

bool IoRackModules::command(const std::string& line, std::string& error) {
  std::istringstream words(line);
  std::string verb;
  long moduleNumber = -1, index = 0, state = -1;
  std::string rest;
  // Reading into rest must fail: a further word after the state makes the line invalid.
  if (!(words >> verb) || verb != "gpi" || !(words >> moduleNumber >> index >> state) || (words >> rest) ||
      (state != 0 && state != 1)) {
    error = "usage: gpi MODULE INDEX 0|1";
    return false;
  }
  // The range is checked before the cast, since 256 would otherwise narrow to 0 and reach the
  // local unit.
  const auto found =
      moduleNumber >= 0 && moduleNumber < 64 ? modules_.find(static_cast<std::uint8_t>(moduleNumber)) : modules_.end();
  if (found == modules_.end()) {
    error = "no module " + std::to_string(moduleNumber);
    return false;
  }
  IoRackModule& module = found->second;
  const std::int32_t inputs = module.slots[q47::kGpioSlot].type != 0 ? module.slots[q47::kGpioSlot].inputs : 0;
  if (index < 1 || index > inputs) {
    error = "module " + std::to_string(moduleNumber) + " has no GPIO input " + std::to_string(index);
    return false;
  }
  // Grown on first use; contacts not yet moved are filled in as open, the same as gpiStatus
  // assumes for missing entries.
  if (module.closedInputs.size() < static_cast<std::size_t>(inputs)) module.closedInputs.resize(inputs, false);
  module.closedInputs[static_cast<std::size_t>(index - 1)] = state == 1;
  // Built after the contact has changed, so the frame carries the new state. Several commands
  // before the next take queue their frames in order, even when a state did not change.
  const std::vector<std::uint8_t> status = slotStatusFrame(found->first, module, q47::kGpioSlot);
  unsolicited_.insert(unsolicited_.end(), status.begin(), status.end());
  return true;
}

}  // namespace iorack
