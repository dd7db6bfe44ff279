/*
 * Connects the bay's keys, LEDs and setup buttons with the status parameter that stores the
 * assignments. Set-up first finds all attributes, then reads the function table and the
 * definitions, and subscribes only when all of that succeeded. From then on control enters through
 * attribute notifications, which are told apart by address, and through the scroll callbacks. The
 * handlers mostly pass work on by writing another watched attribute: an operation button sets the
 * selected key, which moves the function index, which on the setup screen rewrites the
 * assignments. Comparisons before writes and the flag suppressed_ keep these chains from circling.
 */
#include "FunctionKeySetupImpl.h"

#include <algorithm>
#include <utility>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace functionkeysetup {

namespace names {
constexpr char kBay[] = "Rovudivado 1";
constexpr char kSetupScreen[] = "CurrentSetupScreen";
constexpr wchar_t kSetupScreenValue[] = L"Function Key";
constexpr char kCategory[] = "Desk";
constexpr char kParameter[] = "Function Key Setup";
constexpr char kSelectedFunction[] = "Selected Function Index";
constexpr char kAvailableNames[] = "Available Function Names";
constexpr char kAssignments[] = "F Key Function Assignments";
constexpr char kSelectedKey[] = "Selected F Key Index";
constexpr char kTable[] = "F Key Functions";
constexpr char kScrollUp[] = "Setup Function Key Scroll Function List Up";
constexpr char kScrollDown[] = "Setup Function Key Scroll Function List Down";
// This name makes a key do nothing. It also fills up assignment arrays that are too short and
// replaces stored names the list does not offer.
constexpr wchar_t kNotAssigned[] = L"Not Assigned";
constexpr wchar_t kDefinitionsFile[] = L"functionkeydefinitions.xml";
// Starts with its own separator, because it is appended directly to the main directory.
constexpr wchar_t kDefinitionsPath[] = L"\\system\\functionkeys\\functionkeydefinitions.xml";

// Turns an index from 0 into the name on the bay: 0 gives "F1", and operationButton(2) gives
// "Setup Function Key F3 Operation".
std::string key(std::size_t index) { return "F" + std::to_string(index + 1); }
std::string operationButton(std::size_t index) { return "Setup Function Key " + key(index) + " Operation"; }
}  // namespace names

namespace parts {

void traceFunctionKeys(const std::wstring& text) { plat::debugOutput(L"FunctionKeySetup: " + text + L"\n"); }

// A missing part of the bay or of the status parameter, named for the fault.
struct MissingPart {
  // A clause without a full stop, since setUp() places it between "The function keys cannot start:
  // " and the closing period.
  std::wstring what;
};

std::wstring quoted(const std::string& name) { return L"\"" + plat::widenBytes(name) + L"\""; }

// The attribute of that name and type; a missing one, or one of another
// type, is a missing part.
zelk::Attribute& attributeOf(zelk::GenericItem& item, const char* name, const std::wstring& owner,
                             zelk::AttributeType type = zelk::kTypeLong) {
  zelk::Attribute* attribute = item.getAttributes().lookup(name);
  if (attribute == nullptr) throw MissingPart{owner + L" has no attribute " + quoted(name)};
  // The type is checked once here, so the handlers can read longs, strings and string arrays
  // without testing again.
  if (attribute->getType() != type) {
    throw MissingPart{owner + L" has the attribute " + quoted(name) + L" of another type than " +
                      (type == zelk::kTypeLong     ? L"long"
                       : type == zelk::kTypeString ? L"string"
                                                   : L"string array")};
  }
  return *attribute;
}

// A template so that the bay's buttons and its LEDs share one lookup. The "Value" found must be a
// long, the default type of attributeOf().
template <class Controls>
zelk::Attribute& controlValue(Controls& controls, const std::string& name, const wchar_t* kind) {
  auto* control = controls.lookup(name);
  if (control == nullptr) {
    throw MissingPart{L"the bay " + quoted(names::kBay) + L" has no " + kind + L" " + quoted(name)};
  }
  return attributeOf(*control, "Value",
                     std::wstring(L"the ") + kind + L" " + quoted(name) + L" of the bay " + quoted(names::kBay));
}

// Clears a flag when the scope ends, however it ends.
class FlagScope {
 public:
  // The end of the scope sets the flag to false and does not restore an earlier value, so scopes
  // on the same flag must not be nested.
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace parts

// Borrowed pointers into the virtual desk and the status. After find() has returned none of them
// is null, which is why the handlers use them without a test.
struct FunctionKeySetupImpl::Bindings {
  zelk::Attribute* setupScreen = nullptr;
  zelk::Attribute* selectedFunction = nullptr;
  zelk::Attribute* availableNames = nullptr;
  zelk::Attribute* assignments = nullptr;
  zelk::Attribute* selectedKey = nullptr;
  zelk::Attribute* scrollUp = nullptr;
  zelk::Attribute* scrollDown = nullptr;
  std::array<zelk::Attribute*, kKeyCount> operationButtons{};
  std::array<zelk::Attribute*, kKeyCount> keys{};
  std::array<zelk::Attribute*, kKeyCount> leds{};

