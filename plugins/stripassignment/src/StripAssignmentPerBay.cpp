/*
 * Sets up one virtual bay of a StripAssign node and then runs it from attribute events. setUp
 * resolves the configured paths and names to attribute pointers, builds the numbered source list
 * and creates one object per strip mapping; a missing piece ends it with a StripAssignFault.
 * Afterwards attributeChanged passes each event to react, which opens or closes the bay on the
 * trigger value and handles the tab, source, Exit and None buttons. The strips report their keys
 * through stripSelected and stripSelectedAt, which set currentStrip_, the strip that later source
 * and None presses write to. Source numbers count from 1 throughout, with 0 for no source.
 */
#include "StripAssignmentPerBay.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "StripSourceInfo.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace stripassignment {

namespace {

const std::string kControlBayKind = "Rovudivado";
const std::string kBusPattern = "%strip% Bus";
const std::string kSourceScreen = "StripAssignmentSourceSelection";
const std::string kSnapshotRecalled =
    "Status\\Categories\\Snapshot\\Parameters\\Snapshot Being Recalled\\Attributes\\Value";
const std::string kEnabledChannels =
    "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Enabled channels";

bool isOneOf(const std::string& product, std::initializer_list<const char*> models) {
  return std::any_of(models.begin(), models.end(), [&](const char* model) { return product == model; });
}

std::wstring wide(const std::string& text) { return plat::widenBytes(text); }

// The attribute of the item; a fault naming it when it is missing.
zelk::Attribute& attributeOf(zelk::GenericItem& item, const std::string& name, const std::string& where) {
  zelk::Attribute* attribute = item.getAttributes().lookup(name);
  if (attribute == nullptr) throw StripAssignFault{wide(where + " has no attribute '" + name + "'")};
  return *attribute;
}

// The child collection of the item by its name; null when it has none.
zelk::GenericCollection* childCollection(zelk::GenericItem& item, const std::string& name) {
  for (std::size_t i = 0; i < item.getCollectionCount(); ++i) {
    if (item.getCollection(i).getName() == name) return &item.getCollection(i);
  }
  return nullptr;
}

}  // namespace

std::string StripAssignmentPerBay::screensBayName(const std::string& product, const std::string& virtualBay) {
  // Screens' bays for "Dazedazo 1" to "Dazedazo 4" and the control bay.
  std::array<const char*, 5> names{};
  // Elements 0 to 3 belong to the "Dazedazo" bays 1 to 4 and element 4 to the control bay. In the
  // second table "Dazedazo 3" gives "Bay 4", while "Dazedazo 4" meets nullptr and gives the empty
  // string, which findScreens turns into a fault. A product in no table leaves all five null, with
  // the same result.
  if (isOneOf(product, {"Ta2", "Ru2r", "Di6", "Ta6r", "Ke7k"})) {
    names = {"Bay 1", "Bay 2", "Bay 3", "Bay 5", "Bay 4"};
  } else if (isOneOf(product, {"Ke3k", "Zo4", "Ze4v", "Ke5k"})) {
    names = {"Bay 1", "Bay 2", "Bay 4", nullptr, "Bay 3"};
  } else if (product == "De2d") {
    names = {"Bay 1", "Bay 3", nullptr, nullptr, "Bay 2"};
  } else if (isOneOf(product, {"Ke1", "Ke1k"})) {
    names = {"Bay 1", nullptr, nullptr, nullptr, "Bay 2"};
  }
  const char* name = nullptr;
  if (virtualBay == "Rovudivado 1" || virtualBay == "Rovudivado Encoders 1") {
    name = names[4];
  } else {
    for (std::size_t i = 0; i < 4; ++i) {
      if (virtualBay == "Dazedazo " + std::to_string(i + 1)) name = names[i];
    }
  }
  return name != nullptr ? name : "";
}

// Both references are kept, so the config and the context must outlive the bay. The kind is
// compared whole: a bay of kind "Rovudivado Encoders" shares the control bay's screens' bay but is
// counted like the other bays.
StripAssignmentPerBay::StripAssignmentPerBay(const StripAssignConfig& config, StripAssignContext& context)
    : config_(config), context_(context), controlBay_(config.name == kControlBayKind) {}

