/*
 * Shows bus choices on an encoder row through three ranked modes and decides which of them may
 * write to the row. FollowLogic receives key and status changes and passes them by row name
 * through AssignLogics to that row's AssignLogic, which switches modes; the mode then writes bus
 * texts to its EncoderRow. The follow and fast-assign modes also listen to attributes themselves,
 * so a row can change without a press. The modes of both rows work on the same LED, modifier and
 * mapping modes, so one row's write is seen by the other. Listeners register by raw pointer and
 * must unregister before they die.
 */
#include "AssignModes.h"

#include <algorithm>

#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "tcxencoderassign/ZelkTCXEncoderAssign.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace tcxencoderassign {

namespace {

constexpr wchar_t kBus[] = L" Bus";
constexpr wchar_t kFastAssignMapping[] = L"TCXEncoderFastAssign";
constexpr wchar_t kFastAssignModifier[] = L"Fast Assign";
constexpr char kControlBay[] = "Rovudivado 1";

// The text with its first " Bus" taken out; false when it has none.
bool withoutBus(const std::wstring& text, std::wstring& rest) {
  // The space belongs to the match: in "3 Bus" it is found at 1, so the rest is "3" without a
  // trailing blank.
  const std::size_t at = text.find(kBus);
  if (at == std::wstring::npos) return false;
  rest = text.substr(0, at) + text.substr(at + std::char_traits<wchar_t>::length(kBus));
  return true;
}

zelk::Attributes& parameterOf(status::Status& status, const char* category, const std::string& parameter) {
  return status.categories().find(category).parameters().find(parameter).getAttributes();
}

// Only the parameter and its attribute may be missing here and give null; the category is still
// fetched with find, as in parameterOf.
zelk::Attribute* lookupParameter(status::Status& status, const char* category, const std::string& parameter,
                                 const char* attribute) {
  status::Parameter* found = status.categories().find(category).parameters().lookup(parameter);
  return found != nullptr ? found->getAttributes().lookup(attribute) : nullptr;
}

}  // namespace

// --- User -----------------------------------------------------------------------------------------------------------

UserMode::UserMode(EncoderRow& row, zelk::Attribute& userValues, zelk::Attribute& defaultValues, zelk::Attribute& led)
    : AssignMode(row), userValues_(userValues), defaultValues_(defaultValues), led_(led) {}

bool UserMode::reapply() {
  row_.applyValues((useDefaults_ ? defaultValues_ : userValues_).getValueAsStringArray());
  return true;
}

// Flips the choice without touching the row; AssignLogic::press calls select afterwards, and that
// shows the values if User is the current mode. While a higher mode holds the row, the new choice
// appears only on fallback.
void UserMode::pressed() {
  const bool old = useDefaults_;
  useDefaults_ = !useDefaults_;
  // The LED takes the old flag because that equals "user values now": the first press finds
  // useDefaults_ true, clears it and writes 1.
  led_.setValue(std::int32_t{old ? 1 : 0});
}

// --- Follow ---------------------------------------------------------------------------------------------------------

FollowMode::FollowMode(EncoderRow& row, zelk::Attribute& activeOutputSolo) : AssignMode(row), solo_(activeOutputSolo) {}

FollowMode::~FollowMode() { deactivate(); }

void FollowMode::ended() {
  if (sink_ != nullptr) sink_->modeEnded(kFollow);
}

// Works as a toggle: a second activation while active switches following off and returns false,
// which makes AssignLogic::select fall back to a lower mode.
bool FollowMode::activate() {
  if (active_) {
    deactivate();
    return false;
  }
  active_ = true;
  solo_.addEventSink(this);
  const std::wstring solo = solo_.getValueAsString();
  std::wstring bus;
  if (solo.empty()) {
    // With no solo the lower mode's buses are shown, yet true is still returned: the mode stays
    // active and waits for the next solo.
    ended();
  } else if (withoutBus(solo, bus)) {
    row_.assignBus(bus);
  }
  return true;
}

