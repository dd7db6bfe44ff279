#pragma once

// The assign modes of one encoder row, in rising priority "User",
// "FastAssign" and "Follow", and the logic that runs them as a priority state
// machine (AssignLogic): a higher mode selected deactivates the current one;
// a mode that ends falls back to the nearest lower mode that can show its
// buses. FollowLogic turns the control bay's keys and the status values into
// presses and selects of the rows' modes. Every handler runs on the main
// thread inside the notification of the attribute it follows; what escapes
// one is traced and the set stands.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EncoderRow.h"
#include "zelk/Attribute.h"

namespace mixer {
class Channels;
class Mixer;
}  // namespace mixer
namespace status {
class Status;
}
namespace virtualdesk {
class VirtualDesk;
}

namespace tcxencoderassign {

inline constexpr char kUpperRow[] = "Upper TCX Encoder Assign";
inline constexpr char kLowerRow[] = "Lower TCX Encoder Assign";
inline constexpr char kUser[] = "User";
inline constexpr char kFastAssign[] = "FastAssign";
inline constexpr char kFollow[] = "Follow";

class BusSelectEventSink {
 public:
  virtual void modeEnded(const std::string& mode) = 0;

 protected:
  ~BusSelectEventSink() = default;
};

class AssignMode {
 public:
  explicit AssignMode(EncoderRow& row) : row_(row) {}
  virtual ~AssignMode() = default;
  AssignMode(const AssignMode&) = delete;
  AssignMode& operator=(const AssignMode&) = delete;

  virtual void setEventSink(BusSelectEventSink*) {}
  virtual void clearEventSink() {}
  // True when the mode now shows its buses (or runs), false when it ended.
  virtual bool activate() = 0;
  // Shows the mode's buses again; false when it has none to show.
  virtual bool reapply() = 0;
  virtual void deactivate() = 0;
  virtual void pressed() {}

 protected:
  EncoderRow& row_;
  bool active_ = false;
};

// The row's default values, or the operator's own while the "User Row
// Assign" LED is lit.
class UserMode final : public AssignMode {
 public:
  UserMode(EncoderRow& row, zelk::Attribute& userValues, zelk::Attribute& defaultValues, zelk::Attribute& led);
  bool activate() override { return reapply(); }
  bool reapply() override;
  void deactivate() override {}
  // Toggles between the default and the user values; the LED shows the
  // user values.
  void pressed() override;

 private:
  zelk::Attribute& userValues_;
  zelk::Attribute& defaultValues_;
  zelk::Attribute& led_;
  bool useDefaults_ = true;
};

// The bus of the active output solo.
class FollowMode final : public AssignMode, public zelk::AttributeEventSink {
 public:
  FollowMode(EncoderRow& row, zelk::Attribute& activeOutputSolo);
  ~FollowMode() override;
  void setEventSink(BusSelectEventSink* sink) override { sink_ = sink; }
  void clearEventSink() override { sink_ = nullptr; }
  bool activate() override;
  bool reapply() override;
  void deactivate() override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void ended();

  zelk::Attribute& solo_;
  BusSelectEventSink* sink_ = nullptr;
};

// What the fast-assign mode works on.
struct FastAssignParts {
  virtualdesk::VirtualDesk& desk;
  mixer::Channels& channels;
  zelk::Attribute& state;     // "Desk" / "<Upper|Lower> Fast Assign Mode" / "Value"
  zelk::Attribute& modifier;  // "Desk" / "Current Rovudivado Tactronix Modifier" / "Value"
};

// A choice of one bus for the whole row through the buses' "Fast Assign".
class FastAssignMode : public AssignMode, public zelk::AttributeEventSink {
 public:
  FastAssignMode(EncoderRow& row, const FastAssignParts& parts);
  ~FastAssignMode() override;
  bool activate() override;
  bool reapply() override;
  void deactivate() override { choosing_ = false; }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 protected:
  void startChoosing(bool reset);
  // Ends the choice; true when a bus was chosen.
  bool endChoosing();
  bool choosing() const { return choosing_; }

