/*
 * Turns the bay's patch mode, selected strip and selected points into at most two edit entries,
 * and rebuilds the menus and buttons of the patch page around them. Attribute changes arrive in
 * attributeChanged, which drops the old entries with resetEntries and then selects again. The
 * chosen point is asked to accept this page and calls back the method for its kind, which stores
 * the entry on the side noted in entrySide_. current_ borrows one of the two owned entries, so
 * whatever replaces or frees an entry must clear it first.
 */
#include "ConfigPatch.h"

#include <algorithm>
#include <utility>

#include "ConfigPatchEntry.h"
#include "ConsolePatchSet.h"
#include "PatchPointTypesImpl.h"
#include "PatchPoolsImpl.h"
#include "PatchTrace.h"
#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Plugins.h"

namespace patch {

namespace patchpage {

// Button ids above the menu ids 1 to 5. Submenu presses are stored relative to kFirstSubmenu, so
// id 10 becomes choice 2.
constexpr std::int32_t kLeft = 6;
constexpr std::int32_t kRight = 7;
constexpr std::int32_t kFirstSubmenu = 8;
constexpr std::int32_t kLastSubmenu = 13;

// Null when the reference is empty or names an item that is not a patch point.
PatchPoint* pointOf(const zelk::Attribute& reference) {
  return dynamic_cast<PatchPoint*>(reference.getValueAsItemReference().getItem());
}

// Null when the attribute is missing, its reference is empty or the item is not a channel, so
// callers can pass a lookup result straight in.
mixer::Channel* channelOf(const zelk::Attribute* reference) {
  return reference != nullptr ? dynamic_cast<mixer::Channel*>(reference->getValueAsItemReference().getItem()) : nullptr;
}

// The first channel of the channel's stereo link chain.
mixer::Channel& firstOfChain(mixer::Channel& channel) {
  mixer::Channel* first = &channel;
  // The bound ends the walk even if the links form a ring; a channel that names itself or has no
  // predecessor ends it sooner.
  for (int guard = 0; guard < 64; ++guard) {
    mixer::Channel* last = channelOf(first->getAttributes().lookup("Last Attached Channel"));
    if (last == nullptr || last == first) break;
    first = last;
  }
  return *first;
}

// A channel without "Width" counts as 0 and so fails the "more than 1" test for linked channels.
std::int32_t widthOf(const mixer::Channel& channel) {
  const zelk::Attribute* width = channel.getAttributes().lookup("Width");
  return width != nullptr ? width->getValueAsLong() : 0;
}

}  // namespace patchpage

// Attributes fetched with find are required and throw when absent; those fetched with lookup are
// optional and leave a null pointer.
ConfigPatch::ConfigPatch(PatchPoolsImpl& pools, PatchPointTypes& types, ConsolePatchSet& consolePatches,
                         mixer::Channels& channels, virtualdesk::Bay& bay, graphicalui::Bay& screens,
                         const std::string& product, zelk::Plugins& host)
    : pools_(pools),
      types_(types),
      consolePatches_(consolePatches),
      channels_(channels),
      host_(host),
      bay_(bay),
      product_(product) {
  init(bay, false);
  zelk::Attributes& bayAttributes = bay.getAttributes();
  mode_ = &bayAttributes.find("CurrentPatchMode");
  selectedStrip_ = &bayAttributes.find("SelectedVirtualStrip");
  selectedLeft_ = &bayAttributes.find("SelectedPatchPoint L");
  selectedRight_ = &bayAttributes.find("SelectedPatchPoint R");
  confirmationRequest_ = &bayAttributes.find("ConfirmationRequest");
  confirmedAction_ = &bayAttributes.find("ConfirmedAction");
  zelk::Attributes& screen = screens.screens().find("Patch").getAttributes();
  direction_ = &screen.find("Patch Direction");
  names_ = &screen.find("Patch Names");
  numbers_ = &screen.find("Patch Numbers");
  selectedPatches_ = &screen.find("Selected Patches");
  usedPatches_ = &screen.find("Used Patches");
  menuNames_ = &screen.find("Menu Names");
  submenuNames_ = &screen.find("Submenu Names");
  currentMenu_ = &screen.find("Current Menu");
  currentSubmenu_ = &screen.find("Current Submenu");
  activeLR_ = &screen.find("Active LR Patch");
  confirmationMessage_ = &screens.screens().find("ConfirmPatchOverride").getAttributes().find("Confirmation Message");

  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    mixer::Function* input = channel.functions().lookup("Input");
    // Channels without an "Input" function get no selector; a missing parameter only leaves its
    // pointer null.
    if (input == nullptr) continue;
    InputSelector selector{&channel, nullptr, nullptr, channel.getAttributes().lookup("Input Same as Selected")};
    if (mixer::Parameter* one = input->parameters().lookup("Input1"))
      selector.input1 = one->getAttributes().lookup("Value");
    if (mixer::Parameter* two = input->parameters().lookup("Input2"))
      selector.input2 = two->getAttributes().lookup("Value");
    inputSelectors_.push_back(selector);
  }
  // On "Ke1" the vector stays empty; elsewhere each of the 64 positions starts with width 1.
  if (product_ != "Ke1") busWidths_.assign(64, 1);
  // Card types are optional: without the status service, category or parameter, cardTypes_ stays
  // null.
  if (status::Status* status = status::findStatus(host)) {
    if (status::Category* information = status->categories().lookup("System Information")) {
      if (status::Parameter* local = information->parameters().lookup("Local I/O"))
        cardTypes_ = local->getAttributes().lookup("Card Types");
    }
  }
  // Subscribed last: a lookup above that fails leaves nothing subscribed.
  for (zelk::Attribute* each : {confirmedAction_, mode_, selectedStrip_, selectedLeft_, selectedRight_})
    each->addEventSink(this);
}