  // Throws at the first part that is missing, so one fault is reported per start. It neither
  // subscribes nor writes, so a failure leaves nothing to undo.
  static Bindings find(virtualdesk::VirtualDesk& desk, status::Status& status) {
    Bindings found;
    virtualdesk::Bay* bay = desk.bays().lookup(names::kBay);
    if (bay == nullptr) throw parts::MissingPart{L"the virtual desk has no bay " + parts::quoted(names::kBay)};
    found.setupScreen =
        &parts::attributeOf(*bay, names::kSetupScreen, L"the bay " + parts::quoted(names::kBay), zelk::kTypeString);
    found.scrollUp = &parts::controlValue(bay->buttons(), names::kScrollUp, L"button");
    found.scrollDown = &parts::controlValue(bay->buttons(), names::kScrollDown, L"button");
    // The three arrays share one index: entry 0 holds the operation button, the key and the LED of
    // F1.
    for (std::size_t i = 0; i < kKeyCount; ++i) {
      found.operationButtons[i] = &parts::controlValue(bay->buttons(), names::operationButton(i), L"button");
      found.keys[i] = &parts::controlValue(bay->buttons(), names::key(i), L"button");
      found.leds[i] = &parts::controlValue(bay->leds(), names::key(i), L"LED");
    }

    status::Category* category = status.categories().lookup(names::kCategory);
    if (category == nullptr) throw parts::MissingPart{L"the status has no category " + parts::quoted(names::kCategory)};
    status::Parameter* parameter = category->parameters().lookup(names::kParameter);
    if (parameter == nullptr) {
      throw parts::MissingPart{L"the status category " + parts::quoted(names::kCategory) + L" has no parameter " +
                               parts::quoted(names::kParameter)};
    }
    const std::wstring owner = L"the status parameter " + parts::quoted(names::kParameter);
    found.selectedFunction = &parts::attributeOf(*parameter, names::kSelectedFunction, owner);
    found.availableNames = &parts::attributeOf(*parameter, names::kAvailableNames, owner, zelk::kTypeStringArray);
    found.assignments = &parts::attributeOf(*parameter, names::kAssignments, owner, zelk::kTypeStringArray);
    found.selectedKey = &parts::attributeOf(*parameter, names::kSelectedKey, owner);
    return found;
  }
};

FunctionKeySetupImpl::FunctionKeySetupImpl(events::Events& events) : AutoScroll(events) {}

FunctionKeySetupImpl::~FunctionKeySetupImpl() {
  // The attributes must still exist at this point. The list is empty when the engine was never
  // bound.
  for (zelk::Attribute* attribute : subscriptions_) {
    attribute->removeEventSink(this);
  }
}

bool FunctionKeySetupImpl::setUp(const FunctionKeySetupServices& services) {
  Bindings bindings;
  try {
    // This comes before the table is read, so a missing bay or parameter is a fault even on a
    // model whose keys would stay inert anyway.
    bindings = Bindings::find(services.desk, services.status);
  } catch (const parts::MissingPart& missing) {
    services.reportFault(L"The function keys cannot start: " + missing.what + L".");
    return false;
  }

  FunctionList list = readFunctionList(services.tables);
  std::unique_ptr<FunctionKeyDefinitions> definitions;
  std::wstring unavailable = list.unavailable;
  // The definitions are read only when the table gave a list, so the reason kept is the first one
  // met.
  if (unavailable.empty()) definitions = readDefinitions(services, unavailable);
  if (!unavailable.empty()) {
    // One line in the trace, whatever the reader's message holds.
    std::replace(unavailable.begin(), unavailable.end(), L'\n', L' ');
    inertReason_ = unavailable;
    parts::traceFunctionKeys(L"the keys F1 to F6 do nothing on this model: " + unavailable);
    return true;
  }
  bind(bindings, std::move(list), std::move(definitions));
  return true;
}

// Positions in names are table indices less lowest. A table running from 1 to 3 gives three names,
// with index 1 at names[0]; whoever uses an index must subtract lowest.
FunctionKeySetupImpl::FunctionList FunctionKeySetupImpl::readFunctionList(tables::Tables& tables) {
  FunctionList list;
  try {
    const tables::Table* table = tables.getTable(names::kTable);
    list.lowest = table->getMinIndex();
    list.highest = table->getMaxIndex();
    for (std::int32_t i = list.lowest; i <= list.highest; ++i) {
      list.names.push_back(plat::widenBytes(table->getStringValueAt(static_cast<std::uint32_t>(i))));
    }
  } catch (const zelk::Exception& exception) {
    // Names read before the exception may remain in the list, but setUp() drops a list that has a
    // reason set.
    list.unavailable = L"the table " + parts::quoted(names::kTable) + L": " + exception.getMessage();
    return list;
  }
  // An empty list has to be refused here, because bind() takes the first name and the clamping of
  // the index needs lowest not above highest.
  if (list.names.empty()) list.unavailable = L"the table " + parts::quoted(names::kTable) + L" offers no function";
  return list;
}

// Returns null with the reason set for the two cases caught below, which leave the keys inert;
// other exceptions pass on to the caller of setUp(). The document can go at the end, as the
// definitions keep their own strings and values.
std::unique_ptr<FunctionKeyDefinitions> FunctionKeySetupImpl::readDefinitions(const FunctionKeySetupServices& services,
                                                                              std::wstring& unavailable) const {
  try {
    const std::unique_ptr<xml::Document> document = services.xml.createDocument();
    document->load(services.mainDirectory + names::kDefinitionsPath);
    const std::unique_ptr<xml::Node> root = document->findNode(L"FunctionKeyDefinitions");
    return std::make_unique<FunctionKeyDefinitions>(*root, services.desk, names::kDefinitionsFile,
                                                    services.reportFault);
  } catch (const xml::OpenFailedException& exception) {
    unavailable = exception.getMessage();
  } catch (const xml::NotFoundException&) {
    unavailable = std::wstring(names::kDefinitionsFile) + L" holds no definitions for this model";
  }
  return nullptr;
}

void FunctionKeySetupImpl::bind(Bindings bindings, FunctionList list,
                                std::unique_ptr<FunctionKeyDefinitions> definitions) {
  // Must be set before the first subscription, since handle() dereferences bound_ for each
  // notification.
  bound_ = std::make_unique<Bindings>(bindings);
  list_ = std::move(list);
  definitions_ = std::move(definitions);
  subscribe(*bound_->setupScreen);
  subscribe(*bound_->scrollUp);
  subscribe(*bound_->scrollDown);
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    subscribe(*bound_->operationButtons[i]);
    subscribe(*bound_->keys[i]);
  }
  subscribe(*bound_->selectedKey);
  subscribe(*bound_->selectedFunction);
  bound_->availableNames->setValue(list_.names);
  // All six keys start with the first name of the table.
  bound_->assignments->setValue(zelk::StringArray(kKeyCount, list_.names.front()));
  // Subscribed after the two writes above, so that filling in the start values does not run
  // assignmentsChanged().
  subscribe(*bound_->assignments);
  // Notifications tell only of later changes, so the screen shown at the start is read here.
  // Outside the setup screen the LEDs are left as they are.
  setup_ = bound_->setupScreen->getValueAsString() == names::kSetupScreenValue;
  if (setup_) showSelectedKeysLed();
}

void FunctionKeySetupImpl::subscribe(zelk::Attribute& attribute) {
  attribute.addEventSink(this);
  // Remembered so that the destructor can remove exactly the sinks that were added.
  subscriptions_.push_back(&attribute);
}

FunctionKeySummary FunctionKeySetupImpl::summary() const {
  FunctionKeySummary summary;
  summary.bound = bound_ != nullptr;
  summary.inertBecause = inertReason_;
  // The list and the definitions are moved in by bind() alone, so both counts are 0 while the keys
  // are inert.
  summary.functions = list_.names.size();
  summary.definitions = definitions_ ? definitions_->size() : 0;
  return summary;
}

void FunctionKeySetupImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(ZelkFunctionKeySetup::pluginName, L"a function-key change was not handled",
                   [&] { handle(attribute); });
}

