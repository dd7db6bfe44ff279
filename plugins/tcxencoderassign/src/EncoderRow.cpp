/*
 * Writes bus numbers into the conditions and control names of a row's groups and then replaces the
 * controls placed on the screen with fresh copies. EncoderRow spreads one bus or a list of values
 * over its bays; each EncoderRowBay changes its groups through show and calls refresh once at the
 * end. The group alternatives are the source and the screen's controls the copies, so a changed
 * group stays invisible until refresh has run. Pointers and references into the GUI model are kept
 * from construction on, so the model must outlive the rows.
 */
#include "EncoderRow.h"

#include <map>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "tcxencoderassign/ZelkTCXEncoderAssign.h"

namespace tcxencoderassign {

namespace {

constexpr wchar_t kBusPan[] = L" Bus Pan";

// Where the bus number of a condition path starts and ends (after the last
// backslash before " Bus Pan"); false when it names no bus pan.
bool busPlace(const std::wstring& path, std::size_t& begin, std::size_t& end) {
  end = path.find(kBusPan);
  // A match at 0 leaves no room for a number, and end - 1 below would wrap around.
  if (end == std::wstring::npos || end == 0) return false;
  // In "Desk\12 Bus Pan" the match is at 7 and the backslash at 4, so the number takes positions 5
  // and 6.
  const std::size_t slash = path.rfind(L'\\', end - 1);
  if (slash == std::wstring::npos) return false;
  begin = slash + 1;
  return true;
}

// Cuts the name at its old range and appends the new one, so repeated calls do not pile up:
// "BusSend1-16{3}" with 20 becomes "BusSend17-32{20}". A name without a range is kept whole as the
// prefix.
std::wstring rangedName(const std::wstring& name, const std::wstring& value, std::uint32_t number) {
  std::size_t at = name.find(L"1-16");
  if (at == std::wstring::npos) at = name.find(L"17-32");
  const std::wstring prefix = at == std::wstring::npos ? name : name.substr(0, at);
  return prefix + (number > 16 ? L"17-32{" : L"1-16{") + value + L"}";
}

template <class T>
std::unique_ptr<T> owned(T* pointer) {
  return std::unique_ptr<T>(pointer);
}

}  // namespace

void traceEncoderAssign(const std::wstring& text) {
  plat::debugOutput(std::wstring(ZelkTCXEncoderAssign::pluginName) + L": " + text + L"\n");
}

bool busNumber(const std::wstring& value, std::uint32_t& number) {
  // Nine digits reach at most 999999999, which fits 32 bits, so the sum below cannot overflow.
  if (value.empty() || value.size() > 9) return false;
  number = 0;
  for (wchar_t c : value) {
    // On a false return number may hold the digits read so far ("1a" leaves 1); callers must not
    // use it then.
    if (c < L'0' || c > L'9') return false;
    number = number * 10 + static_cast<std::uint32_t>(c - L'0');
  }
  return true;
}

EncoderRowBay::EncoderRowBay(graphicalui::Bay& bay, const std::string& screenName,
                             const std::vector<std::string>& groups)
    : screenControls_(bay.screens().find(screenName).controls()) {
  graphicalui::Screen& screen = bay.screens().find(screenName);
  for (const std::string& groupName : groups) {
    graphicalui::ConditionalControlGroup& group = screen.conditionalControlGroups().find(groupName);
    zelk::Attribute& conditions = group.getAttributes().find("ConditionAttributes");
    // Added before the check below, so a group that stays out still takes its index and the later
    // values do not shift.
    Group& made = groups_.emplace_back();
    made.name = groupName;
    const zelk::StringArray& paths = conditions.getValueAsStringArray();
    std::size_t begin = 0, end = 0;
    if (paths.empty() || !busPlace(paths.front(), begin, end)) {
      traceEncoderAssign(L"'" + plat::widenBytes(bay.getName() + "\\" + screenName + "\\" + groupName) +
                         L"' names no bus pan in its first condition; it stays out of the row");
      continue;
    }
    made.condition = &conditions;
    for (auto it = owned(group.controls().iterator()); !it->atEnd(); it->next()) {
      graphicalui::Control* control = it->current();
      made.controlNames.push_back(&control->getAttributes().find("ControlName"));
      rowControls_.push_back(control);
    }
  }
}

bool EncoderRowBay::show(Group& group, const std::wstring& value) {
  if (group.condition == nullptr) return false;
  std::uint32_t number = 0;
  if (!busNumber(value, number)) {
    traceEncoderAssign(L"'" + value + L"' is no bus number; '" + plat::widenBytes(group.name) + L"' stays as it is");
    return false;
  }
  // Copied, because the write below changes the array this text comes from.
  const std::wstring path = group.condition->getValueAsStringArray().front();
  std::size_t begin = 0, end = 0;
  // The place is searched anew each time, since the number's length can change, as from "3" to
  // "12".
  if (busPlace(path, begin, end)) {
    group.condition->setValueAt(0, path.substr(0, begin) + value + path.substr(end));
  }
  for (zelk::Attribute* name : group.controlNames)
    name->setValue(rangedName(name->getValueAsString(), value, number));
  return true;
}

void EncoderRowBay::showBus(const std::wstring& value) {
  for (Group& group : groups_)
    show(group, value);
  refresh();
}

void EncoderRowBay::showValues(const std::vector<std::wstring>& values, std::size_t first) {
  // Stops at the shorter of groups and values; groups past the end of the list keep their bus.
  for (std::size_t g = 0; g < groups_.size() && first + g < values.size(); ++g)
    show(groups_[g], values[first + g]);
  refresh();
}

// Finds the screen's controls that share a name with one of the row's alternatives and rebuilds
// them from that alternative. Alternatives not placed on the screen are not added.
void EncoderRowBay::refresh() {
  std::map<std::string, graphicalui::Control*> byName;
  for (graphicalui::Control* control : rowControls_)
    byName.emplace(control->getName(), control);
  std::vector<graphicalui::Control*> rebuilt;
  for (auto it = owned(screenControls_.iterator()); !it->atEnd(); it->next()) {
    const auto found = byName.find(it->current()->getName());
    // Only collected here: removing and creating inside the loop would change the list under its
    // iterator.
    if (found != byName.end()) rebuilt.push_back(found->second);
  }
  for (graphicalui::Control* control : rebuilt) {
    // The old control goes first, as the copy takes the same name. The name comes from the
    // alternative, which the removal does not touch.
    screenControls_.remove(control->getName());
    screenControls_.createCopy(control->getName(), control->buttons(), control->getAttributes());
  }
}

EncoderRow::EncoderRow(graphicalui::GraphicalUI& gui, const EncoderAssignConfiguration& configuration,
                       const EncoderRowConfiguration& row)
    : name_(row.name) {
  for (const std::string& bay : configuration.bays)
    bays_.push_back(std::make_unique<EncoderRowBay>(gui.bays().find(bay), configuration.screen, row.groups));
}

void EncoderRow::assignBus(const std::wstring& value) {
  for (const auto& bay : bays_)
    bay->showBus(value);
}

void EncoderRow::applyValues(const std::vector<std::wstring>& values) {
  // Without bays, front and the division below would be undefined.
  if (bays_.empty()) return;
  const std::size_t groups = bays_.front()->groupCount();
  // With 2 bays of 8 groups, 24 values give a stride of 12: bay 1 starts at value 12, and values 8
  // to 11 go unused.
  std::size_t stride = values.size() / bays_.size();
  // With 10 values for the same 16 places the stride is 8 instead of 5, so bay 1 gets values 8 and
  // 9 and its other six groups stay unchanged.
  if (values.size() < groups * bays_.size()) stride = groups;
  for (std::size_t i = 0; i < bays_.size(); ++i)
    bays_[i]->showValues(values, i * stride);
}

}  // namespace tcxencoderassign
