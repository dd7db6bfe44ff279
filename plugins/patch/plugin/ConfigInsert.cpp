/*
 * Runs the touch-screen page on which the channel of the selected strip gets its insert from the
 * pool. Strip and mode changes choose the channel to follow; button ids then become pool
 * positions, and a chosen position is written as an insert number into that channel's
 * "CurrentExtended". An entry already marked used goes through a confirmation first, with its
 * position parked in pending_ until the answer arrives as an attribute change. In the other
 * direction, the pool entries report their changes to the page, which copies them into the
 * screen's list attributes. Positions are zero-based pool indexes shared by entries_ and the
 * lists, so external inserts must come first in the pool, then effects, then dynamic EQs.
 */
#include "ConfigInsert.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ChannelInserts.h"
#include "PageLabel.h"
#include "PatchPoolsImpl.h"
#include "PatchTrace.h"
#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace patch {

namespace insertpage {

// Button ids 1 to 8 are the page buttons and the ranges below hold eight ids apiece, so
// buttonPressed gets a button's index by subtracting the start of its range: id 20 is link button
// 2, counted from 0. Moving one start means moving those after it.
constexpr std::int32_t kSetupMode = 9;
constexpr std::int32_t kFirstSelect = 10;
constexpr std::int32_t kFirstLink = 18;
constexpr std::int32_t kFirstLabel = 26;
constexpr std::int32_t kFirstSend = 34;
constexpr std::int32_t kFirstReturn = 42;
constexpr std::int32_t kMenuExternal = 50;
constexpr std::int32_t kMenuEffects = 51;
constexpr std::int32_t kMenuDynamicEQ = 52;
constexpr std::size_t kPageSize = 8;
const wchar_t* const kExternalPage = L"External";
const wchar_t* const kEffectsPage = L"Reverix";
const wchar_t* const kDynamicEQPage = L"Pelmar 901";
const wchar_t* const kAskSuffix = L".  Are you sure you want to override this connection?";

// Integer division drops the remainder: index 13 gives 13 / 8 * 8 = 8, the start of the second
// page.
std::size_t roundedToPage(std::size_t index) { return index / kPageSize * kPageSize; }

// Null tells the callers that the channel has no "Insert" function and so takes no part in the
// page.
zelk::Attribute* currentExtendedOf(mixer::Channel& channel) {
  mixer::Function* insert = channel.functions().lookup("Insert");
  if (insert == nullptr) return nullptr;
  return &insert->parameters().find("Config").getAttributes().find("CurrentExtended");
}

// The channel's name stands in only when the function, the parameter or the attribute is absent; a
// "Text" that exists but is empty is returned empty.
std::wstring userLabelOf(mixer::Channel& channel) {
  mixer::Function* labels = channel.functions().lookup("Labels");
  mixer::Parameter* user = labels != nullptr ? labels->parameters().lookup("User") : nullptr;
  const zelk::Attribute* text = user != nullptr ? user->getAttributes().lookup("Text") : nullptr;
  return text != nullptr ? text->getValueAsString() : wideText(channel.getName());
}

}  // namespace insertpage