ConfigPatch::~ConfigPatch() {
  // Emptied before clearSelection, whose last step is updateInputSameAsSelected, so that call
  // finds no selectors to work on.
  inputSelectors_.clear();
  // Unsubscribed before clearSelection writes the selected points, so those writes cannot come
  // back into a page that is being destroyed.
  for (zelk::Attribute* each : {confirmedAction_, mode_, selectedStrip_, selectedLeft_, selectedRight_})
    each->removeEventSink(this);
  // An exception leaving a destructor would end the program, so a failure is only traced.
  try {
    clearSelection();
  } catch (...) {
    tracePatch(L"the patch page did not clear its selection: " + currentFailureText());
  }
  // Needed even after clearSelection, which does nothing when no entry is current and may have
  // thrown part way.
  resetEntries();
  removeButtons();
}

std::wstring ConfigPatch::currentMode() const { return mode_->getValueAsString(); }

void ConfigPatch::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  // Failures stop here and are traced with the attribute's name; none reaches the code that
  // reported the change.
  try {
    if (&attribute == mode_) {
      modeChanged();
    } else if (&attribute == selectedStrip_) {
      // Forgets the half chosen for the previous strip. For "Mix L" and "Mix R" without a chain,
      // selectChannelPoints picks a side only while this is -1.
      activeLR_->setValue(std::int32_t{-1});
      if (!currentMode().empty()) {
        resetEntries();
        selectFromAttributes();
      }
    } else if (&attribute == selectedLeft_ || &attribute == selectedRight_) {
      // In strip mode selectChannelPoints writes these two attributes itself; reacting to them
      // there would restart the selection in the middle of building it.
      if (currentMode() == L"Generic") {
        resetEntries();
        selectFromAttributes();
      }
    } else if (&attribute == none_ && none_ != nullptr) {
      if (attribute.getValueAsLong() == 1) unpatch();
    } else if (&attribute == confirmedAction_) {
      confirmedAction();
    } else if (const auto slot = slotButtons_.find(&attribute); slot != slotButtons_.end()) {
      if (attribute.getValueAsLong() == 1) slotPressed(slot->second);
    } else {
      util::TouchScreen<80>::attributeChanged(attribute, context);
    }
  } catch (...) {
    tracePatch(L"the patch page did not follow '" + wideText(attribute.getName()) + L"': " + currentFailureText());
  }
}

void ConfigPatch::modeChanged() {
  // Handled before resetEntries, because clearSelection returns at once when current_ is already
  // null and would then leave the published points and groups standing.
  if (currentMode().empty()) {
    clearSelection();
    return;
  }
  resetEntries();
  selectFromAttributes();
}

// Expects a non-empty mode and entries already reset; both callers see to that. Any mode but
// "Generic" is taken as the name of a point type.
void ConfigPatch::selectFromAttributes() {
  const std::string mode = narrowText(currentMode());
  if (mode == "Generic") {
    selectGeneric();
  } else {
    selectStrip(mode);
  }
}

