/*
 * Runs two setup dialogues entirely on attribute events: the constructor looks the attributes up
 * once, keeps their addresses and subscribes to them, and handle passes a change to the code for
 * the attribute it came from. Opening the row dialogue rebuilds a shared table from knob position
 * to bus number. Turning a knob moves through that table and arms the row; a select then writes
 * the bus number to the row's values, whose own change event carries it on to the desk's encoder
 * values. Keys use the same arm-then-confirm pattern, with showSelect as the armed flag.
 */
#include "UserButtonSetupImpl.h"

#include <algorithm>
#include <optional>

#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "status/Status.h"
#include "userbuttonsetup/ZelkUserButtonSetup.h"
#include "zelk/HandlerGuard.h"
#include "zelk/NumberText.h"

namespace userbuttonsetup {

namespace {

constexpr char kControlBay[] = "Rovudivado 1";
const char* const kRowNames[] = {"Upper TCX Encoder Assign", "Lower TCX Encoder Assign"};

zelk::Attribute& valueOf(physicaldesk::Bay& bay, const char* button) {
  return bay.buttons().find(button).getAttributes().find("Value");
}

zelk::Attributes& parameterOf(status::Status& status, const char* category, const char* parameter) {
  return status.categories().find(category).parameters().find(parameter).getAttributes();
}

// Gives nullopt when the marker is absent but 0 when no number can be read behind it, so callers
// can tell the two apart. The marker must end in a blank: for "Bus Send 12" and the marker "Bus
// Send " the reading starts at index 8, on " 12", and gives 12.
std::optional<std::int32_t> numberAfter(const std::wstring& text, const std::wstring& marker) {
  const std::size_t at = text.find(marker);
  if (at == std::wstring::npos) return std::nullopt;
  // The reading starts at the blank that ends the marker.
  return zelk::detail::readLeadingLong(std::wstring_view(text).substr(at + marker.size() - 1)).value_or(0);
}

}  // namespace

// The pair becomes counts_: its row member is the length of a row's own value list and also caps
// the bus numbers offered, its encoder member is the length of the desk's list. Names are matched
// exactly; a product not listed gets the defaults of ValueCounts.
ValueCounts valueCountsFor(const std::wstring& product) {
  if (product == L"Ke1") return {16, 16};
  if (product == L"Ke1k") return {24, 8};
  if (product == L"De2d") return {24, 16};
  if (product == L"Ke3k") return {24, 24};
  if (product == L"Zo4" || product == L"Ze4v" || product == L"Ke5k") return {32, 24};
  if (product == L"Ta2" || product == L"Ru2r" || product == L"Di6" || product == L"Ta6r" || product == L"Ke7k") {
    return {32, 32};
  }
  return {};
}

UserButtonSetupImpl::UserButtonSetupImpl(mixer::Mixer& mixer, physicaldesk::PhysicalDesk& desk, status::Status* status)
    : mixer_(mixer) {
  physicaldesk::Bay& bay = desk.bays().find(kControlBay);
  rowSetupKey_ = &valueOf(bay, "SETUP TACTRONIX");
  keySetupKey_ = &valueOf(bay, "SETUP encoder mode");
  subscribe(*rowSetupKey_);
  subscribe(*keySetupKey_);
  // Without a status tree the two desk keys stay subscribed, but handle ignores their presses
  // because bound_ is set only at the end of the full binding below.
  if (status == nullptr) return;

  counts_ =
      valueCountsFor(parameterOf(*status, "System Information", "Product Information").find("Name").getValueAsString());
  zelk::Attributes& rowSetup = parameterOf(*status, "Tactronic User Setup", "SETUP Controls");
  status::Parameters& desk_ = status->categories().find("Desk").parameters();
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const std::string name = "ASSIGN ROW " + std::to_string(r + 1);
    Row& row = rows_[r];
    row.position = &rowSetup.find(name);
    row.label = &rowSetup.find(name + " Label");
    row.select = &rowSetup.find(name + " Select");
    row.showSelect = &rowSetup.find(name + " Show Select");
    row.knob = &rowSetup.find(name + " TACT Knob");
    row.values = &rowSetup.find(name + " User Mode Values");
    // The first row's desk parameter must exist, while the second may be missing; its
    // encoderValues is then null, which rowValuesChanged and rebuildChoices test for.
    status::Parameter* encoder = r == 0 ? &desk_.find(kRowNames[0]) : desk_.lookup(kRowNames[1]);
    row.encoderValues = encoder != nullptr ? &encoder->getAttributes().find("User Mode Values") : nullptr;
  }
  zelk::Attributes& keySetup = parameterOf(*status, "Encoder Mode User Setup", "SETUP Controls");
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    const std::string name = "ASSIGN USER " + std::to_string(k + 1);
    Key& key = keys_[k];
    key.label = &keySetup.find(name + " Label");
    key.displayLabel = &keySetup.find(name + " Display Label");
    key.select = &keySetup.find(name + " Select");
    key.showSelect = &keySetup.find(name + " Show Select");
    key.assigned = &keySetup.find(name + " Assigned");
  }
  eqUnit_ = &parameterOf(*status, "Settings", "EQ Unit Selection").find("Value");
  if (status::Category* information = status->categories().lookup("System Information")) {
    if (status::Parameter* core = information->parameters().lookup("Core")) {
      expanded_ = core->getAttributes().lookup("Expanded Stereo Busses Mode");
    }
  }
  for (Row& row : rows_)
    subscribe(*row.knob);
  for (Row& row : rows_)
    subscribe(*row.select);
  for (Row& row : rows_)
    subscribe(*row.values);
  for (Key& key : keys_)
    subscribe(*key.label);
  for (Key& key : keys_)
    subscribe(*key.select);
  subscribe(*eqUnit_);
  if (expanded_ != nullptr) subscribe(*expanded_);
  bound_ = true;
}