// One entry of the insert pool: its attributes, and for an external insert
// its send and return pool points, told to the page as they change.
class ConfigInsert::Entry final : public zelk::AttributeEventSink {
 public:
  // Registers for events before the entry is in entries_ and before the page's lists are written,
  // so the page's handlers check their index against the list size.
  Entry(ConfigInsert& page, std::size_t position, PatchPoolEntry& entry) : page_(page), position_(position) {
    zelk::Attributes& attributes = entry.getAttributes();
    label_ = &attributes.find("Label");
    used_ = &attributes.find("Used");
    link_ = &attributes.find("Link");
    number = attributes.find("InsertNumber").getValueAsLong();
    type = narrowText(attributes.find("Type").getValueAsString());
    name = entry.getName();
    // Only external inserts have send and return points here; for the other types the four related
    // pointers stay null, and the rest of the code tests them for that.
    if (type == "Insert") {
      std::unique_ptr<zelk::DynamicCollectionIterator<PatchPoint>> walk(entry.patchPoints().iterator());
      // The order of the entry's patch points decides their role: the first is the send, the
      // second the return. Fewer than two raises a not-found error that names the missing side.
      for (PatchPoolPatchPointImpl** side : {&send, &returned}) {
        if (walk->atEnd()) zelk::detail::throwNotFound(name + (side == &send ? "\\Send" : "\\Return"));
        *side = dynamic_cast<PatchPoolPatchPointImpl*>(walk->current());
        walk->next();
      }
      // These references tell what is patched to the pool points; the points themselves are what
      // pickSide offers for patching.
      sendReference_ = &send->getAttributes().find("PatchPoint");
      returnReference_ = &returned->getAttributes().find("PatchPoint");
    }
    for (zelk::Attribute* each : {label_, used_, link_, sendReference_, returnReference_}) {
      if (each != nullptr) each->addEventSink(this);
    }
  }
  // Mirrors the constructor's registration, so that no attribute keeps a pointer to a destroyed
  // entry.
  ~Entry() {
    for (zelk::Attribute* each : {label_, used_, link_, sendReference_, returnReference_}) {
      if (each != nullptr) each->removeEventSink(this);
    }
  }
  // The attributes hold this object's address as their sink, so a copy would not be registered,
  // yet its destructor would try to unregister.
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  // The attribute's address tells which of the five changed. Failures are traced here, so they
  // don't reach whoever set the value.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    try {
      if (&attribute == label_) {
        page_.entryLabelChanged(position_, attribute.getValueAsString());
      } else if (&attribute == used_) {
        page_.entryLongChanged(*page_.used_, position_, attribute.getValueAsLong());
      } else if (&attribute == link_) {
        page_.entryLongChanged(*page_.links_, position_, attribute.getValueAsLong());
      } else if (&attribute == sendReference_) {
        page_.entrySendChanged(position_, attribute);
      } else if (&attribute == returnReference_) {
        page_.entryReturnChanged(position_, attribute);
      }
    } catch (...) {
      tracePatch(L"the insert page did not follow '" + wideText(name) + L"': " + currentFailureText());
    }
  }

  zelk::Attribute& label() const { return *label_; }
  zelk::Attribute& used() const { return *used_; }
  zelk::Attribute& link() const { return *link_; }
  const zelk::Attribute* sendReference() const { return sendReference_; }
  const zelk::Attribute* returnReference() const { return returnReference_; }

  // The value channels store in "CurrentExtended"; it is matched through positionOf and is not the
  // same thing as the position.
  std::int32_t number = 0;
  std::string type;
  std::string name;
  PatchPoolPatchPointImpl* send = nullptr;
  PatchPoolPatchPointImpl* returned = nullptr;

 private:
  ConfigInsert& page_;
  // Index in the pool, fixed at construction; it addresses the same entry in the page's lists.
  std::size_t position_;
  zelk::Attribute* label_ = nullptr;
  zelk::Attribute* used_ = nullptr;
  zelk::Attribute* link_ = nullptr;
  zelk::Attribute* sendReference_ = nullptr;
  zelk::Attribute* returnReference_ = nullptr;
};