void FunctionKeySetupImpl::handle(zelk::Attribute& attribute) {
  // Relies on subscriptions being made in bind() alone, after bound_ is set.
  const Bindings& b = *bound_;
  if (&attribute == b.setupScreen) {
    setup_ = attribute.getValueAsString() == names::kSetupScreenValue;
    showSelectedKeysLed();
  } else if (&attribute == b.assignments) {
    assignmentsChanged();
  } else if (&attribute == b.selectedKey) {
    selectedKeyChanged();
  } else if (&attribute == b.selectedFunction) {
    selectedFunctionChanged();
  } else if (&attribute == b.scrollUp) {
    // Both scroll branches pass the value on whatever it is, the release included, because the
    // repeat of a held button has to end. The operation buttons and function keys below react to 1
    // alone.
    scrollKeyChanged(Direction::up, attribute.getValueAsLong());
  } else if (&attribute == b.scrollDown) {
    scrollKeyChanged(Direction::down, attribute.getValueAsLong());
  } else {
    for (std::size_t i = 0; i < kKeyCount; ++i) {
      if (&attribute == b.operationButtons[i] && attribute.getValueAsLong() == 1) {
        // The write does the rest: its notification reaches selectedKeyChanged(). The operation
        // button of F3 stores 2.
        b.selectedKey->setValue(static_cast<std::int32_t>(i));
      } else if (&attribute == b.keys[i] && attribute.getValueAsLong() == 1 && !setup_) {
        keyPressed(i);
      }
    }
  }
}