// setUp may have thrown half-way, so the sinks are removed only where the pointer was found.
// deactivate writes attributes and runs guarded, because an exception leaving a destructor ends
// the program. subscribeButtons is called again in case deactivate stopped before reaching it;
// otherwise it returns at once.
StripAssignmentPerBay::~StripAssignmentPerBay() {
  zelk::runGuarded(L"StripAssignment", L"a bay's setup screen was not left", [&] { deactivate(); });
  subscribeButtons(false);
  if (trigger_ != nullptr) trigger_->removeEventSink(this);
  if (snapshotRecalled_ != nullptr) snapshotRecalled_->removeEventSink(this);
}

zelk::Attribute& StripAssignmentPerBay::required(const std::string& path, const std::string& what) {
  zelk::Attribute* found = firstAttribute(context_.host, path);
  if (found == nullptr) throw StripAssignFault{wide(bayName_ + ": the " + what + " '" + path + "' finds nothing")};
  return *found;
}

// The order matters. bayName_ goes into the paths and fault texts of the later steps, recount
// needs the enabled-channels attribute and the VCA count from buildSources, and buildStrips needs
// screensBay_ and user_ from findScreens. The trigger comes last, so no trigger event can open a
// bay that is only partly set up.
void StripAssignmentPerBay::setUp(std::size_t n, zelk::GenericItem& group) {
  bayName_ = config_.name + " " + std::to_string(n + 1);
  snapshotRecalled_ = &required(kSnapshotRecalled, "status value");
  snapshotRecalled_->addEventSink(this);
  enabledChannels_ = &required(kEnabledChannels, "status value");
  // buildStrips divides by this number, so zero has to be refused before it runs.
  if (config_.mappingsPerStrip <= 0)
    throw StripAssignFault{wide(config_.name + ": MappingsPerStrip must be at least 1")};
  if (config_.mappingType != "StripMapping" && config_.mappingType != "EncoderMapping")
    throw StripAssignFault{wide(config_.name + ": the MappingType '" + config_.mappingType +
                                "' is neither StripMapping nor EncoderMapping")};
  const bool smallBuses = isOneOf(context_.product, {"Ke1", "Ke1k", "De2d", "Ke3k"});
  buildSources(smallBuses ? 24 : 32);
  recount();
  findButtons();
  findScreens();
  buildStrips(n, group);
  findTrigger();
}

// Numbers the sources in the order of the configured patterns, which fixes the numbers that tabs,
// buttons and sourceIndex_ use. Each pattern counts up from 1 and stops at the first name the desk
// does not have, so a gap hides the strips after it. The bus pattern also stops at busLimit, even
// if the desk has more buses.
void StripAssignmentPerBay::buildSources(std::int32_t busLimit) {
  const virtualdesk::Strips& strips = context_.desk.strips();
  for (const std::string& pattern : config_.stripTypes) {
    const bool buses = pattern == kBusPattern;
    for (std::int32_t i = 1; !buses || i <= busLimit; ++i) {
      const std::string name = replaced(pattern, "%strip%", std::to_string(i));
      const virtualdesk::Strip* strip = strips.lookup(name);
      if (strip == nullptr) break;
      const zelk::ItemReference source = static_cast<const zelk::GenericItem&>(*strip).getReference();
      sources_.push_back(source);
      // The size is read after the push, so the first source gets number 1 and number i is found
      // at sources_[i - 1].
      sourceIndex_[source.getItem()] = static_cast<std::int32_t>(sources_.size());
      if (name.find("VCA") != std::string::npos) ++vcas_;
      if (buses) ++buses_;
    }
  }
}