// The subscribed attributes are held as plain pointers, so the trees that own them must outlive
// this object.
UserButtonSetupImpl::~UserButtonSetupImpl() {
  for (zelk::Attribute* attribute : subscriptions_)
    attribute->removeEventSink(this);
}

void UserButtonSetupImpl::subscribe(zelk::Attribute& attribute) {
  attribute.addEventSink(this);
  subscriptions_.push_back(&attribute);
}

void UserButtonSetupImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(ZelkUserButtonSetup::pluginName, L"a setup change was not handled", [&] { handle(attribute); });
}

// Matches by address, not by name, since several rows and keys have attributes of the same role. A
// subscribed attribute that matches nothing here, such as expanded_, is ignored: its value is read
// when passesStereo next needs it.
void UserButtonSetupImpl::handle(zelk::Attribute& attribute) {
  if (&attribute == rowSetupKey_) {
    if (attribute.getValueAsLong() == 1 && bound_) rebuildChoices();
    return;
  }
  if (&attribute == keySetupKey_) {
    if (attribute.getValueAsLong() != 1 || !bound_) return;
    for (Key& key : keys_)
      key.showSelect->setValue(std::int32_t{0});
    // Opening the dialogue shows what is stored, which drops a label that was picked earlier but
    // not confirmed.
    for (Key& key : keys_)
      key.displayLabel->setValue(key.assigned->getValueAsString());
    return;
  }
  if (&attribute == eqUnit_) {
    for (Key& key : keys_)
      applyEqNaming(key);
    return;
  }
  for (Row& row : rows_) {
    if (&attribute == row.knob) return knobTurned(row);
    if (&attribute == row.select) return rowSelected(row);
    if (&attribute == row.values) return rowValuesChanged(row);
  }
  for (Key& key : keys_) {
    if (&attribute == key.label) return keyLabelChanged(key);
    if (&attribute == key.select) return keySelected(key);
  }
}