// Also reached from attributeChanged, where the result is ignored: a solo text without " Bus"
// leaves the row as it was.
bool FollowMode::reapply() {
  std::wstring bus;
  if (!withoutBus(solo_.getValueAsString(), bus)) return false;
  row_.assignBus(bus);
  return true;
}

void FollowMode::deactivate() {
  // Makes a repeated call harmless, so the destructor can call this after AssignLogic has already
  // done so.
  if (!active_) return;
  active_ = false;
  solo_.removeEventSink(this);
}

void FollowMode::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(ZelkTCXEncoderAssign::pluginName, L"the followed solo was not shown", [&] {
    if (!active_) return;
    // An emptied solo only lends the row to a lower mode. The listener stays registered, so the
    // next solo takes the row back.
    if (solo_.getValueAsString().empty()) {
      ended();
    } else {
      reapply();
    }
  });
}

// --- Fast assign ----------------------------------------------------------------------------------------------------

FastAssignMode::FastAssignMode(EncoderRow& row, const FastAssignParts& parts)
    : AssignMode(row), state_(parts.state), modifier_(parts.modifier), channels_(parts.channels) {
  // Bays without a mapping mode are left out. The text read here is the one restored later if
  // startChoosing finds the bay already on the fast-assign mapping.
  virtualdesk::Bays& bays = parts.desk.bays();
  for (std::size_t i = 0; i < bays.getCount(); ++i) {
    if (zelk::Attribute* mode = bays.getAt(i).getAttributes().lookup("SoloSelectBusMappingMode")) {
      mappingModes_.emplace_back(mode, mode->getValueAsString());
    }
  }
  for (std::size_t i = 0; i < channels_.getCount(); ++i) {
    mixer::Channel& channel = channels_.getAt(i);
    const zelk::Attribute* type = channel.getAttributes().lookup("Type");
    // Only bus channels enter the list, in channel order; busPicked turns an entry's index back
    // into a bus name, so the order matters.
    if (type == nullptr || type->getValueAsString() != L"Bus") continue;
    zelk::Attribute& fastAssign =
        channel.functions().find("Bus").parameters().find("Fast Assign").getAttributes().find("AudioValue");
    busFastAssign_.push_back(&fastAssign);
  }
  // Registration starts after the lookups above, since a constructor that throws never reaches the
  // destructor that unregisters.
  for (zelk::Attribute* attribute : busFastAssign_)
    attribute->addEventSink(this);
  modifier_.addEventSink(this);
}

FastAssignMode::~FastAssignMode() {
  modifier_.removeEventSink(this);
  for (zelk::Attribute* attribute : busFastAssign_)
    attribute->removeEventSink(this);
}

// Unregisters around the write so that this mode does not hear its own change. The other row's
// mode watches the same modifier and does hear it, so attributeChanged has to skip the fast-assign
// text.
void FastAssignMode::setModifierQuietly(const std::wstring& text) {
  modifier_.removeEventSink(this);
  modifier_.setValue(text);
  modifier_.addEventSink(this);
}

// With reset the previous pick is forgotten, so ending without a new pick reports false; without
// it the old pick and the state text stay in force.
void FastAssignMode::startChoosing(bool reset) {
  if (reset) {
    chosen_ = false;
    chosenValue_.clear();
    state_.setValue(std::wstring());
  }
  choosing_ = true;
  for (auto& [mode, saved] : mappingModes_) {
    // A bay already on the fast-assign mapping, for instance through the other row, is skipped.
    // Saving its text would overwrite the one to restore, and endChoosing could not bring the bay
    // back.
    if (mode->getValueAsString() == kFastAssignMapping) continue;
    saved = mode->getValueAsString();
    mode->setValue(std::wstring(kFastAssignMapping));
  }
  setModifierQuietly(kFastAssignModifier);
}