void FunctionKeySetupImpl::showSelectedKeysLed() {
  const std::int32_t key = selectedKey();
  if (key < 0) return;
  if (setup_) {
    lightSelectedKey(key);
  } else {
    // litKey_ keeps its value on leaving the setup screen. On return the same key is simply lit
    // again, and for another key the old LED is first set to 0, even if it is dark already.
    bound_->leds[static_cast<std::size_t>(key)]->setValue(std::int32_t{0});
  }
}

void FunctionKeySetupImpl::assignmentsChanged() {
  // The correcting write below notifies this same method; that inner call ends here, and the outer
  // one goes on to adjust the index once.
  if (suppressed_) return;
  // Away from the setup screen the assignments may hold names this table does not offer. "Not
  // Assigned" is accepted even when the table lacks it, and the array is written back only if a
  // name was replaced.
  if (!setup_) {
    zelk::StringArray assignments = bound_->assignments->getValueAsStringArray();
    bool replaced = false;
    for (std::wstring& name : assignments) {
      if (name != names::kNotAssigned && indexOf(name) < 0) {
        name = names::kNotAssigned;
        replaced = true;
      }
    }
    if (replaced) {
      const parts::FlagScope suppress(suppressed_);
      bound_->assignments->setValue(assignments);
    }
  }
  // The suppressing scope has ended by now, so the index is matched against the corrected names.
  followSelectedKeysAssignment();
}

void FunctionKeySetupImpl::selectedKeyChanged() {
  showSelectedKeysLed();
  followSelectedKeysAssignment();
}

void FunctionKeySetupImpl::selectedFunctionChanged() {
  // Elsewhere the index merely follows the selected key's assignment; without this test that
  // following would write assignments outside the setup screen.
  if (!setup_) return;
  const std::int32_t key = selectedKey();
  const std::int32_t index = bound_->selectedFunction->getValueAsLong();
  if (key < 0 || index < list_.lowest || index > list_.highest) return;
  zelk::StringArray assignments = bound_->assignments->getValueAsStringArray();
  // The stored array may be shorter than six entries; it is filled up so that the write at key
  // stays in range.
  if (assignments.size() < kKeyCount) assignments.resize(kKeyCount, names::kNotAssigned);
  // With lowest 1, index 3 takes names[2].
  assignments[static_cast<std::size_t>(key)] = list_.names[static_cast<std::size_t>(index - list_.lowest)];
  // This comes back through assignmentsChanged(). For a name listed once the index found there
  // equals the selected one, so nothing more is written and the chain ends.
  bound_->assignments->setValue(assignments);
}