// The attribute pointers must be set before buildEntries, which writes the screen lists through
// them. The page subscribes to its own four attributes last, when entries and lists are complete.
ConfigInsert::ConfigInsert(PatchPoolsImpl& pools, mixer::Channels& channels, ChannelInsertConfigs& inserts,
                           virtualdesk::Bay& bay, graphicalui::Bay& screens, const std::string& model)
    : pools_(pools), channels_(channels), inserts_(inserts), model_(model) {
  init(bay, false);
  zelk::Attributes& bayAttributes = bay.getAttributes();
  const zelk::Attribute* bayType = bayAttributes.lookup("Bay Type");
  // The bay type decides which attribute carries the touch mode; a bay without a "Bay Type" uses
  // "TouchTopLeftMode".
  const bool dazedazo = bayType != nullptr && bayType->getValueAsString().find(L"Dazedazo") != std::wstring::npos;
  touchMode_ = &bayAttributes.find(dazedazo ? "TouchMode" : "TouchTopLeftMode");
  touchMappingMode_ = &bayAttributes.find("TouchMappingMode");
  currentInsertPage_ = &bayAttributes.find("CurrentInsertPage");
  selectedStrip_ = &bayAttributes.find("SelectedVirtualStrip");
  selectedLeft_ = &bayAttributes.find("SelectedPatchPoint L");
  selectedRight_ = &bayAttributes.find("SelectedPatchPoint R");
  longLabel_ = &bayAttributes.find("KeyboardInputLongLabel");
  shortLabel_ = &bayAttributes.find("KeyboardInputShortLabel");
  confirmationRequest_ = &bayAttributes.find("ConfirmationRequest");
  confirmedAction_ = &bayAttributes.find("ConfirmedAction");
  zelk::Attributes& screen = screens.screens().find("Insert").getAttributes();
  startIndex_ = &screen.find("Start Index");
  labels_ = &screen.find("Labels");
  sends_ = &screen.find("Sends");
  returns_ = &screen.find("Returns");
  links_ = &screen.find("Links");
  used_ = &screen.find("Used");
  currentSelection_ = &screen.find("Current Selection");
  currentMenu_ = &screen.find("Current Menu Selection");
  setupMode_ = &screen.find("Setup Mode");
  effectsOffset_ = &screen.find("Labels FX Offset");
  dynamicEQOffset_ = &screen.find("Labels DEQ Offset");
  confirmationMessage_ = &screens.screens().find("ConfirmInsertOverride").getAttributes().find("Confirmation Message");
  buildEntries();
  for (zelk::Attribute* each : {touchMode_, touchMappingMode_, selectedStrip_, confirmedAction_}) {
    each->addEventSink(this);
    // Remembered so the destructor can unsubscribe. The followed channel's attribute is not in
    // this list, because it changes with the strip and releaseFollowedChannel looks after it.
    subscribed_.push_back(each);
  }
}

// The entries go first: they call back into the page on a change, so they must be unregistered
// while its members still exist.
ConfigInsert::~ConfigInsert() {
  entries_.clear();
  releaseFollowedChannel();
  for (zelk::Attribute* each : subscribed_)
    each->removeEventSink(this);
  removeButtons();
}

// Adds the buttons, then reads the pool once to create the entries and fill the screen lists.
// Later changes come in through the entries' events, one list element at a time.
void ConfigInsert::buildEntries() {
  for (std::int32_t page = 0; page < 8; ++page) {
    // Page button names count from 1: page 0 gives "Insert Page 1-8" with id 1, page 7 gives
    // "Insert Page 57-64" with id 8.
    const std::size_t first = page * insertpage::kPageSize + 1;
    addButton("Insert Page " + std::to_string(first) + "-" + std::to_string(first + insertpage::kPageSize - 1),
              page + 1);
  }
  addButton("Insert Setup Mode", insertpage::kSetupMode);
  addButton("Insert Menu External", insertpage::kMenuExternal);
  addButton("Insert Menu Reverix", insertpage::kMenuEffects);
  addButton("Insert Menu DynamicEQ", insertpage::kMenuDynamicEQ);
  for (const auto& [prefix, firstId] : {std::pair{"Insert Select ", insertpage::kFirstSelect},
                                        {"Insert Label ", insertpage::kFirstLabel},
                                        {"Insert Link ", insertpage::kFirstLink},
                                        {"Insert Send ", insertpage::kFirstSend},
                                        {"Insert Return ", insertpage::kFirstReturn}}) {
    // The name counts from 1 and the id from the start of the range: "Insert Send 3" has k = 2 and
    // id 34 + 2 = 36.
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(insertpage::kPageSize); ++k)
      addButton(prefix + std::to_string(k + 1), firstId + k);
  }

  PatchPoolImpl* pool = pools_.pool("Insert Pool");
  if (pool == nullptr) zelk::detail::throwNotFound("Insert Pool");
  zelk::StringArray labels;
  zelk::StringArray sends;
  zelk::StringArray returns;
  zelk::LongArray links;
  zelk::LongArray used;
  for (std::size_t i = 0; i < pool->entries().getCount(); ++i) {
    auto entry = std::make_unique<Entry>(*this, i, pool->entries().getAt(i));
    labels.push_back(entry->label().getValueAsString());
    links.push_back(entry->link().getValueAsLong());
    used.push_back(entry->used().getValueAsLong());
    // The counters give the size of each group and the first hit its start. menuBase adds up the
    // same counts, which matches these positions only while the pool keeps the groups in order.
    if (entry->type == "Effect") {
      if (effects_++ == 0) firstEffect_ = i;
    } else if (entry->type == "DynamicEQ") {
      if (dynamicEQs_++ == 0) firstDynamicEQ_ = i;
    } else if (entry->type == "Insert") {
      // Sends and returns get an element for external inserts only, so these two lists can be
      // shorter than the others. Their index equals the pool position because the external inserts
      // lead the pool.
      sends.push_back(referencedPageLabel(*entry->sendReference()));
      returns.push_back(referencedPageLabel(*entry->returnReference()));
      ++externals_;
    }
    entries_.push_back(std::move(entry));
  }
  labels_->setValue(labels);
  effectsOffset_->setValue(static_cast<std::int32_t>(firstEffect_));
  dynamicEQOffset_->setValue(static_cast<std::int32_t>(firstDynamicEQ_));
  links_->setValue(links);
  used_->setValue(used);
  sends_->setValue(sends);
  returns_->setValue(returns);
}