// Undoes startChoosing: each bay gets its saved mapping and the modifier its last text other than
// the fast-assign one. The pick itself stays in chosenValue_ for reapply.
bool FastAssignMode::endChoosing() {
  for (auto& [mode, saved] : mappingModes_)
    mode->setValue(saved);
  deactivate();
  setModifierQuietly(previousModifier_);
  return chosen_;
}

// The first activation opens the choice, the next one closes it. Closing without a pick returns
// false, and the row falls back to User.
bool FastAssignMode::activate() {
  if (!choosing_) {
    startChoosing(true);
    return true;
  }
  return endChoosing();
}

// Returns true in both cases, so AssignLogic never falls back from here; an earlier pick survives
// opening the choice again.
bool FastAssignModeKe1::activate() {
  if (!choosing()) {
    startChoosing(false);
  } else {
    endChoosing();
  }
  return true;
}

bool FastAssignMode::reapply() {
  if (chosenValue_.empty()) return false;
  row_.assignBus(chosenValue_);
  return true;
}

// The list index counts from 0 and bus names from 1, so position 2 looks up "3 Bus". The choice
// stays open after a pick, and a later pick replaces it.
void FastAssignMode::busPicked(std::size_t position) {
  zelk::GenericItem* channel = channels_.lookup(std::to_string(position + 1) + " Bus");
  if (channel == nullptr) {
    traceEncoderAssign(L"the picked bus " + std::to_wstring(position + 1) + L" has no channel");
    return;
  }
  // To the first bus of an attached pair (with a bound, against a loop).
  for (std::size_t step = 0; step <= channels_.getCount(); ++step) {
    // Follows the references until one is null: if "4 Bus" refers to "3 Bus" and that refers to
    // nothing, picking bus 4 shows "3".
    const zelk::Attribute* last = channel->getAttributes().lookup("Last Attached Channel");
    if (last == nullptr || last->getValueAsItemReference().isNull()) break;
    channel = last->getValueAsItemReference().getItem();
  }
  const std::wstring name = plat::widenBytes(channel->getName());
  // A name without " Bus" is taken whole, because substr accepts npos as its length.
  const std::wstring value = name.substr(0, name.find(kBus));
  row_.assignBus(value);
  chosenValue_ = value;
  state_.setValue(std::wstring(L"Active"));
  chosen_ = true;
}

void FastAssignMode::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(ZelkTCXEncoderAssign::pluginName, L"a fast assignment was not shown", [&] {
    if (&attribute == &modifier_) {
      // Keeps the modifier to return to; the fast-assign text is never kept, or ending a choice
      // would leave the modifier on it.
      if (modifier_.getValueAsString() != kFastAssignModifier) previousModifier_ = modifier_.getValueAsString();
      return;
    }
    const auto found = std::find(busFastAssign_.begin(), busFastAssign_.end(), &attribute);
    // Only a change to 1 during an open choice counts as a pick; other values, and changes outside
    // a choice, leave the row alone.
    if (found != busFastAssign_.end() && attribute.getValueAsLong() == 1 && choosing_) {
      busPicked(static_cast<std::size_t>(found - busFastAssign_.begin()));
    }
  });
}

// --- The logic of one row -------------------------------------------------------------------------------------------

AssignLogic::AssignLogic(EncoderRow& row, const AssignLogicParts& parts)
    : user_(std::make_unique<UserMode>(row, parts.userValues, parts.defaultValues, parts.userRowLed)),
      follow_(std::make_unique<FollowMode>(row, parts.activeOutputSolo)) {
  if (parts.ke1) {
    fastAssign_ = std::make_unique<FastAssignModeKe1>(row, parts.fastAssign);
  } else {
    fastAssign_ = std::make_unique<FastAssignMode>(row, parts.fastAssign);
  }
  // FollowMode reports an empty solo through this sink; the other two modes inherit an empty
  // setEventSink.
  follow_->setEventSink(this);
  modes_ = {{kUser, user_.get()}, {kFastAssign, fastAssign_.get()}, {kFollow, follow_.get()}};
}