void UserButtonSetupImpl::knobTurned(Row& row) {
  // Select is reset before the row is armed: rowSelected does not look at select's value, so a
  // reset arriving while showSelect is 1 would count as a confirmation.
  row.select->setValue(std::int32_t{0});
  row.showSelect->setValue(std::int32_t{1});
  // A relative control: only the direction of a change counts.
  const std::int32_t v = row.knob->getValueAsLong();
  const std::int32_t entries = static_cast<std::int32_t>(choices_.size());
  // Zero returns to the first choice. Otherwise the size of the step is irrelevant: with five
  // choices, current 3 and lastKnob 10, a value of 14 moves to 4 and a value of 2 moves to 2.
  if (v == 0) {
    row.current = 1;
  } else if (v < row.lastKnob) {
    row.current = std::max(row.current - 1, 1);
  } else if (v > row.lastKnob) {
    row.current = std::min(row.current + 1, entries);
  }
  row.lastKnob = v;
  row.position->setValue(row.current);
  const auto found = choices_.find(row.current);
  if (found != choices_.end()) row.label->setValue(found->second);
}

void UserButtonSetupImpl::rowSelected(Row& row) {
  if (row.showSelect->getValueAsLong() != 1) return;
  // A position the choice table cannot hold (set from outside) confirms nothing.
  const std::int32_t position = row.position->getValueAsLong();
  if (position < 0 || position >= static_cast<std::int32_t>(kPositions)) return;
  row.showSelect->setValue(std::int32_t{0});
  // For position 2 standing for bus 3 on a product with a row count of 16, this writes sixteen
  // copies of "3". The write goes to a subscribed attribute, so rowValuesChanged updates the desk
  // without a call from here.
  const std::wstring bus = std::to_wstring(busAt_[static_cast<std::size_t>(position)]);
  row.values->setValue(zelk::StringArray(static_cast<std::size_t>(counts_.row), bus));
}

// Also serves changes made outside the dialogue. Only the first value is used, repeated to the
// desk's own list length, which can differ from the row's.
void UserButtonSetupImpl::rowValuesChanged(Row& row) {
  const zelk::StringArray& values = row.values->getValueAsStringArray();
  if (row.encoderValues == nullptr || values.empty()) return;
  row.encoderValues->setValue(zelk::StringArray(static_cast<std::size_t>(counts_.encoder), values.front()));
}

// Positions are consecutive, bus numbers need not be: with four buses of which the second is of
// kind 2, and none held back by passesStereo, positions 1, 2 and 3 stand for buses 1, 3 and 4.
// Position 0 is never assigned here.
void UserButtonSetupImpl::rebuildChoices() {
  choices_.clear();
  busAt_.fill(0);
  std::int32_t bus = 1;
  std::int32_t position = 1;
  mixer::Channels& channels = mixer_.channels();
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    const zelk::Attribute* type = channel.getAttributes().lookup("Type");
    if (type == nullptr || type->getType() != zelk::kTypeString || type->getValueAsString() != L"Bus") continue;
    if (bus > counts_.row) continue;
    const std::int32_t kind = busKind(channel.getName());
    if ((kind == 0 || kind == 1) && passesStereo(bus) && position < static_cast<std::int32_t>(kPositions)) {
      choices_[position] = channel.functions()
                               .find("Labels")
                               .parameters()
                               .find("Short User")
                               .getAttributes()
                               .find("Text")
                               .getValueAsString();
      busAt_[static_cast<std::size_t>(position)] = bus;
      ++position;
    }
    // Buses that are not offered still use up a number. passesStereo builds the channel name "N
    // Bus" from this count, so it has to stay in step with the channel names.
    ++bus;
  }
  // Disarms the rows, so a select does nothing until a knob has been turned against the new table.
  for (Row& row : rows_)
    row.showSelect->setValue(std::int32_t{0});
  for (Row& row : rows_) {
    if (row.encoderValues == nullptr) continue;
    const zelk::StringArray& values = row.encoderValues->getValueAsStringArray();
    row.label->setValue(busLabel(values.empty() ? std::wstring() : values.front()));
  }
}