// Handles the page's own subscriptions and the followed channel's selection, and passes the rest
// to the base class. Exceptions end here as a trace, so the change that caused them stands.
void ConfigInsert::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  try {
    if (&attribute == touchMode_ || &attribute == selectedStrip_) {
      zelk::GenericItem* strip = selectedStrip_->getValueAsItemReference().getItem();
      const std::wstring& mode = touchMode_->getValueAsString();
      if (strip != nullptr && mode == L"Insert") {
        // Also reached when the mode returns to "Insert" after a keyboard or confirmation screen;
        // the channel is then usually the same and is not subscribed again.
        followSelectedStrip(*strip);
      } else if (mode != L"Generic Patch" && mode != L"Keyboard" && mode != L"ConfirmInsertOverride" &&
                 mode != L"ConfirmPatchOverride") {
        // The four modes excluded above keep the followed channel, since the work goes on
        // afterwards: a confirmed override, for instance, still needs followed_ in selectInsert.
        // Another mode, or "Insert" without a strip, lets the channel go.
        releaseFollowedChannel();
        setupMode_->setValue(std::int32_t{0});
      }
    } else if (&attribute == followed_) {
      updateCurrentSelection();
    } else if (&attribute == confirmedAction_) {
      if (attribute.getValueAsString() == L"Override Insert" && pending_ >= 0) {
        const auto position = static_cast<std::size_t>(pending_);
        // Cleared before the selection is made, so a repeated confirmation finds -1 and does
        // nothing.
        pending_ = -1;
        selectInsert(position);
      }
    } else if (&attribute == touchMappingMode_) {
      if (attribute.getValueAsString() == L"InsertSelectionAllBusses") setupMode_->setValue(std::int32_t{0});
    } else {
      util::TouchScreen<0>::attributeChanged(attribute, context);
    }
  } catch (...) {
    tracePatch(L"the insert page did not follow '" + wideText(attribute.getName()) + L"': " + currentFailureText());
  }
}

// Follows the channel that has the strip's name and opens the menu and page showing its current
// insert. A strip without such a channel, or whose channel has no "Insert" function, changes
// nothing.
void ConfigInsert::followSelectedStrip(zelk::GenericItem& strip) {
  mixer::Channel* channel = channels_.lookup(strip.getName());
  zelk::Attribute* extended = channel != nullptr ? insertpage::currentExtendedOf(*channel) : nullptr;
  if (extended == nullptr) return;
  // Only a change of channel moves the subscription and ends setup mode; repeated calls for the
  // same channel go straight on to choosing the page.
  if (extended != followed_) {
    setupMode_->setValue(std::int32_t{0});
    releaseFollowedChannel();
    followed_ = extended;
    followedChannel_ = channel;
    followed_->addEventSink(this);
    updateCurrentSelection();
  }
  const std::int32_t number = followed_->getValueAsLong();
  if (number == 0) {
    // Without an insert there is no page to jump to, so the menu already open stays; only a page
    // name that is still empty gets the external menu as a start.
    if (currentInsertPage_->getValueAsString().empty()) {
      showMenu(kExternal, insertpage::kExternalPage, 0);
      selectButtons_ = insertpage::kPageSize;
    }
    return;
  }
  const std::int32_t found = positionOf(number);
  // A number no pool entry carries is shown as the first external page.
  if (found < 0) {
    showMenu(kExternal, insertpage::kExternalPage, 0);
    selectButtons_ = insertpage::kPageSize;
    return;
  }
  const auto position = static_cast<std::size_t>(found);
  const std::string& type = entries_[position]->type;
  if (type == "Effect") {
    showMenu(kEffects, insertpage::kEffectsPage, 0);
    selectButtons_ = effects_;
  } else if (type == "DynamicEQ") {
    // Dynamic EQ pages count from the group's own start: with the first one at position 72,
    // position 83 is number 11 in the group and opens at start index 8. Select buttons work on the
    // first two pages only.
    const std::size_t among = position - firstDynamicEQ_;
    showMenu(kDynamicEQ, insertpage::kDynamicEQPage, insertpage::roundedToPage(among));
    selectButtons_ = among / insertpage::kPageSize < 2 ? insertpage::kPageSize : 0;
  } else {
    showMenu(kExternal, insertpage::kExternalPage, insertpage::roundedToPage(position));
    // Eight pages have buttons, so from position 64 on the select buttons are switched off by a
    // count of 0.
    selectButtons_ = position / insertpage::kPageSize < 8 ? insertpage::kPageSize : 0;
  }
}