void ConfigPatch::selectStrip(const std::string& mode) {
  const zelk::GenericItem* strip = selectedStrip_->getValueAsItemReference().getItem();
  if (strip == nullptr) {
    clearSelection();
    return;
  }
  PatchPoints& points = patchPointsOf(types_, mode);
  mixer::Channel& channel = channels_.find(strip->getName());
  // Must run before the group is read below, since it is what joins the two halves.
  PatchPoint* point = selectChannelPoints(channel, points);
  acceptAs(0, *point);
  current_ = entries_[0].get();
  // Stays null when the point is not configurable, as acceptAs then stores no entry.
  if (current_ == nullptr) return;
  const std::vector<PatchPoint*> members = current_->point().groupMembers();
  // The partner becomes entry 1 while current_ is entry 0, so a partner equal to the edited point
  // is not stored twice.
  if (!members.empty() && members.front() != nullptr) acceptAs(1, *members.front());
  rebuildForPoint(*point);
  selectedChannel_ = &channel;
  updateInputSameAsSelected();
  // rebuildForPoint has already refreshed, but with selectedChannel_ still null; this pass runs
  // with the channel known.
  refresh();
}

void ConfigPatch::selectGeneric() {
  PatchPoint* left = patchpage::pointOf(*selectedLeft_);
  // The left point is required, the right one optional: a right point alone selects nothing.
  if (left == nullptr) {
    clearSelection();
    return;
  }
  PatchPoint* right = patchpage::pointOf(*selectedRight_);
  if (right != nullptr) activeLR_->setValue(std::int32_t{0});
  acceptAs(0, *left);
  current_ = entries_[0].get();
  if (right != nullptr) acceptAs(1, *right);
  if (current_ == nullptr) return;
  if (current_->point().typeName() == "Monitor Source") {
    auto* pool = dynamic_cast<PatchPoolPatchPointImpl*>(&current_->point());
    // Set only for a pool point whose output flag is 0; resetEntries puts it back to false.
    monitorSourceTarget_ = pool != nullptr && pool->outputFlag() == 0;
  }
  rebuildForPoint(*left);
  refresh();
}

void ConfigPatch::acceptAs(std::size_t side, PatchPoint& point) {
  // The callbacks are not told the side, so it is noted here before accept leads to storeEntry.
  entrySide_ = side;
  if (auto* configurable = dynamic_cast<ConfigurablePatchPoint*>(&point)) configurable->accept(*this);
}

void ConfigPatch::storeEntry(std::unique_ptr<ConfigPatchPoint> entry) {
  // The assignment below destroys the old entry; without this, current_ would point to freed
  // memory.
  if (current_ == entries_[entrySide_].get()) current_ = nullptr;
  entries_[entrySide_] = std::move(entry);
}

void ConfigPatch::oneToOneTarget(One2OneTargetPatchPoint& point, const std::vector<std::wstring>& possible) {
  // Visiting the point already being edited keeps its entry, and with it the shown type. The other
  // three callbacks do the same.
  if (current_ != nullptr && current_->isFor(point)) return;
  direction_->setValue(std::int32_t{0});
  storeEntry(std::make_unique<ConfigOne2OneTargetPatchPoint>(point, possible, currentMenu_->getValueAsLong()));
}

void ConfigPatch::poolPoint(PatchPoolPatchPointImpl& point, const std::vector<std::wstring>& possible) {
  if (current_ != nullptr && current_->isFor(point)) return;
  // A pool point can face either way: output flag 1 gives direction 1, as for a source, and any
  // other value gives 0, as for a target.
  direction_->setValue(std::int32_t{point.outputFlag() == 1 ? 1 : 0});
  storeEntry(std::make_unique<ConfigPatchPoolPatchPoint>(point, possible));
}

void ConfigPatch::source(SourcePatchPoint& point, const std::vector<std::wstring>& possible) {
  if (current_ != nullptr && current_->isFor(point)) return;
  direction_->setValue(std::int32_t{1});
  storeEntry(std::make_unique<ConfigSourcePatchPoint>(point, possible, currentMenu_->getValueAsLong()));
}

void ConfigPatch::target(TargetPatchPoint& point, const std::vector<std::wstring>& possible) {
  if (current_ != nullptr && current_->isFor(point)) return;
  direction_->setValue(std::int32_t{0});
  storeEntry(std::make_unique<ConfigTargetPatchPoint>(point, possible, currentMenu_->getValueAsLong()));
}

