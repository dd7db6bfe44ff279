/*
 * Turns a change of the bay's mode into either a point for the patch page or a set of touch keys,
 * and presses of those keys into edits of one bus-selection array. modeChanged clears the old keys
 * and picks the branch; openBusAssignment sets editedArray_, sizes both arrays and adds the keys;
 * buttonPressed later gets the id given there and changes editedArray_ and display_ together. The
 * two arrays are indexed differently: display_ has one slot per key, editedArray_ one element per
 * bus and then per master, and masterElement and the second-half offset translate between them.
 */
#include "ConfigTalkbackOsc.h"

#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"
#include "zelk/ItemReference.h"

namespace talkback {

namespace {

// Bus keys take the ids 1 to keys_ and master keys the ids after them, so 0 is free for the key
// that empties the selection; with 24 bus keys and 4 masters the ids run from 0 to 28.
constexpr std::int32_t kNone = 0;

// The patch page's point of each patch mode: (mode, point type, point).
constexpr struct {
  const wchar_t* mode;
  const char* type;
  const char* point;
} kPatchModes[] = {
    {L"OSC OUT PATCH", "Generator Output", "Generator L"},
    {L"TALK IN PATCH", "Talkback Input", "Talkback Input"},
    {L"TALK EXT PATCH", "Talkback Input", "External Talkback"},
    {L"TALK RET PATCH", "Talkback Return", "Return Talkback Input"},
};

// The bus selection each bus-assignment mode edits: (mode, module, parameter).
constexpr struct {
  const wchar_t* mode;
  bool oscillator;
  const char* parameter;
} kBusAssignModes[] = {
    {L"OSC BUS ASSIGN", true, "Assigned Busses"},
    {L"TALK PRESET1 BUS ASSIGN", false, "Preset1 Selection"},
    {L"TALK PRESET2 BUS ASSIGN", false, "Preset2 Selection"},
    {L"TALK PRESET3 BUS ASSIGN", false, "Preset3 Selection"},
};

// The channel the attachment chain of the channel ends at.
mixer::Channel& chainEnd(mixer::Channel& channel) {
  mixer::Channel* at = &channel;
  // The bound ends the walk when channels refer to each other in a ring; a channel that names
  // itself or no channel ends it at once.
  for (std::size_t guard = 0; guard < 1024; ++guard) {
    const zelk::Attribute* last = at->getAttributes().lookup("Last Attached Channel");
    auto* next = last != nullptr ? dynamic_cast<mixer::Channel*>(last->getValueAsItemReference().getItem()) : nullptr;
    if (next == nullptr || next == at) break;
    at = next;
  }
  return *at;
}

}  // namespace

ConfigTalkbackOsc::ConfigTalkbackOsc(virtualdesk::Bay& bay, graphicalui::Bay& screens, mixer::Mixer& mixer,
                                     patch::Patch& patch, zelk::Attribute* expanded, const std::wstring& product)
    : patch_(patch), expanded_(expanded), ke1_(product == L"Ke1"), product_(product) {
  init(bay, false);
  try {
    // What build found before a missing item stays in use: without the screen "BusSelection",
    // which is looked up last, the patch modes still work.
    build(bay, screens, mixer);
  } catch (const zelk::NotFoundException&) {
  }
}

void ConfigTalkbackOsc::build(virtualdesk::Bay& bay, graphicalui::Bay& screens, mixer::Mixer& mixer) {
  channels_ = &mixer.channels();
  for (std::size_t i = 0; i < channels_->getCount(); ++i) {
    const std::wstring& type = channels_->getAt(i).getAttributes().find("Type").getValueAsString();
    if (type == L"Bus") ++buses_;
    if (type == L"Master") ++masters_;
  }
  if (product_ == L"Ke1k" || product_ == L"De2d" || product_ == L"Ke3k") {
    keys_ = 24;
    offset_ = 8;
  } else {
    keys_ = ke1_ ? buses_ : buses_ / 2;
  }
  generator_ = &mixer.systemModules().find("Generator");
  talkback_ = &mixer.systemModules().find("Talkback");
  mode_ = &bay.getAttributes().find("SelectedTalkbackMode");
  // Watched after the counts and modules are set, since modeChanged relies on them; the points and
  // the display found below are tested for null where they are used.
  mode_->addEventSink(this);
  pointLeft_ = &bay.getAttributes().find("SelectedPatchPoint L");
  pointRight_ = &bay.getAttributes().find("SelectedPatchPoint R");
  display_ = &screens.screens().find("BusSelection").getAttributes().find("Current Selection");
}

ConfigTalkbackOsc::~ConfigTalkbackOsc() {
  if (mode_ != nullptr) mode_->removeEventSink(this);
}

void ConfigTalkbackOsc::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(L"Talkback", L"a talkback page change was not applied", [&] {
    if (&attribute == mode_)
      modeChanged(attribute.getValueAsString());
    else
      util::TouchScreen<80>::attributeChanged(attribute, context);
  });
}