void ConfigInsert::showMenu(Menu menu, const wchar_t* page, std::size_t start) {
  currentMenu_->setValue(std::int32_t{menu});
  startIndex_->setValue(static_cast<std::int32_t>(start));
  currentInsertPage_->setValue(std::wstring(page));
}

// Can be called with nothing followed. followed_ and followedChannel_ are set and cleared
// together.
void ConfigInsert::releaseFollowedChannel() {
  if (followed_ != nullptr) followed_->removeEventSink(this);
  followed_ = nullptr;
  followedChannel_ = nullptr;
}

// Turns the insert number into a position for the screen. No channel, a number below 1 and an
// unknown number all give -1.
void ConfigInsert::updateCurrentSelection() {
  const std::int32_t number = followed_ != nullptr ? followed_->getValueAsLong() : 0;
  currentSelection_->setValue(number >= 1 ? positionOf(number) : std::int32_t{-1});
}

std::int32_t ConfigInsert::positionOf(std::int32_t number) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->number == number) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// The even entry holds the flag that counts for both halves: positions 4 and 5 both read the link
// of 4.
bool ConfigInsert::isLinked(std::size_t position) const {
  const std::size_t even = position & ~std::size_t{1};
  return even < entries_.size() && entries_[even]->link().getValueAsLong() != 0;
}

std::int32_t ConfigInsert::long0(const zelk::Attribute* attribute) {
  return attribute != nullptr ? attribute->getValueAsLong() : 0;
}

// The second channel of a stereo pair with a partner configuration.
bool ConfigInsert::isSecondOfPair(mixer::Channel& channel) const {
  // A channel that is first in its own chain can't be the second, and a first channel of width 1
  // or less is not stereo.
  zelk::GenericItem* first = ChannelInsertConfigs::firstAttachedChannel(channel);
  if (first == &channel || long0(first->getAttributes().lookup("Width")) <= 1) return false;
  return inserts_.hasLinkedConfig(channel);
}

// A linked pair's side for the followed channel: the odd entry for the
// second channel of a stereo pair, else the even one.
std::size_t ConfigInsert::pairSide(std::size_t position) const {
  if (!isLinked(position)) return position;
  const std::size_t even = position & ~std::size_t{1};
  const bool second = followedChannel_ != nullptr && isSecondOfPair(*followedChannel_);
  // With 6 and 7 linked, either press gives the second channel 7 and other channels 6. If the pool
  // ends at the even entry, that one is used.
  return second && even + 1 < entries_.size() ? even + 1 : even;
}

// Sets or releases the followed channel's insert. The test comes after pairSide, so for a linked
// pair pressing either half releases the selected one. Only the number is written here; the new
// selection comes back to the page as a change of followed_.
void ConfigInsert::selectInsert(std::size_t position) {
  if (followed_ == nullptr || position >= entries_.size()) return;
  const std::size_t chosen = pairSide(position);
  if (static_cast<std::int32_t>(chosen) == currentSelection_->getValueAsLong()) {
    followed_->setValue(std::int32_t{0});  // pressing the selected entry again releases it
  } else {
    followed_->setValue(entries_[chosen]->number);
  }
}

