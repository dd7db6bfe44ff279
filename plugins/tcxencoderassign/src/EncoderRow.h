#pragma once

// The encoder rows of the Tactronix touch screens: a row is, per configured
// bay, the named conditional control groups of one screen. Showing a bus on a
// group writes its number into the group's first condition path (in front of
// " Bus Pan") and into every alternative's "ControlName" ("BusSend1-16{3}",
// "BusSend17-32{20}"); then the placed controls of the row's groups are
// rebuilt from the alternatives so the screens show the new texts.
//
// A group whose first condition path names no "\<n> Bus Pan" stays out of
// the row (traced); its place in the list of values is kept. A value text
// that is not an unsigned decimal number leaves its group unchanged (traced).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "zelk/Attribute.h"

namespace tcxencoderassign {

struct EncoderRowConfiguration {
  std::string name;
  std::vector<std::string> groups;
};

// What tcxEncoderassign.xml gives; read during start only.
struct EncoderAssignConfiguration {
  std::vector<std::string> bays;
  std::string screen;
  std::vector<EncoderRowConfiguration> rows;
};

// The row's part in one bay.
class EncoderRowBay {
 public:
  // zelk::NotFoundException when the bay lacks the screen or a group.
  EncoderRowBay(graphicalui::Bay& bay, const std::string& screen, const std::vector<std::string>& groups);

  std::size_t groupCount() const { return groups_.size(); }
  // Whether the group at that position takes part (its first condition path
  // names a bus pan).
  bool inRow(std::size_t group) const { return groups_[group].condition != nullptr; }
  // Shows the value on every group.
  void showBus(const std::wstring& value);
  // Shows values[first + g] on group g, for the groups that have one.
  void showValues(const std::vector<std::wstring>& values, std::size_t first);

 private:
  struct Group {
    std::string name;
    zelk::Attribute* condition = nullptr;  // null: out of the row
    std::vector<zelk::Attribute*> controlNames;
  };

  // False (traced, nothing changed) when the value is no bus number.
  bool show(Group& group, const std::wstring& value);
  void refresh();

  std::vector<Group> groups_;
  graphicalui::Controls& screenControls_;
  std::vector<graphicalui::Control*> rowControls_;
};

class EncoderRow {
 public:
  // One part per bay of the configuration, in its order; a bay, screen or
  // group the model lacks: zelk::NotFoundException.
  EncoderRow(graphicalui::GraphicalUI& gui, const EncoderAssignConfiguration& configuration,
             const EncoderRowConfiguration& row);

  const std::string& name() const { return name_; }
  // Every bay shows that one bus on all the row's groups.
  void assignBus(const std::wstring& value);
  // One value per group and bay, bay after bay: with B bays and N values,
  // bay i takes the N/B values from i*N/B; with fewer values than groups and
  // bays, bay i takes those from i*G (G groups a bay) and the groups without
  // one stay as they are.
  void applyValues(const std::vector<std::wstring>& values);

 private:
  std::vector<std::unique_ptr<EncoderRowBay>> bays_;
  std::string name_;
};

// The number a value text names, when it is an unsigned decimal number.
bool busNumber(const std::wstring& value, std::uint32_t& number);

void traceEncoderAssign(const std::wstring& text);

}  // namespace tcxencoderassign