void ConfigTalkbackOsc::modeChanged(const std::wstring& mode) {
  // The keys of the previous mode go first, or they would stay beside those of the new one.
  removeButtons();
  for (const auto& patchMode : kPatchModes)
    if (mode == patchMode.mode) {
      selectPoint(patchMode.type, patchMode.point);
      return;
    }
  for (const auto& busMode : kBusAssignModes)
    if (mode == busMode.mode) {
      openBusAssignment(busMode.oscillator ? generator_ : talkback_, busMode.parameter);
      return;
    }
  editedArray_ = nullptr;
  if (pointLeft_ != nullptr) pointLeft_->setValue(zelk::ItemReference());
  if (pointRight_ != nullptr) pointRight_->setValue(zelk::ItemReference());
}

// L takes the point when the patch has it, else keeps its value; R empties.
void ConfigTalkbackOsc::selectPoint(const char* type, const char* point) {
  patch::PatchPointTypes& types = patch_.patchPointTypes();
  if (pointLeft_ != nullptr && types.contains(type) && types.get(type).patchPoints().contains(point))
    pointLeft_->setValue(
        static_cast<const zelk::GenericItem&>(types.get(type).patchPoints().get(point)).getReference());
  if (pointRight_ != nullptr) pointRight_->setValue(zelk::ItemReference());
}

void ConfigTalkbackOsc::openBusAssignment(mixer::SystemModule* module, const char* parameter) {
  addButton("None", kNone);
  mixer::Parameter* found = module != nullptr ? module->parameters().lookup(parameter) : nullptr;
  editedArray_ = found != nullptr ? found->getAttributes().lookup("AudioValue") : nullptr;
  if (editedArray_ == nullptr || display_ == nullptr) {
    // One null pointer then tells buttonPressed that the array or the display is missing, and the
    // "None" key added above does nothing.
    editedArray_ = nullptr;
    return;
  }
  // An array saved shorter than the buses and masters is padded once.
  if (editedArray_->getValueAsLongArray().size() < buses_ + masters_) {
    // setEdited drops writes past the end, so without the padding the last buses or masters could
    // not be switched on: 64 buses and 4 masters need 68 elements.
    zelk::LongArray padded = editedArray_->getValueAsLongArray();
    padded.resize(buses_ + masters_, 0);
    editedArray_->setValue(padded);
  }
  // Has to come before the keys are shown, because setShown ignores a slot the array does not
  // have.
  display_->setValue(zelk::LongArray(keys_ + masters_, 0));
  for (std::size_t key = 1; key <= keys_; ++key) {
    addButton("K" + std::to_string(key) + " 80", static_cast<std::int32_t>(key));
    showBusKey(key);
  }
  if (masters_ == 0 || keys_ == 0) return;
  // The masters start on the next block of 16 keys: 24 bus keys give (23 & ~15) + 17 = 33, and 16
  // give 17. The return above also keeps keys_ - 1 from wrapping at 0.
  const std::size_t first = ((keys_ - 1) & ~std::size_t{15}) + 17;
  for (std::size_t j = 0; j < masters_; ++j) {
    addButton("K" + std::to_string(first + j) + " 80", static_cast<std::int32_t>(keys_ + j + 1));
    setShown(keys_ + j, edited(masterElement(j + 1)));
  }
}

// Takes a master counted from 1. With 64 buses and 24 keys at offset 8, master 1 is 32 + 8 + 24 +
// 1 - 1 = 64, the first element after the buses; on the Ke1 keys_ is the bus count, so the masters
// follow the buses directly.
std::size_t ConfigTalkbackOsc::masterElement(std::size_t master) const {
  return ke1_ ? master + keys_ - 1 : buses_ / 2 + offset_ + keys_ + master - 1;
}

mixer::Channel* ConfigTalkbackOsc::busOf(std::size_t key) const {
  return channels_ != nullptr ? channels_->lookup(std::to_string(key) + " Bus") : nullptr;
}