// Tab buttons are numbered from 1 in the order of the configuration, and each one must exist.
// Source buttons are probed by number until one is not found, so their count comes from the host
// and only the first is mandatory.
void StripAssignmentPerBay::findButtons() {
  std::int32_t tab = 0;
  for (const std::string& path : config_.tabButtons)
    tabButtons_[&required(replaced(path, "%baytype%", bayName_), "tab button")] = ++tab;
  exit_ = &required(replaced(config_.exitButton, "%baytype%", bayName_), "Exit button");
  none_ = &required(replaced(config_.noneButton, "%baytype%", bayName_), "None button");
  const std::string sources = replaced(config_.sourceButtons, "%baytype%", bayName_);
  for (std::int32_t i = 1;; ++i) {
    zelk::Attribute* button = firstAttribute(context_.host, replaced(sources, "%button%", std::to_string(i)));
    if (button == nullptr) break;
    sourceButtons_[button] = i;
  }
  if (sourceButtons_.empty())
    throw StripAssignFault{wide(bayName_ + ": the first source button '" + sources + "' finds nothing")};
}

void StripAssignmentPerBay::findScreens() {
  const std::string name = screensBayName(context_.product, bayName_);
  screensBay_ = name.empty() ? nullptr : context_.screens.bays().lookup(name);
  if (screensBay_ == nullptr)
    throw StripAssignFault{wide(bayName_ + ": no screens' bay shows it on " + context_.product)};
  const std::string where = "the screens' " + name;
  sourceButton_ = &attributeOf(*screensBay_, "Selected Strip Assignment Source Button", where);
  sourceTab_ = &attributeOf(*screensBay_, "Selected Strip Assignment Source Tab", where);
  sourcesForTab_ = &attributeOf(*screensBay_, "Selected Strip Assignment Number Of Sources For Tab", where);
  firstSourceForTab_ = &attributeOf(*screensBay_, "Selected Strip Assignment Index Of First Source For Tab", where);
  firstSourceNumber_ = &attributeOf(*screensBay_, "Selected Strip Number Of First Source", where);
  user_ = &attributeOf(*screensBay_, "Selected Strip Assignment User", where);
  graphicalui::Screen* screen = screensBay_->screens().lookup(kSourceScreen);
  if (screen == nullptr) throw StripAssignFault{wide(where + " has no screen '" + kSourceScreen + "'")};
  sourceNames_ = &attributeOf(*screen, "Source Names", kSourceScreen);
  colourSchemes_ = &attributeOf(*screen, "Colour Schemes", kSourceScreen);
  tabNames_ = &attributeOf(*screen, "Tab Names", kSourceScreen);
}