AssignLogic::~AssignLogic() {
  // Cut first, so that a late solo change cannot call modeEnded while the modes are being deleted.
  follow_->clearEventSink();
  for (AssignMode* mode : {static_cast<AssignMode*>(fastAssign_.get()), static_cast<AssignMode*>(follow_.get()),
                           static_cast<AssignMode*>(user_.get())})
    mode->deactivate();
  fastAssign_.reset();
  follow_.reset();
  user_.reset();
}

// The index in order_ is the rank: User 0, FastAssign 1, Follow 2. An unknown name would give 3,
// so callers check modes_ first.
std::size_t AssignLogic::position(const std::string& mode) const {
  return static_cast<std::size_t>(std::find(order_.begin(), order_.end(), mode) - order_.begin());
}

void AssignLogic::press(const std::string& mode) {
  const auto found = modes_.find(mode);
  if (found == modes_.end()) return;
  found->second->pressed();
  select(mode);
}

void AssignLogic::select(const std::string& mode) {
  const auto found = modes_.find(mode);
  if (found == modes_.end()) return;
  // A lower mode never activates, as switchTo refuses it. The mode already current is activated
  // again, which is how a second press ends Follow or a fast-assign choice.
  if (switchTo(mode) && !found->second->activate()) fallBackBelow(mode);
}

// With Follow current (2), a wanted User (0) gives false; with User current, a wanted Follow
// deactivates User and becomes current.
bool AssignLogic::switchTo(const std::string& mode) {
  const std::size_t current = position(current_);
  const std::size_t wanted = position(mode);
  if (current < wanted) {
    modes_.at(current_)->deactivate();
    current_ = mode;
    return true;
  }
  return current == wanted;
}

void AssignLogic::fallBackBelow(const std::string& mode) {
  // The test comes before the decrement, so the unsigned k stops at 0 without wrapping. From
  // Follow it tries FastAssign, then User, whose reapply returns true, so the walk ends there at
  // the latest.
  for (std::size_t k = position(mode); k-- > 0;) {
    current_ = order_[k];
    if (modes_.at(current_)->reapply()) return;
  }
}

// Walks like fallBackBelow but leaves current_ alone: the ended mode keeps its rank and can show
// its bus again later, and pressing it again still toggles it off.
void AssignLogic::modeEnded(const std::string& mode) {
  for (std::size_t k = position(mode); k-- > 0;) {
    if (modes_.at(order_[k])->reapply()) return;
  }
}

// --- The rows' logics -----------------------------------------------------------------------------------------------

void AssignLogics::add(const std::string& row, std::unique_ptr<AssignLogic> logic) {
  logics_.emplace_back(row, std::move(logic));
}

const AssignLogic* AssignLogics::find(const std::string& row) const {
  for (const auto& [name, logic] : logics_) {
    if (name == row) return logic.get();
  }
  return nullptr;
}

bool AssignLogics::press(const std::string& row, const std::string& mode) {
  // The const find serves both kinds of caller; the logics are stored as non-const objects, so
  // casting the const away is allowed.
  AssignLogic* logic = const_cast<AssignLogic*>(find(row));
  if (logic == nullptr) return false;
  logic->press(mode);
  return true;
}

bool AssignLogics::select(const std::string& row, const std::string& mode) {
  AssignLogic* logic = const_cast<AssignLogic*>(find(row));
  if (logic == nullptr) return false;
  logic->select(mode);
  return true;
}

void AssignLogics::clear() {
  // Resets one by one because the vector's own clear promises no order of destruction.
  for (auto& entry : logics_)
    entry.second.reset();
  logics_.clear();
}

// --- The keys and status values -------------------------------------------------------------------------------------

