/*
 * Boils the many values of one status item down to a single "Status" number. The constructor first
 * writes the initial values and then registers this object as sink on the watched attributes and
 * on the core status. A change in one of them arrives in attributeChanged, which has evaluate read
 * everything again and write "Status". "Status" itself is not watched, so writing it does not
 * start another round.
 */
#include "Q47Status.h"

#include <algorithm>
#include <exception>

#include "platform/debug_output.h"
#include "platform/text.h"

namespace q47 {

namespace {

constexpr const char* kQ47WatchedValues[] = {"Card States", "Power Supplies", "Voltage Digital", "Voltage Analog",
                                             "Fan",         "Communication",  "GPIO State"};

template <class T>
void setInitial(zelk::Attributes& item, const char* name, const T& value) {
  if (zelk::Attribute* attribute = item.lookup(name)) attribute->setValue(value);
}

// A missing attribute reads as -1, the same as one not reported yet, so it does not count as a
// fault.
std::int32_t longOf(zelk::Attributes& item, const char* name) {
  const zelk::Attribute* attribute = item.lookup(name);
  return attribute != nullptr ? attribute->getValueAsLong() : -1;
}

}  // namespace

Q47Status::Q47Status(zelk::Attributes& moduleItem, zelk::Attribute* coreStatus)
    : item_(moduleItem), coreStatus_(coreStatus) {
  // Comes before the sinks are added, so that these writes do not run evaluate and "Status" starts
  // at -1.
  writeInitialValues();
  for (const char* name : kQ47WatchedValues)
    if (zelk::Attribute* attribute = item_.lookup(name)) watched_.push_back(attribute);
  if (coreStatus_ != nullptr) watched_.push_back(coreStatus_);
  for (zelk::Attribute* attribute : watched_)
    attribute->addEventSink(this);
}

Q47Status::~Q47Status() {
  // The sinks go first; otherwise each write below would run evaluate on a half-reset item and
  // overwrite "Status".
  for (zelk::Attribute* attribute : watched_)
    attribute->removeEventSink(this);
  // An exception leaving a destructor would end the program, so it is only logged.
  try {
    writeInitialValues();
  } catch (const std::exception& e) {
    plat::debugOutput(L"Q47Status: " + plat::fromUtf8(e.what()) + L"\n");
  }
}

void Q47Status::writeInitialValues() {
  setInitial(item_, "Status", std::int32_t{-1});
  setInitial(item_, "Card Types", zelk::StringArray(12));
  setInitial(item_, "Card Ids", zelk::LongArray(12, 0));
  setInitial(item_, "Card States", zelk::StringArray(12));
  setInitial(item_, "Card Inputs", zelk::LongArray(12, 0));
  setInitial(item_, "Card Outputs", zelk::LongArray(12, 0));
  setInitial(item_, "Card Width", zelk::LongArray(12, 1));
  setInitial(item_, "Power Supplies", zelk::LongArray{-1, -1});
  for (const char* name : {"Voltage Digital", "Voltage Analog", "Fan", "Communication"})
    setInitial(item_, name, std::int32_t{-1});
  setInitial(item_, "GPIO Type", std::wstring());
  setInitial(item_, "GPIO Id", std::int32_t{0});
  setInitial(item_, "GPIO State", std::wstring());
  setInitial(item_, "GPIO Inputs", std::int32_t{0});
  setInitial(item_, "GPIO Outputs", std::int32_t{0});
  setInitial(item_, "GPIO Width", std::int32_t{1});
}

// Which attribute changed does not matter, since evaluate works from the whole item.
void Q47Status::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  try {
    evaluate();
  } catch (const std::exception& e) {
    plat::debugOutput(L"Q47Status: " + plat::fromUtf8(e.what()) + L"\n");
  }
}

void Q47Status::evaluate() {
  const zelk::Attribute* states = item_.lookup("Card States");
  const zelk::Attribute* supplies = item_.lookup("Power Supplies");
  const zelk::Attribute* gpioState = item_.lookup("GPIO State");
  // none_of is true for an empty list, hence the separate check for empty. Texts other than
  // "error", such as "blocked", pass.
  bool healthy = states != nullptr && !states->getValueAsStringArray().empty() &&
                 std::none_of(states->getValueAsStringArray().begin(), states->getValueAsStringArray().end(),
                              [](const std::wstring& s) { return s == L"error"; });
  // Only 0 is a fault: {1, -1} passes, {1, 0} does not.
  healthy = healthy && supplies != nullptr && !supplies->getValueAsLongArray().empty() &&
            std::none_of(supplies->getValueAsLongArray().begin(), supplies->getValueAsLongArray().end(),
                         [](std::int32_t v) { return v == 0; });
  for (const char* name : {"Voltage Digital", "Voltage Analog", "Fan", "Communication"})
    healthy = healthy && longOf(item_, name) != 0;
  healthy = healthy && (gpioState == nullptr || gpioState->getValueAsString() != L"error");
  healthy = healthy && (coreStatus_ == nullptr || coreStatus_->getValueAsLong() != 0);
  // A fault gives 0 even before the first connection. Without one, "Communication" decides between
  // 1 and -1; its 0 was already caught as a fault by the loop above.
  const std::int32_t value = !healthy ? 0 : longOf(item_, "Communication") != -1 ? 1 : -1;
  setInitial(item_, "Status", value);
}

}  // namespace q47