// Pairs mapping j of every page's bank with strips_[j]. The first page creates the strip objects
// and their Select keys; the following pages only add a page key and an assignment, so their banks
// must hold the same number of mappings in the same order.
void StripAssignmentPerBay::buildStrips(std::size_t n, zelk::GenericItem& group) {
  zelk::GenericCollection* banks = childCollection(group, "Banks");
  if (banks == nullptr) throw StripAssignFault{wide("the strip-logic group '" + group.getName() + "' has no banks")};
  const bool encoders = config_.mappingType == "EncoderMapping";
  const auto m = static_cast<std::size_t>(config_.mappingsPerStrip);
  std::size_t k = 0;
  for (std::size_t p = 0; p < config_.pageBanks.size(); ++p) {
    const std::string& bankName = config_.pageBanks[p];
    zelk::GenericItem* bank = nullptr;
    for (std::size_t i = 0; i < banks->getCount() && bank == nullptr; ++i)
      bank = banks->getAt(i).getName() == bankName ? &banks->getAt(i) : nullptr;
    zelk::GenericCollection* bays = bank != nullptr ? childCollection(*bank, "BayMappings") : nullptr;
    if (bays == nullptr || n >= bays->getCount())
      throw StripAssignFault{wide(bayName_ + ": the bank '" + bankName + "' of the group '" + group.getName() +
                                  "' has no bay mapping " + std::to_string(n + 1))};
    zelk::GenericCollection* mappings =
        childCollection(bays->getAt(n), encoders ? "TactronixMappings" : "StripMappings");
    const std::size_t count = mappings != nullptr ? mappings->getCount() : 0;
    if (p == 0) {
      // At least m mappings make k at least 1, which the divisions and remainders by k below rely
      // on.
      if (count < m) throw StripAssignFault{wide(bayName_ + ": the bank '" + bankName + "' has too few mappings")};
      k = count / m;
      for (std::size_t j = 0; j < count; ++j) {
        // k is the number of strips, with the mappings laid out as k first ones, then k second
        // ones and so on. With 24 encoder mappings and m = 3, k is 8 and j = 10 is the second
        // encoder of strip 3: screenStrip is 2 and the stem "User Encoder2". For strip mappings
        // each j has its own screen strip, and "Strip in Bay" wraps, so j = 10 gets 3 as well.
        const std::size_t screenStrip = encoders ? j % k : j;
        const std::string stem = encoders ? "User Encoder" + std::to_string(j / k + 1) : "User Strip";
        if (screenStrip >= screensBay_->strips().getCount())
          throw StripAssignFault{wide(bayName_ + ": the screens' bay has no strip " + std::to_string(screenStrip + 1))};
        graphicalui::Strip& strip = screensBay_->strips().getAt(screenStrip);
        const std::string where = "the screens' strip " + std::to_string(screenStrip + 1);
        strips_.push_back(std::make_unique<StripAssignmentPerStrip>(
            *this, *this, attributeOf(strip, stem + " Assignment Button Labels", where),
            attributeOf(strip, stem + " Assignment Button Colour Schemes", where), *user_, config_.pageNames));
        attributeOf(strip, "Strip in Bay", where).setValue(static_cast<std::int32_t>(screenStrip % k + 1));
      }
    } else if (count != strips_.size()) {
      throw StripAssignFault{wide(bayName_ + ": the bank '" + bankName + "' has " + std::to_string(count) +
                                  " mappings, the first page " + std::to_string(strips_.size()))};
    }
    for (std::size_t j = 0; j < count; ++j) {
      const std::string strip = std::to_string(j % k + 1);
      // Button numbers step by page first and then by m for each further mapping of the strip.
      // With m = 3 and k = 8, the second page (p = 1) and j = 10 give 1 + 1 + 1 * 3 = 5 on strip
      // 3.
      const std::string pattern = replaced(config_.pageKeys, "%button%", std::to_string(p + 1 + (j / k) * m));
      zelk::Attribute& key = required(replaced(replaced(pattern, "%strip%", strip), "%baytype%", bayName_), "page key");
      zelk::GenericItem& mapping = mappings->getAt(j);
      // "VirtualStrip61" is preferred where the mapping has it; "VirtualStrip" is the fallback,
      // and lacking both is a fault.
      zelk::Attribute* assignment = mapping.getAttributes().lookup("VirtualStrip61");
      if (assignment == nullptr) assignment = &attributeOf(mapping, "VirtualStrip", "the mapping " + mapping.getName());
      strips_[j]->addPageKey(key, *assignment);
      if (p != 0) continue;
      zelk::Attribute& select =
          required(replaced(replaced(config_.selectKey, "%strip%", strip), "%baytype%", bayName_), "Select key");
      zelk::Attribute& led =
          required(replaced(replaced(config_.selectLed, "%strip%", strip), "%baytype%", bayName_), "Select LED");
      strips_[j]->setSelectKey(select, led);
      selectLeds_.push_back(&led);
    }
  }
}

void StripAssignmentPerBay::findTrigger() {
  trigger_ = &required(replaced(config_.triggerPath, "%baytype%", bayName_), "trigger");
  trigger_->addEventSink(this);
}

// ---- behaviour ----

bool StripAssignmentPerBay::recount() {
  // The control bay offers its whole list. Other bays offer the enabled channels, a negative value
  // counting as 0, plus the VCAs: 48 channels and 8 VCAs give 56. total_ can therefore differ from
  // sources_.size(), so code that indexes sources_ has to check the size too.
  const std::int32_t before = total_;
  total_ = controlBay_ ? static_cast<std::int32_t>(sources_.size())
                       : std::max(0, enabledChannels_->getValueAsLong()) + vcas_;
  return total_ != before;
}

