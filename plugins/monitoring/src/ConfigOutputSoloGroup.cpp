/*
 * Edits the output solo group of the studio named in the bay's monitor mode. build() counts the
 * buses and fixes the number of keys once; each mode change then drops the old keys, looks up the
 * new studio's group and adds keys for it. A key press writes the group first and then mirrors the
 * change to the display attribute. group_ is null whenever no usable studio is selected, and the
 * handlers rely on that.
 */
#include "ConfigOutputSoloGroup.h"

#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace monitoring {

namespace {

// Eleven characters with the trailing space; modeChanged() cuts the studio name at that same
// length, so the two must change together.
constexpr wchar_t kOutputSolo[] = L"OUTPUTSOLO ";
// Zero is kept for "None", so numbered keys start at 1 and key k stands for array index k - 1.
constexpr std::int32_t kNone = 0;

}  // namespace

ConfigOutputSoloGroup::ConfigOutputSoloGroup(virtualdesk::Bay& bay, graphicalui::Bay& screens, mixer::Mixer& mixer,
                                             const std::wstring& product)
    : ke1_(product == L"Ke1"), product_(product) {
  init(bay, false);
  try {
    build(bay, screens, mixer);
  } catch (const zelk::NotFoundException&) {
  }
}

// Walks the mixer's channels once to count the buses; if there are several "Monitor" channels, the
// last one is used.
void ConfigOutputSoloGroup::build(virtualdesk::Bay& bay, graphicalui::Bay& screens, mixer::Mixer& mixer) {
  for (std::size_t i = 0; i < mixer.channels().getCount(); ++i) {
    mixer::Channel& channel = mixer.channels().getAt(i);
    const std::wstring& type = channel.getAttributes().find("Type").getValueAsString();
    if (type == L"Monitor") monitor_ = &channel;
    if (type == L"Bus") ++buses_;
  }
  // With 32 buses, a product outside this list gets 16 keys, or 32 if it is the Ke1.
  if (product_ == L"Ke1k" || product_ == L"De2d" || product_ == L"Ke3k")
    keys_ = 24;
  else
    keys_ = ke1_ ? buses_ : buses_ / 2;
  mode_ = &bay.getAttributes().find("SelectedMonitorMode");
  mode_->addEventSink(this);
  // Found last, so a missing screen leaves display_ null while the mode is already followed; the
  // code that shows keys tests for it.
  display_ = &screens.screens().find("BusSelection").getAttributes().find("Current Selection");
}

ConfigOutputSoloGroup::~ConfigOutputSoloGroup() {
  if (mode_ != nullptr) mode_->removeEventSink(this);
}

void ConfigOutputSoloGroup::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(L"Monitoring", L"an output solo group key was not applied", [&] {
    if (&attribute == mode_)
      modeChanged(attribute.getValueAsString());
    else
      util::TouchScreen<80>::attributeChanged(attribute, context);
  });
}

void ConfigOutputSoloGroup::modeChanged(const std::wstring& mode) {
  // Old keys and the old group go first, so a press cannot change the previous studio's group
  // after the mode has moved on.
  removeButtons();
  group_ = nullptr;
  if (mode.find(kOutputSolo) == std::wstring::npos) return;
  // "OUTPUTSOLO MonitorA" gives "MonitorA"; a mode with nothing after the prefix gives an empty
  // name, for which the lookup is still made.
  const std::string output = plat::toUtf8(mode.size() > 11 ? mode.substr(11) : std::wstring());
  addButton("None", kNone);
  mixer::Function* function = monitor_ != nullptr ? monitor_->functions().lookup(output) : nullptr;
  mixer::Parameter* parameter = function != nullptr ? function->parameters().lookup("OUT Solo Group") : nullptr;
  group_ = parameter != nullptr ? parameter->getAttributes().lookup("AudioValue") : nullptr;
  if (group_ == nullptr) return;
  // A group shorter than the bus count is replaced by zeros, not extended, so its earlier members
  // are dropped.
  if (group_->getValueAsLongArray().size() < buses_) group_->setValue(zelk::LongArray(buses_, 0));
  showGroup();
  // Numbered keys are added only once the group is known; without it the page offers just "None".
  for (std::size_t i = 1; i <= keys_; ++i)
    addButton("K" + std::to_string(i) + " 80", static_cast<std::int32_t>(i));
}

void ConfigOutputSoloGroup::showGroup() {
  if (display_ == nullptr) return;
  // Works on a copy, so fitting it to the key count leaves the group alone: 48 buses on 24 keys
  // show entries 0 to 23.
  zelk::LongArray shown = group_->getValueAsLongArray();
  shown.resize(keys_, 0);
  display_->setValue(shown);
}

void ConfigOutputSoloGroup::buttonPressed(std::int32_t id) {
  if (id == kNone) {
    // Without the output's group (a studio lacking it) only the keys shown
    // are cleared.
    if (group_ != nullptr) group_->setValue(zelk::LongArray(buses_, 0));
    if (display_ != nullptr) display_->setValue(zelk::LongArray(buses_, 0));
    return;
  }
  if (group_ == nullptr || id < 1) return;
  const std::size_t k = static_cast<std::size_t>(id);
  const zelk::LongArray& group = group_->getValueAsLongArray();
  if (k > group.size()) return;
  // Taken from the first bus before anything is written, so both buses of a key end up equal even
  // if they differed before.
  const std::int32_t value = group[k - 1] == 0 ? 1 : 0;
  group_->setValueAt(k - 1, value);
  // With 48 buses, key 3 writes index 2 above and index 24 + 2 = 26 here; on the Ke1 a key stands
  // for one bus and this step is skipped.
  if (!ke1_ && buses_ / 2 + k - 1 < group_->getValueAsLongArray().size()) group_->setValueAt(buses_ / 2 + k - 1, value);
  if (display_ != nullptr && k - 1 < display_->getValueAsLongArray().size()) display_->setValueAt(k - 1, value);
}

}  // namespace monitoring