 private:
  void busPicked(std::size_t position);
  void setModifierQuietly(const std::wstring& text);

  std::vector<zelk::Attribute*> busFastAssign_;
  std::vector<std::pair<zelk::Attribute*, std::wstring>> mappingModes_;  // with the saved text
  bool choosing_ = false;
  bool chosen_ = false;
  std::wstring chosenValue_;
  zelk::Attribute& state_;
  zelk::Attribute& modifier_;
  std::wstring previousModifier_ = L"Solo";
  mixer::Channels& channels_;
};

// Ke1: a choice always leaves the row in fast assign, picked or not.
class FastAssignModeKe1 final : public FastAssignMode {
 public:
  using FastAssignMode::FastAssignMode;
  bool activate() override;
};

// What an AssignLogic is built from.
struct AssignLogicParts {
  zelk::Attribute& userValues;
  zelk::Attribute& defaultValues;
  zelk::Attribute& userRowLed;
  zelk::Attribute& activeOutputSolo;
  FastAssignParts fastAssign;
  bool ke1 = false;
};

class AssignLogic final : public BusSelectEventSink {
 public:
  AssignLogic(EncoderRow& row, const AssignLogicParts& parts);
  ~AssignLogic();
  AssignLogic(const AssignLogic&) = delete;
  AssignLogic& operator=(const AssignLogic&) = delete;

  // The mode's pressed, then as select.
  void press(const std::string& mode);
  // Moves up to the mode and activates it; when it ends at once, falls back
  // below it.
  void select(const std::string& mode);
  void modeEnded(const std::string& mode) override;
  const std::string& currentMode() const { return current_; }

 private:
  std::size_t position(const std::string& mode) const;
  bool switchTo(const std::string& mode);
  void fallBackBelow(const std::string& mode);

  std::unique_ptr<UserMode> user_;
  std::unique_ptr<FollowMode> follow_;
  std::unique_ptr<FastAssignMode> fastAssign_;
  std::string current_ = kUser;
  std::map<std::string, AssignMode*> modes_;
  std::vector<std::string> order_{kUser, kFastAssign, kFollow};
};

class AssignLogics {
 public:
  void add(const std::string& row, std::unique_ptr<AssignLogic> logic);
  // False when the row does not exist.
  bool press(const std::string& row, const std::string& mode);
  bool select(const std::string& row, const std::string& mode);
  const AssignLogic* find(const std::string& row) const;
  // Deletes the logics in their order.
  void clear();

 private:
  std::vector<std::pair<std::string, std::unique_ptr<AssignLogic>>> logics_;
};

// The keys of the control bay "Rovudivado 1" and the status values that
// press and select the rows' modes.
class FollowLogic final : public zelk::AttributeEventSink {
 public:
  // zelk::NotFoundException when an item of the upper row is missing; the
  // lower row's items may be missing (a model without lower row).
  FollowLogic(status::Status& status, virtualdesk::VirtualDesk& desk, AssignLogics& logics);
  ~FollowLogic();
  FollowLogic(const FollowLogic&) = delete;
  FollowLogic& operator=(const FollowLogic&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void handle(zelk::Attribute& attribute);
  void followSoloChanged(const std::wstring& selection);

  zelk::Attribute* followSolo_ = nullptr;
  zelk::Attribute* upperKey_ = nullptr;
  zelk::Attribute* lowerKey_ = nullptr;
  zelk::Attribute* userKey_ = nullptr;
  zelk::Attribute* upperValues_ = nullptr;
  zelk::Attribute* lowerValues_ = nullptr;
  zelk::Attribute* userLed_ = nullptr;
  std::vector<zelk::Attribute*> observed_;
  AssignLogics& logics_;
  bool upperFollowing_ = false;
  bool lowerFollowing_ = false;
  bool handling_ = false;  // inside a change: a fast-assign key changing now is an echo
};

}  // namespace tcxencoderassign