// Finds the first channel that has the entry's number and decides whether to ask. No question is
// needed when the user is the followed channel itself or, for a linked pair, its linked partner,
// since the two share the pair. If no channel has the number, nothing happens.
void ConfigInsert::requestOverride(std::size_t position) {
  if (position >= entries_.size()) return;
  const std::int32_t number = entries_[position]->number;
  for (std::size_t i = 0; i < channels_.getCount(); ++i) {
    mixer::Channel& user = channels_.getAt(i);
    const zelk::Attribute* extended = insertpage::currentExtendedOf(user);
    if (extended == nullptr || extended->getValueAsLong() != number) continue;
    if (&user == followedChannel_) {
      selectInsert(position);
      return;
    }
    if (followedChannel_ != nullptr && isLinked(position) && inserts_.hasLinkedConfig(*followedChannel_)) {
      // Moves to the half meant for the followed channel, so the question and pending_ refer to
      // the entry that will really be set. selectInsert applies pairSide again, which gives the
      // same half.
      position = pairSide(position);
      if (&inserts_.getLinkedChannelInsertConfig(*followedChannel_).first->channel() == &user) {
        selectInsert(position);
        return;
      }
    }
    // The position and the message are stored before the request is raised, so both are ready when
    // the confirmation screen or its answer comes.
    pending_ = static_cast<std::int32_t>(position);
    const std::wstring tieline = tielineCarrying(*entries_[position]);
    const zelk::StringArray& labels = labels_->getValueAsStringArray();
    const std::wstring label = position < labels.size() ? labels[position] : std::wstring();
    // A tie line carrying the entry's send is named in preference to the channel's label.
    confirmationMessage_->setValue(label + L" is already used by " +
                                   (tieline.empty() ? insertpage::userLabelOf(user) : tieline) +
                                   insertpage::kAskSuffix);
    confirmationRequest_->setValue(std::wstring(L"Insert Override"));
    return;
  }
}

// The name of the tie line whose pool point carries the entry's send port.
std::wstring ConfigInsert::tielineCarrying(const Entry& entry) {
  const zelk::Attribute* send = entry.sendReference();
  PatchPoolImpl* tielines = pools_.pool("Tielines");
  // An unpatched send ends the search here; otherwise its null reference would be compared with
  // the tie lines' points, including unpatched ones.
  if (send == nullptr || send->getValueAsItemReference().isNull() || tielines == nullptr) return std::wstring();
  for (std::size_t i = 0; i < tielines->entries().getCount(); ++i) {
    PatchPoolEntry& line = tielines->entries().getAt(i);
    std::unique_ptr<zelk::DynamicCollectionIterator<PatchPoint>> walk(line.patchPoints().iterator());
    for (; !walk->atEnd(); walk->next()) {
      const zelk::Attribute* held = walk->current()->getAttributes().lookup("PatchPoint");
      if (held != nullptr && held->getValueAsItemReference() == send->getValueAsItemReference())
        return wideText(line.getName());
    }
  }
  return std::wstring();
}

// Pool position of a menu's first entry. With 64 external inserts and 8 effects, the effects begin
// at 64 and the dynamic EQs at 72.
std::size_t ConfigInsert::menuBase(std::int32_t menu) const {
  if (menu == kEffects) return externals_;
  if (menu == kDynamicEQ) return externals_ + effects_;
  return 0;
}

// Opens a menu at the page of the current insert if that insert belongs to the menu, otherwise at
// its beginning. Effects always begin at 0, as they are not paged.
void ConfigInsert::selectionMenu(Menu menu) {
  updateCurrentSelection();
  const std::int32_t selected = currentSelection_->getValueAsLong();
  std::size_t start = 0;
  const std::string type = selected >= 0 ? entries_[static_cast<std::size_t>(selected)]->type : std::string();
  if (menu == kExternal && type == "Insert") {
    start = insertpage::roundedToPage(static_cast<std::size_t>(selected));
  } else if (menu == kDynamicEQ && type == "DynamicEQ") {
    start = insertpage::roundedToPage(static_cast<std::size_t>(selected) - firstDynamicEQ_);
  }
  startIndex_->setValue(static_cast<std::int32_t>(start));
}