void ConfigPatch::rebuildForPoint(PatchPoint& point) {
  // Old buttons and the "None" subscription go before buildMenus and buildSubmenus add new ones,
  // so nothing is registered twice. A point that is not configurable ends up with no menus.
  removeSubmenuButtons();
  if (none_ != nullptr) none_->removeEventSink(this);
  none_ = nullptr;
  removeButtons();
  auto* configurable = dynamic_cast<ConfigurablePatchPoint*>(&point);
  buildMenus(configurable != nullptr ? configurable->possibleConnections() : std::vector<std::wstring>{});
  buildSubmenus();
  refresh();
}

// Returns the channel's own point, which becomes entry 0 even when the channel is the right half.
// Example: for the second channel of a chain of width 2, the active side becomes 1, the right
// attribute gets its own point and the left attribute that of the first channel.
PatchPoint* ConfigPatch::selectChannelPoints(mixer::Channel& channel, PatchPoints& points) {
  PatchPoint& point = points.get(channel.getName());
  const std::string& name = channel.getName();
  mixer::Channel& first = patchpage::firstOfChain(channel);
  // The width is read from the first channel of the chain, whichever member is selected.
  const std::int32_t width = patchpage::widthOf(first);
  if (width > 1 && name != "Mix C") {
    PatchPoint* other = nullptr;
    if (&first == &channel) {
      activeLR_->setValue(std::int32_t{0});
      selectedLeft_->setValue(patchentry::referenceOf(point));
      mixer::Channel* next = patchpage::channelOf(channel.getAttributes().lookup("Next Attached Channel"));
      other = next != nullptr ? &points.get(next->getName()) : nullptr;
      selectedRight_->setValue(other != nullptr ? patchentry::referenceOf(*other) : zelk::ItemReference());
    } else {
      activeLR_->setValue(std::int32_t{1});
      selectedRight_->setValue(patchentry::referenceOf(point));
      other = &points.get(first.getName());
      selectedLeft_->setValue(patchentry::referenceOf(*other));
    }
    // Wider chains publish the two points but are not joined as a pair, except for "Mix L" and
    // "Mix R".
    if (other != nullptr && (width == 2 || name == "Mix L" || name == "Mix R")) pairHalves(point, *other);
    return &point;
  }
  if (name == "Mix L" || name == "Mix R") {
    const bool left = name == "Mix L";
    // A half already chosen by button is kept, for example when only the mode changes.
    if (activeLR_->getValueAsLong() == -1) activeLR_->setValue(std::int32_t{left ? 0 : 1});
    PatchPoint& other = points.get(left ? "Mix R" : "Mix L");
    (left ? selectedLeft_ : selectedRight_)->setValue(patchentry::referenceOf(point));
    (left ? selectedRight_ : selectedLeft_)->setValue(patchentry::referenceOf(other));
    pairHalves(point, other);
    return &point;
  }
  // A single channel, or "Mix C" whatever its width: no active half, and the right reference is
  // emptied so no old partner stays published.
  activeLR_->setValue(std::int32_t{-1});
  selectedLeft_->setValue(patchentry::referenceOf(point));
  selectedRight_->setValue(zelk::ItemReference());
  return &point;
}

// Each half once in the other's group, each point once in the linked
// points, however often the pair is selected.
void ConfigPatch::pairHalves(PatchPoint& point, PatchPoint& other) {
  for (auto [half, partner] : {std::pair{&point, &other}, std::pair{&other, &point}}) {
    const std::vector<PatchPoint*> members = half->groupMembers();
    if (std::find(members.begin(), members.end(), partner) == members.end()) half->addGroupMember(partner);
    // clearSelection walks this list to dissolve the groups, so a half missing from it would keep
    // its partner.
    if (std::find(linkedPoints_.begin(), linkedPoints_.end(), half) == linkedPoints_.end())
      linkedPoints_.push_back(half);
  }
}