// A number outside the present tabs is ignored, so a tab button without a tab leaves the screen as
// it is. The tabs are computed anew from the counts because total_ can change between openings.
void StripAssignmentPerBay::showTab(std::int32_t t) {
  const SourceTabs tabs(vcas_, buses_, total_, controlBay_);
  if (t < 1 || t > tabs.tabs()) return;
  sourceTab_->setValue(t);
  sourcesForTab_->setValue(tabs.sourcesOnTab(t));
  firstSourceForTab_->setValue(tabs.firstSourceBefore(t));
  firstSourceNumber_->setValue(tabs.firstChannelNumber(t));
}

// Labels and colour schemes are filled in step, so element i of both describes source i + 1.
void StripAssignmentPerBay::publishLists() {
  const SourceTabs tabs(vcas_, buses_, total_, controlBay_);
  zelk::StringArray names;
  for (std::int32_t t = 1; t <= tabs.tabs(); ++t)
    names.push_back(tabs.tabName(t));
  tabNames_->setValue(names);
  zelk::StringArray labels;
  zelk::LongArray schemes;
  const std::size_t shown = std::min(sources_.size(), static_cast<std::size_t>(total_));
  for (std::size_t i = 0; i < shown; ++i) {
    labels.push_back(context_.sources.label(sources_[i]));
    schemes.push_back(context_.sources.colourScheme(sources_[i]));
  }
  sourceNames_->setValue(labels);
  colourSchemes_->setValue(schemes);
}

void StripAssignmentPerBay::subscribeButtons(bool subscribe) {
  // The flag keeps adding and removing in pairs, so repeated calls neither register this sink
  // twice nor remove it twice.
  if (subscribe == buttonsSubscribed_) return;
  buttonsSubscribed_ = subscribe;
  std::vector<zelk::Attribute*> buttons{exit_, none_};
  for (const auto& [button, number] : sourceButtons_)
    buttons.push_back(button);
  for (const auto& [button, number] : tabButtons_)
    buttons.push_back(button);
  for (zelk::Attribute* button : buttons) {
    if (button == nullptr) continue;
    if (subscribe)
      button->addEventSink(this);
    else
      button->removeEventSink(this);
  }
}

// If the trigger reports its value again while the bay is open, only the lists are published
// again. On opening, the chosen source and tab are reset only when the number of sources changed;
// otherwise the screen keeps the last tab.
void StripAssignmentPerBay::activate() {
  if (!active_) {
    active_ = true;
    for (const auto& strip : strips_)
      strip->refresh(true);
    subscribeButtons(true);
    if (recount()) {
      sourceButton_->setValue(std::int32_t{0});
      showTab(1);
    }
  }
  publishLists();
}

void StripAssignmentPerBay::deactivate() {
  if (!active_) return;
  active_ = false;
  for (const auto& strip : strips_)
    strip->deactivate();
  subscribeButtons(false);
  sourceNames_->setValue(zelk::StringArray{});
  colourSchemes_->setValue(zelk::LongArray{});
  tabNames_->setValue(zelk::StringArray{});
  // With no current strip, source and None buttons do nothing after the next opening until a strip
  // key is pressed.
  currentStrip_ = nullptr;
}

void StripAssignmentPerBay::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"StripAssignment", L"the strip assignment of " + wide(bayName_) + L" missed a change",
                   [&] { react(attribute); });
}