// The channel at the end of the chain decides for the bus; a missing width, or one that is not a
// long, counts as not stereo.
bool ConfigTalkbackOsc::isStereo(mixer::Channel& bus) const {
  const zelk::Attribute* width = chainEnd(bus).getAttributes().lookup("Width");
  return width != nullptr && width->getType() == zelk::kTypeLong && width->getValueAsLong() > 1;
}

void ConfigTalkbackOsc::showBusKey(std::size_t key) {
  const std::size_t e = key - 1;
  mixer::Channel* bus = busOf(key);
  if (ke1_ || !isExpanded() || bus == nullptr || !isStereo(*bus)) {
    setShown(e, edited(e));
    return;
  }
  const std::int32_t a = edited(e);
  // The same bus has a second element half the bus count further on: with 64 buses key 5 combines
  // elements 4 and 36, and the values 0 and 1 there show as 3.
  const std::int32_t b = edited(buses_ / 2 + e);
  setShown(e, a == 1 && b == 1 ? 1 : a == 1 ? 2 : a == 0 && b == 0 ? 0 : 3);
}

void ConfigTalkbackOsc::buttonPressed(std::int32_t id) {
  if (editedArray_ == nullptr || id < 0) return;
  const std::size_t n = static_cast<std::size_t>(id);
  if (n == 0) {
    editedArray_->setValue(zelk::LongArray(buses_ + masters_, 0));
    display_->setValue(zelk::LongArray(keys_ + masters_, 0));
  } else if (n > keys_) {
    // Master keys have two states in every mode. With 24 bus keys, id 25 is display slot 24 and
    // master 1.
    const std::int32_t next = shown(n - 1) == 0 ? 1 : 0;
    setShown(n - 1, next);
    setEdited(masterElement(n - keys_), next);
  } else {
    pressBusKey(n);
  }
}

void ConfigTalkbackOsc::pressBusKey(std::size_t key) {
  const std::size_t e = key - 1;
  mixer::Channel* bus = busOf(key);
  const bool stereo = bus != nullptr && isStereo(*bus);
  const bool fourStates = !ke1_ && isExpanded() && stereo;
  // A state left from the expanded mode still steps into the two-state range: a shown 3 gives 4 %
  // 2 = 0, a shown 2 gives 3 % 2 = 1.
  const std::int32_t next = (shown(e) + 1) % (fourStates ? 4 : 2);
  const std::size_t secondHalf = buses_ / 2 + e;
  // For key 1, e - 1 wraps to a huge index, which the range checks in setEdited and setShown
  // discard.
  const std::size_t partner = bus != nullptr && &chainEnd(*bus) == bus ? e + 1 : e - 1;
  switch (next) {
    case 0:
      setEdited(e, 0);
      if (!ke1_) {
        setEdited(secondHalf, 0);
      } else if (bus != nullptr) {
        const mixer::Function* function = bus->functions().lookup("Bus");
        const mixer::Parameter* type = function != nullptr ? function->parameters().lookup("Type") : nullptr;
        const zelk::Attribute* value = type != nullptr ? type->getAttributes().lookup("AudioValue") : nullptr;
        if (value != nullptr && value->getValueAsLong() == 2) {
          setEdited(partner, 0);
          setShown(partner, 0);
        }
      }
      break;
    case 1:
      setEdited(e, 1);
      if (isExpanded()) {
        setEdited(secondHalf, 1);
      } else if (stereo) {
        setEdited(partner, 1);
        setShown(partner, 1);
      }
      break;
    case 2:
      setEdited(e, 1);
      if (fourStates) setEdited(secondHalf, 0);
      break;
    default:
      setEdited(e, 0);
      if (fourStates) setEdited(secondHalf, 1);
      break;
  }
  setShown(e, next);
}

std::int32_t ConfigTalkbackOsc::edited(std::size_t element) const {
  const zelk::LongArray& values = editedArray_->getValueAsLongArray();
  return element < values.size() ? values[element] : 0;
}

std::int32_t ConfigTalkbackOsc::shown(std::size_t element) const {
  const zelk::LongArray& values = display_->getValueAsLongArray();
  return element < values.size() ? values[element] : 0;
}

void ConfigTalkbackOsc::setEdited(std::size_t element, std::int32_t value) {
  if (element < editedArray_->getValueAsLongArray().size()) editedArray_->setValueAt(element, value);
}

void ConfigTalkbackOsc::setShown(std::size_t element, std::int32_t value) {
  if (element < display_->getValueAsLongArray().size()) display_->setValueAt(element, value);
}

}  // namespace talkback