// k counts from 0 within the visible page. The pool position is the menu's base plus the start
// index plus k: base 72, start 8 and k 3 give 83.
void ConfigInsert::pressSelect(std::size_t k) {
  if (k >= selectButtons_ || followed_ == nullptr) return;
  const std::size_t position =
      menuBase(currentMenu_->getValueAsLong()) + static_cast<std::size_t>(startIndex_->getValueAsLong()) + k;
  if (position >= entries_.size()) return;
  // For a linked pair the even entry's used flag stands for both halves, so pressing the odd one
  // checks the same flag.
  const std::size_t marked = isLinked(position) ? position & ~std::size_t{1} : position;
  if (entries_[marked]->used().getValueAsLong() != 0) {
    // Also the way to release the channel's own insert: that entry is marked used too, and
    // requestOverride passes it to selectInsert without asking.
    requestOverride(position);
  } else {
    selectInsert(position);
  }
}

// Offers the entry's send or return pool point as the selected patch point. The partner of a
// linked pair goes to the right side; without one the right side is set to null, so a former
// selection does not remain there.
void ConfigInsert::pickSide(std::size_t position, bool send) {
  if (position >= entries_.size() || entries_[position]->send == nullptr) return;
  auto sideOf = [send](const Entry& entry) -> PatchPoolPatchPointImpl* { return send ? entry.send : entry.returned; };
  selectedLeft_->setValue(static_cast<const zelk::GenericItem&>(*sideOf(*entries_[position])).getReference());
  // Flipping the lowest bit gives the other half of the pair: 4 becomes 5 and 5 becomes 4.
  const std::size_t partner = position ^ std::size_t{1};
  if (isLinked(position) && partner < entries_.size() && entries_[partner]->send != nullptr) {
    selectedRight_->setValue(static_cast<const zelk::GenericItem&>(*sideOf(*entries_[partner])).getReference());
  } else {
    selectedRight_->setValue(zelk::ItemReference());
  }
}