void StripAssignmentPerBay::react(zelk::Attribute& attribute) {
  if (&attribute == snapshotRecalled_) {
    // The value returning to 0 marks the end of a recall, which may have changed the assignments,
    // so the open bay shows them afresh. The strips are already listening, hence refresh(false).
    if (attribute.getValueAsLong() == 0 && active_) {
      for (const auto& strip : strips_)
        strip->refresh(false);
    }
    return;
  }
  // Handled before the zero check below, because any value of the trigger other than the
  // configured one, zero included, must close the bay.
  if (&attribute == trigger_) {
    if (attribute.getValueAsString() == config_.triggerValue)
      activate();
    else
      deactivate();
    return;
  }
  // What is left are buttons, which act on the press; the release reports 0.
  if (attribute.getValueAsLong() == 0) return;
  if (&attribute == exit_) {
    // Without a selected page the strips' Select keys are ignored until a page key is pressed. The
    // bay itself stays active until the trigger changes.
    selectedPage_ = -1;
    sourceButton_->setValue(std::int32_t{0});
  } else if (&attribute == none_) {
    // Without a strip picked since the screen opened there is nothing to clear.
    if (currentStrip_ == nullptr) return;
    currentStrip_->assignNone();
    sourceButton_->setValue(std::int32_t{0});
  } else if (const auto tab = tabButtons_.find(&attribute); tab != tabButtons_.end()) {
    showTab(tab->second);
  } else if (const auto source = sourceButtons_.find(&attribute); source != sourceButtons_.end()) {
    pressSource(source->second);
  }
}

// Translates the button's place on the shown tab into the number in the whole list; number 5 is
// sources_[4]. That number, not the button's, goes to the screen. A button with no source behind
// it, or a press before any strip was chosen, changes nothing.
void StripAssignmentPerBay::pressSource(std::int32_t button) {
  const SourceTabs tabs(vcas_, buses_, total_, controlBay_);
  const std::optional<std::int32_t> index = tabs.sourceOfButton(sourceTab_->getValueAsLong(), button);
  if (!index || *index > static_cast<std::int32_t>(sources_.size()) || currentStrip_ == nullptr) return;
  currentStrip_->assign(sources_[static_cast<std::size_t>(*index - 1)]);
  sourceButton_->setValue(*index);
}

std::optional<std::int32_t> StripAssignmentPerBay::indexOf(const zelk::ItemReference& source) const {
  const auto found = sourceIndex_.find(source.getItem());
  if (found == sourceIndex_.end()) return std::nullopt;
  return found->second;
}

void StripAssignmentPerBay::stripSelected(StripAssignmentPerStrip& strip, zelk::Attribute& assignment) {
  currentStrip_ = &strip;
  const std::optional<std::int32_t> index = indexOf(assignment.getValueAsItemReference());
  if (!index) {
    // No source, or one the bay does not offer.
    sourceButton_->setValue(std::int32_t{0});
    // showTab writes only numbers from 1, so 0 means no tab is shown yet; otherwise the operator's
    // tab stays.
    if (sourceTab_->getValueAsLong() == 0) showTab(1);
  } else if (*index > total_) {
    sourceButton_->setValue(std::int32_t{0});
    showTab(1);
    // The source is in the list but beyond the ones now offered, such as number 60 of 56, so the
    // assignment is cleared. This works because the strip makes the page current before it calls
    // the bay.
    strip.assignNone();
  } else {
    sourceButton_->setValue(*index);
    showTab(SourceTabs(vcas_, buses_, total_, controlBay_).tabOfSource(*index));
  }
  // Puts out every Select LED, the calling strip's too. After a Select key the strip lights its
  // own once this returns; after a page key they all stay dark.
  for (zelk::Attribute* led : selectLeds_)
    led->setValue(std::int32_t{0});
}

// The page is remembered for the whole bay: after a page key of the third page on one strip, the
// Select key of another strip edits that strip's third page.
void StripAssignmentPerBay::stripSelectedAt(StripAssignmentPerStrip& strip, zelk::Attribute& assignment,
                                            std::int32_t page) {
  stripSelected(strip, assignment);
  selectedPage_ = page;
}

// Tests the whole list and not total_, so a source beyond the enabled channels keeps its own label
// here.
std::wstring StripAssignmentPerBay::labelOf(const zelk::ItemReference& source) const {
  return indexOf(source) ? context_.sources.label(source) : context_.sources.label(zelk::ItemReference());
}

std::int32_t StripAssignmentPerBay::colourSchemeOf(const zelk::ItemReference& source) const {
  return indexOf(source) ? context_.sources.colourScheme(source) : context_.sources.colourScheme(zelk::ItemReference());
}

}  // namespace stripassignment