void FunctionKeySetupImpl::keyPressed(std::size_t key) {
  const zelk::StringArray& assignments = bound_->assignments->getValueAsStringArray();
  // A key beyond the end of the stored array counts as not assigned. The name is a copy, so it
  // stays usable if the assignments change during the run.
  const std::wstring name = key < assignments.size() ? assignments[key] : std::wstring(names::kNotAssigned);
  if (name == names::kNotAssigned) return;
  // A run sets buttons of the bay, so a key press can arrive here before the run has returned.
  // Ignoring it keeps two scripts from mixing their steps, and keeps the inner press from clearing
  // running_ early.
  if (running_) {
    parts::traceFunctionKeys(L"F" + std::to_wstring(key + 1) + L" pressed while a function runs; ignored");
    return;
  }
  zelk::Attribute& led = *bound_->leds[key];
  led.setValue(std::int32_t{1});
  // The definitions are keyed by narrow strings, so the assigned name is narrowed for the lookup.
  const FunctionKeyDefinition* definition = definitions_->find(plat::narrowLow8(name));
  // Without a definition of that name the lit LED says the key has nothing to run.
  if (definition == nullptr) return;
  {
    const parts::FlagScope running(running_);
    zelk::runGuarded(ZelkFunctionKeySetup::pluginName, L"the function " + name + L" stopped",
                     [&] { definition->run(); });
  }
  // The result of run() is not used, so the LED also goes off after a script in which some steps
  // did not fire.
  led.setValue(std::int32_t{0});
}

void FunctionKeySetupImpl::scrollUp() {
  // Up means towards the lower index. The test is needed because the scroll base exists from
  // construction, before anything is bound.
  if (bound_) writeSelectedFunction(bound_->selectedFunction->getValueAsLong() - 1);
}

void FunctionKeySetupImpl::scrollDown() {
  if (bound_) writeSelectedFunction(bound_->selectedFunction->getValueAsLong() + 1);
}

void FunctionKeySetupImpl::writeSelectedFunction(std::int32_t index) {
  // In a list from 0 to 9, scrolling down at 9 asks for 10, gets 9 again and writes nothing. A
  // stored index of 40 comes back to 9 with the first step.
  const std::int32_t bounded = std::clamp(index, list_.lowest, list_.highest);
  if (bounded != bound_->selectedFunction->getValueAsLong()) bound_->selectedFunction->setValue(bounded);
}

std::int32_t FunctionKeySetupImpl::selectedKey() const {
  const std::int32_t key = bound_->selectedKey->getValueAsLong();
  // The attribute can hold any long, so the range is checked on each read; callers use the result
  // as an array index once they have ruled out -1.
  return key >= 0 && key < static_cast<std::int32_t>(kKeyCount) ? key : -1;
}

std::int32_t FunctionKeySetupImpl::indexOf(const std::wstring& name) const {
  const auto found = std::find(list_.names.begin(), list_.names.end(), name);
  // Gives a table index, not a position: with lowest 1 the second name yields 2. For duplicate
  // names the first counts. Callers take a negative result as not offered, which relies on lowest
  // being 0 or more.
  return found == list_.names.end() ? -1 : list_.lowest + static_cast<std::int32_t>(found - list_.names.begin());
}

void FunctionKeySetupImpl::followSelectedKeysAssignment() {
  const std::int32_t key = selectedKey();
  const zelk::StringArray& assignments = bound_->assignments->getValueAsStringArray();
  if (key < 0 || static_cast<std::size_t>(key) >= assignments.size()) return;
  const std::int32_t index = indexOf(assignments[static_cast<std::size_t>(key)]);
  // Writing only a different index is what stops the circle of index, assignment and index. A name
  // the list does not offer leaves the index where it was.
  if (index >= 0 && index != bound_->selectedFunction->getValueAsLong()) bound_->selectedFunction->setValue(index);
}

void FunctionKeySetupImpl::lightSelectedKey(std::int32_t key) {
  // The value -1 means no LED has been lit yet. Going from key 1 to key 4 turns off the LED of F2
  // and lights that of F5; for the same key the LED is not switched off in between.
  if (key != litKey_ && litKey_ != -1) bound_->leds[static_cast<std::size_t>(litKey_)]->setValue(std::int32_t{0});
  litKey_ = key;
  bound_->leds[static_cast<std::size_t>(key)]->setValue(std::int32_t{1});
}

}  // namespace functionkeysetup