// Sorts the id into its range and acts according to the open menu; ids that don't fit the menu are
// ignored.
void ConfigInsert::buttonPressed(std::int32_t id) {
  const std::int32_t menu = currentMenu_->getValueAsLong();
  // A negative start index is raised to 0, because the cast to an unsigned type would turn it into
  // a huge position.
  const auto start = static_cast<std::size_t>(std::max(startIndex_->getValueAsLong(), std::int32_t{0}));
  const bool bigDynamicEQ = model_ == "Ke5k" || model_ == "Ke7k";
  if (id >= 1 && id <= 8) {
    const std::size_t first = static_cast<std::size_t>(id - 1) * insertpage::kPageSize;
    // The first two external pages can always be opened, later ones only if they hold an entry:
    // button 5 starts at 32 and needs more than 32 external inserts. Dynamic EQs have two pages,
    // and only on the two models tested above; effects have none.
    const bool allowed =
        (menu == kExternal && (id <= 2 || first < externals_)) || (menu == kDynamicEQ && id <= 2 && bigDynamicEQ);
    if (!allowed) return;
    startIndex_->setValue(static_cast<std::int32_t>(first));
    selectButtons_ = insertpage::kPageSize;
  } else if (id == insertpage::kSetupMode) {
    if (menu == kExternal || menu == kDynamicEQ)
      setupMode_->setValue(std::int32_t{setupMode_->getValueAsLong() == 1 ? 0 : 1});
  } else if (id >= insertpage::kFirstSelect && id < insertpage::kFirstLink) {
    pressSelect(static_cast<std::size_t>(id - insertpage::kFirstSelect));
  } else if (id >= insertpage::kFirstLink && id < insertpage::kFirstLabel) {
    if (menu != kExternal && menu != kDynamicEQ) return;
    const std::size_t position = menuBase(menu) + start + static_cast<std::size_t>(id - insertpage::kFirstLink);
    // Both halves are toggled, each from its own value, so equal flags stay equal. The screen's
    // list follows through the entries' link events.
    for (const std::size_t each : {position, position ^ std::size_t{1}}) {
      if (each < entries_.size()) {
        zelk::Attribute& link = entries_[each]->link();
        link.setValue(std::int32_t{link.getValueAsLong() == 1 ? 0 : 1});
      }
    }
  } else if (id >= insertpage::kFirstLabel && id < insertpage::kFirstSend) {
    // No menuBase is needed, as labels are edited only in the external menu, whose base is 0.
    const std::size_t position = start + static_cast<std::size_t>(id - insertpage::kFirstLabel);
    if (menu != kExternal || position >= entries_.size()) return;
    shortLabel_->setValue(std::wstring());
    // Gives the keyboard the path of the entry's "Label" attribute. A new text comes back through
    // the entry's event to entryLabelChanged.
    longLabel_->setValue(L"Patch\\PatchPools\\Insert Pool\\PatchPoolEntries\\" + wideText(entries_[position]->name) +
                         L"\\Attributes\\Label");
  } else if (id >= insertpage::kFirstSend && id < insertpage::kFirstReturn) {
    if (menu == kExternal) pickSide(start + static_cast<std::size_t>(id - insertpage::kFirstSend), true);
  } else if (id >= insertpage::kFirstReturn && id < insertpage::kMenuExternal) {
    if (menu == kExternal) pickSide(start + static_cast<std::size_t>(id - insertpage::kFirstReturn), false);
  } else if (id == insertpage::kMenuExternal) {
    currentMenu_->setValue(std::int32_t{kExternal});
    currentInsertPage_->setValue(std::wstring(insertpage::kExternalPage));
    selectButtons_ = insertpage::kPageSize;
    // Runs after the menu change and sets the start index, so the page with the current insert is
    // the one shown.
    selectionMenu(kExternal);
  } else if (id == insertpage::kMenuEffects) {
    currentMenu_->setValue(std::int32_t{kEffects});
    currentInsertPage_->setValue(std::wstring(insertpage::kEffectsPage));
    selectButtons_ = effects_;
    selectionMenu(kEffects);
    // Effects have no setup mode, and its button is ignored in this menu, so it is ended on entry.
    setupMode_->setValue(std::int32_t{0});
  } else if (id == insertpage::kMenuDynamicEQ && dynamicEQs_ > 0) {
    currentMenu_->setValue(std::int32_t{kDynamicEQ});
    currentInsertPage_->setValue(std::wstring(insertpage::kDynamicEQPage));
    selectButtons_ = insertpage::kPageSize;
    selectionMenu(kDynamicEQ);
  }
}

// A linked pair shows one label, so the text is also copied to the partner's place in the screen
// list; the partner's own "Label" attribute is not written.
void ConfigInsert::entryLabelChanged(std::size_t position, const std::wstring& text) {
  const std::size_t count = labels_->getValueAsStringArray().size();
  if (position < count) labels_->setValueAt(position, text);
  const std::size_t partner = position ^ std::size_t{1};
  if (isLinked(position) && partner < count) labels_->setValueAt(partner, text);
}

// Serves the "Used" and "Links" lists alike. A position outside the list is ignored, which covers
// events that arrive before buildEntries has written it.
void ConfigInsert::entryLongChanged(zelk::Attribute& list, std::size_t position, std::int32_t value) {
  if (position < list.getValueAsLongArray().size()) list.setValueAt(position, value);
}

void ConfigInsert::entrySendChanged(std::size_t position, const zelk::Attribute& reference) {
  if (position < sends_->getValueAsStringArray().size()) sends_->setValueAt(position, referencedPageLabel(reference));
  // The insert sends' pool follows the entry's send.
  PatchPoolImpl* sendPool = pools_.pool("InsertSend Pool");
  // The two pools are matched by position. If the second pool is missing or shorter, only the
  // screen list is updated.
  if (sendPool == nullptr || position >= sendPool->entries().getCount()) return;
  PatchPoints& points = sendPool->entries().getAt(position).patchPoints();
  if (points.contains("Send"))
    points.get("Send").getAttributes().find("PatchPoint").setValue(reference.getValueAsItemReference());
}

// Unlike the send, the return updates only the screen list; no second pool follows it.
void ConfigInsert::entryReturnChanged(std::size_t position, const zelk::Attribute& reference) {
  if (position < returns_->getValueAsStringArray().size())
    returns_->setValueAt(position, referencedPageLabel(reference));
}

}  // namespace patch