FollowLogic::FollowLogic(status::Status& status, virtualdesk::VirtualDesk& desk, AssignLogics& logics)
    : logics_(logics) {
  followSolo_ = &parameterOf(status, "Desk", "Current Follow Solo").find("Value");
  upperValues_ = &parameterOf(status, "Desk", kUpperRow).find("User Mode Values");
  lowerValues_ = lookupParameter(status, "Desk", kLowerRow, "User Mode Values");
  virtualdesk::Bay& bay = desk.bays().find(kControlBay);
  upperKey_ = &bay.buttons().find("Upper Fast Assign").getAttributes().find("Value");
  userKey_ = &bay.buttons().find("User Row Assign").getAttributes().find("Value");
  if (virtualdesk::Button* lower = bay.buttons().lookup("Lower Fast Assign")) {
    lowerKey_ = &lower->getAttributes().find("Value");
  }
  userLed_ = &bay.leds().find("User Row Assign").getAttributes().find("Value");
  // Null entries are items a model without lower row lacks. observed_ keeps just the registered
  // ones, so the destructor needs no null check.
  for (zelk::Attribute* attribute : {followSolo_, upperKey_, lowerKey_, userKey_, upperValues_, lowerValues_}) {
    if (attribute == nullptr) continue;
    attribute->addEventSink(this);
    observed_.push_back(attribute);
  }
}

FollowLogic::~FollowLogic() {
  for (zelk::Attribute* attribute : observed_)
    attribute->removeEventSink(this);
}

void FollowLogic::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (handling_ && (&attribute == upperKey_ || &attribute == lowerKey_)) {
    // The fast-assign mode's switch of the bays' mapping modes carries the
    // physical key's state into this key: an echo of the press being handled,
    // not a press of its own (it would end the choice it starts).
    traceEncoderAssign(L"a fast-assign key changed while its own press was handled; taken as its echo");
    return;
  }
  handling_ = true;
  zelk::runGuarded(ZelkTCXEncoderAssign::pluginName, L"an encoder row did not follow a key or a status value",
                   [&] { handle(attribute); });
  // Reached after a failed handler too, since the guard traces what escapes; otherwise the
  // fast-assign keys would stay ignored from then on.
  handling_ = false;
}

// Follow toggles on each press, so the flags remember which rows were pressed on and a second
// press switches them off. Going from upper to lower presses the lower row first, then releases
// the upper one. A row that does not exist leaves its flag false.
void FollowLogic::followSoloChanged(const std::wstring& selection) {
  if (selection == L"Follow Upper Solo") {
    if (logics_.press(kUpperRow, kFollow)) upperFollowing_ = true;
  } else if (selection == L"Follow Lower Solo") {
    if (logics_.press(kLowerRow, kFollow)) lowerFollowing_ = true;
  }
  if (selection != L"Follow Upper Solo" && upperFollowing_) {
    if (logics_.press(kUpperRow, kFollow)) upperFollowing_ = false;
  }
  if (selection != L"Follow Lower Solo" && lowerFollowing_) {
    if (logics_.press(kLowerRow, kFollow)) lowerFollowing_ = false;
  }
}

void FollowLogic::handle(zelk::Attribute& attribute) {
  if (&attribute == followSolo_) {
    followSoloChanged(attribute.getValueAsString());
  } else if (&attribute == userKey_) {
    // Both rows toggle together, which keeps their useDefaults_ in step with the one LED they
    // share.
    if (attribute.getValueAsLong() == 1) {
      logics_.press(kUpperRow, kUser);
      logics_.press(kLowerRow, kUser);
    }
  } else if (&attribute == upperValues_ || &attribute == lowerValues_) {
    // New user values matter only while the LED says they are shown. select is used instead of
    // press, because press would toggle back to the defaults.
    if (userLed_->getValueAsLong() == 1) {
      logics_.select(kUpperRow, kUser);
      logics_.select(kLowerRow, kUser);
    }
  } else if (&attribute == upperKey_ || &attribute == lowerKey_) {
    if (attribute.getValueAsLong() != 2) logics_.press(&attribute == upperKey_ ? kUpperRow : kLowerRow, kFastAssign);
  }
}

}  // namespace tcxencoderassign