// Returns -1 when no channel has that name; otherwise the bus's type number, which busLabel uses
// as an index into its prefixes.
std::int32_t UserButtonSetupImpl::busKind(const std::string& name) const {
  mixer::Channel* channel = mixer_.channels().lookup(name);
  if (channel == nullptr) return -1;
  return channel->functions().find("Bus").parameters().find("Type").getAttributes().find("AudioValue").getValueAsLong();
}

// Refuses a number only if it is even, the expanded mode is off or absent, and the channel "N Bus"
// has a Link Type of 2. A missing channel or attribute passes.
bool UserButtonSetupImpl::passesStereo(std::int32_t number) const {
  if (expanded_ != nullptr && expanded_->getValueAsLong() != 0) return true;
  if (number % 2 != 0) return true;
  const mixer::Channel* channel = mixer_.channels().lookup(std::to_string(number) + " Bus");
  const zelk::Attribute* link = channel != nullptr ? channel->getAttributes().lookup("Link Type") : nullptr;
  return link == nullptr || link->getValueAsLong() != 2;
}

// A value of "5" whose channel "5 Bus" is of kind 1 becomes "Grp 5". An unknown channel or a kind
// outside 0 to 2 gives an empty label; the range test also guards the array index.
std::wstring UserButtonSetupImpl::busLabel(const std::wstring& value) const {
  static const wchar_t* const kPrefixes[] = {L"Aux ", L"Grp ", L"Mtx "};
  const std::int32_t kind = busKind(plat::narrowLow8(value) + " Bus");
  return kind >= 0 && kind <= 2 ? kPrefixes[kind] + value : std::wstring();
}

// Labels without "Bus Send " are valid as they are. One with an even number that passesStereo
// refuses is shown as "Empty", and since keySelected stores the display label, confirming it
// assigns "Empty" and not the picked text.
void UserButtonSetupImpl::keyLabelChanged(Key& key) {
  const std::wstring label = key.label->getValueAsString();
  const std::optional<std::int32_t> number = numberAfter(label, L"Bus Send ");
  const bool valid = !number || number.value() % 2 != 0 || passesStereo(number.value());
  key.displayLabel->setValue(valid ? label : std::wstring(L"Empty"));
  key.select->setValue(std::int32_t{0});
  key.showSelect->setValue(std::int32_t{1});
}

void UserButtonSetupImpl::keySelected(Key& key) {
  if (key.showSelect->getValueAsLong() != 1) return;
  key.showSelect->setValue(std::int32_t{0});
  key.assigned->setValue(key.displayLabel->getValueAsString());
  // The label may have been picked in the other unit's spelling, so the new assignment is brought
  // into line at once.
  applyEqNaming(key);
}

// Switches between the plain and the suffixed name: with the unit at 1, "LF EQ Q" becomes "LF EQ Q
// BWOCT", and any other unit turns it back. Whole names are compared, so other assignments stay
// untouched and repeated calls do not add a second suffix.
void UserButtonSetupImpl::applyEqNaming(Key& key) {
  static const wchar_t* const kQ[] = {L"HMF EQ Q", L"LMF EQ Q", L"LF EQ Q", L"HF EQ Q"};
  const std::wstring suffix = L" BWOCT";
  const std::wstring value = key.assigned->getValueAsString();
  const bool octaves = eqUnit_->getValueAsLong() == 1;
  for (const wchar_t* q : kQ) {
    if (value == q || value == q + suffix) {
      key.assigned->setValue(octaves ? q + suffix : std::wstring(q));
      return;
    }
  }
}

}  // namespace userbuttonsetup