void ConfigPatch::buildMenus(const std::vector<std::wstring>& menus) {
  zelk::StringArray names;
  for (std::size_t i = 0; i < menus.size(); ++i) {
    names.push_back(wideText(consolePatches_.typeLabel(narrowText(menus[i]))));
    const auto id = static_cast<std::int32_t>(i + 1);
    // The fifth button has two parts; both get id 5 and choose the same menu.
    if (i == 4) {
      addButton("Menu5_L", id);
      addButton("Menu5_R", id);
    } else if (i < 4) {
      addButton("Menu" + std::to_string(id), id);
    }
    // A sixth or later menu would clash with the L/R ids: it gets no button.
  }
  // With both points set, the two parts of the fifth button switch between the halves.
  if (patchpage::pointOf(*selectedLeft_) != nullptr && patchpage::pointOf(*selectedRight_) != nullptr) {
    addButton("Menu5_L", patchpage::kLeft);
    addButton("Menu5_R", patchpage::kRight);
  }
  menuNames_->setValue(names);
  if (virtualdesk::Button* none = bay_.buttons().lookup("None")) {
    if (zelk::Attribute* value = none->getAttributes().lookup("Value")) {
      none_ = value;
      none_->addEventSink(this);
    }
  }
}

void ConfigPatch::buttonPressed(std::int32_t id) {
  if (current_ == nullptr) return;
  std::wstring type;
  if (selectedChannel_ != nullptr) type = selectedChannel_->getAttributes().find("Type").getValueAsString();
  // The conditional makes a temporary string, which this reference keeps alive until the method
  // returns.
  const std::string& name = selectedChannel_ != nullptr ? selectedChannel_->getName() : std::string();
  const bool pairedByChain = type == L"Input" || (type == L"Master" && (name == "Mix L" || name == "Mix R"));
  const bool first = selectedChannel_ == nullptr ||
                     patchpage::channelOf(selectedChannel_->getAttributes().lookup("Last Attached Channel")) == nullptr;
  if (id >= 1 && id <= 5) {
    const auto index = static_cast<std::size_t>(id - 1);
    // A press beyond the entry's menus is ignored: with three menus, id 4 gives index 3 and
    // returns.
    if (index >= current_->menus().size()) return;
    current_->setShownType(narrowText(current_->menus()[index]));
  } else if (id == patchpage::kLeft || id == patchpage::kRight) {
    const bool left = id == patchpage::kLeft;
    activeLR_->setValue(std::int32_t{left ? 0 : 1});
    std::size_t side = left ? 0 : 1;
    // The right channel of a linked pair is entry 0: its own point.
    if (selectedChannel_ != nullptr && pairedByChain && !first) side = 1 - side;
    if (entries_[side] != nullptr) current_ = entries_[side].get();
  } else if (id >= patchpage::kFirstSubmenu && id <= patchpage::kLastSubmenu) {
    // Remembered per shown type, so returning to a type finds its last submenu again. The buttons
    // stay the same, hence the early return.
    submenuChoice_[current_->shownType()] = id - patchpage::kFirstSubmenu;
    refresh();
    return;
  } else {
    return;
  }
  // Another menu or half can have other submenus, so their buttons are rebuilt before the list.
  removeSubmenuButtons();
  buildSubmenus();
  refresh();
}

void ConfigPatch::clearSelection() {
  if (current_ == nullptr) return;
  // Makes current_ null before the attributes are written, so if those writes lead back here in
  // "Generic" mode, the nested call returns at once.
  resetEntries();
  activeLR_->setValue(std::int32_t{-1});
  selectedLeft_->setValue(zelk::ItemReference());
  selectedRight_->setValue(zelk::ItemReference());
  for (PatchPoint* point : linkedPoints_)
    point->clearGroupMembers();
  updateInputSameAsSelected();
}

void ConfigPatch::resetEntries() {
  releaseSlots();
  if (none_ != nullptr) none_->removeEventSink(this);
  none_ = nullptr;
  removeButtons();
  // Cleared before the entries it may point into are destroyed. The submenu choices are left alone
  // and outlive the reset.
  current_ = nullptr;
  entries_[0].reset();
  entries_[1].reset();
  monitorSourceTarget_ = false;
  selectedChannel_ = nullptr;
  // An answer to a question about the entries just dropped finds none open.
  questionOpen_ = false;
  toFree_ = toRelease_ = toPatch_ = nullptr;
}

void ConfigPatch::setBusWidth(std::int32_t position, std::int32_t width) {
  // Positions count from 0: with 64 widths, 63 is the last one accepted, and anything outside is
  // ignored.
  if (product_ == "Ke1" || position < 0 || static_cast<std::size_t>(position) >= busWidths_.size()) return;
  busWidths_[static_cast<std::size_t>(position)] = width;
}

}  // namespace patch
