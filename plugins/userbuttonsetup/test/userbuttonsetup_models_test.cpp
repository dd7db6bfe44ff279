// Every model started on the built program folder and its shipped system
// tree: "UserButtonSetup" starts after the mixer, the physical desk and the
// status and binds its dialogues; on Ke5k the row setup offers the odd member
// of each linked bus pair only, its knob steps through the offers, and a user
// key naming the even member shows "Empty"; on Di6 a select on row 1 puts bus
// 3 on every encoder of the upper row, and a position the choice table cannot
// hold or an empty list of row values changes nothing (checks of the program
// models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "status/Status.h"
#include "userbuttonsetup/ZelkUserButtonSetup.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace userbuttonsetup_models {

class UserButtonSetupModels {
 public:
  explicit UserButtonSetupModels(const zelktest::StartedModel& model) : model_(model), host_(&model_.host()) {}

  void setUp() {
    view_ = dynamic_cast<userbuttonsetup::UserButtonSetupView*>(host_->getPlugin(L"UserButtonSetup"));
    ASSERT_NE(view_, nullptr);
    mixer_ = mixer::findMixer(host_->plugins());
    status_ = status::findStatus(host_->plugins());
    desk_ = physicaldesk::findPhysicalDesk(host_->plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(status_, nullptr);
    ASSERT_NE(desk_, nullptr);
  }

  void startsAfterWhatItReadsAndBinds() {
    model_.expectStartedAfter(L"UserButtonSetup", {L"Mixer", L"PhysicalDesk", L"Status"});
    EXPECT_TRUE(view_->bound());
  }

  void offersTheOddMemberOfLinkedPairs() {
    for (int bus : {2, 4, 6, 8})
      linkType(bus).setValue(std::int32_t{2});
    openRowSetup();
    // Each step of the knob up goes one offer further, from none to the first.
    std::vector<std::int32_t> buses;
    for (std::int32_t knob = 1; knob <= 4; ++knob) {
      row("ASSIGN ROW 1 TACT Knob").setValue(knob);
      buses.push_back(selectedBus());
    }
    EXPECT_EQ(buses, (std::vector<std::int32_t>{1, 3, 5, 7}));
    EXPECT_EQ(row("ASSIGN ROW 1").getValueAsLong(), 4);
    row("ASSIGN ROW 1 TACT Knob").setValue(std::int32_t{6});
    EXPECT_EQ(row("ASSIGN ROW 1").getValueAsLong(), 5);
    row("ASSIGN ROW 1 TACT Knob").setValue(std::int32_t{0});
    EXPECT_EQ(row("ASSIGN ROW 1").getValueAsLong(), 1);
    // Beyond the last offer (buses 1 to 32 but 2, 4, 6, 8) the position stays on it.
    for (std::int32_t knob = 1; knob <= 40; ++knob)
      row("ASSIGN ROW 1 TACT Knob").setValue(knob);
    EXPECT_EQ(row("ASSIGN ROW 1").getValueAsLong(), 28);

    zelk::Attribute& label = userKey("ASSIGN USER 1 Label");
    for (const auto& [text, shown] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"Bus Send 2", L"Empty"}, {L"Bus Send 3", L"Bus Send 3"}, {L"Pan", L"Pan"}}) {
      label.setValue(text);
      EXPECT_EQ(userKey("ASSIGN USER 1 Display Label").getValueAsString(), shown);
    }
    for (int bus : {2, 4, 6, 8})
      linkType(bus).setValue(std::int32_t{0});
  }

  void aSelectPutsTheBusOnTheWholeUpperRow() {
    openRowSetup();
    // The knob up, offer by offer, to the entry of bus 3 (the offers depend on the buses' links).
    std::int32_t knob = 0;
    while (knob < 32) {
      row("ASSIGN ROW 1 TACT Knob").setValue(++knob);
      if (selectedBus() == 3) break;
    }
    ASSERT_EQ(selectedBus(), 3);
    EXPECT_EQ(row("ASSIGN ROW 1 User Mode Values").getValueAsStringArray(), zelk::StringArray(32, L"3"));
    EXPECT_EQ(upperValues().getValueAsStringArray(), zelk::StringArray(32, L"3"));

    // A position past the choice table, then an empty list of row values: nothing changes.
    row("ASSIGN ROW 1 TACT Knob").setValue(++knob);
    row("ASSIGN ROW 1").setValue(std::int32_t{100});
    row("ASSIGN ROW 1 Select").setValue(std::int32_t{1});
    EXPECT_EQ(row("ASSIGN ROW 1 User Mode Values").getValueAsStringArray(), zelk::StringArray(32, L"3"));
    row("ASSIGN ROW 1 User Mode Values").setValue(zelk::StringArray{});
    EXPECT_EQ(upperValues().getValueAsStringArray(), zelk::StringArray(32, L"3"));
  }

 private:
  void openRowSetup() {
    zelk::Attribute& key =
        desk_->bays().find("Rovudivado 1").buttons().find("SETUP TACTRONIX").getAttributes().find("Value");
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
  }
  // Confirms row 1's position (a knob turn left the select at 0) and reads the bus it wrote.
  std::int32_t selectedBus() {
    row("ASSIGN ROW 1 Select").setValue(std::int32_t{1});
    const zelk::StringArray& values = row("ASSIGN ROW 1 User Mode Values").getValueAsStringArray();
    return values.empty() ? -1 : std::stoi(values.front());
  }
  zelk::Attribute& linkType(int bus) {
    return mixer_->channels().find(std::to_string(bus) + " Bus").getAttributes().find("Link Type");
  }
  zelk::Attribute& row(const std::string& name) {
    return status_->categories()
        .find("Tactronic User Setup")
        .parameters()
        .find("SETUP Controls")
        .getAttributes()
        .find(name);
  }
  zelk::Attribute& userKey(const std::string& name) {
    return status_->categories()
        .find("Encoder Mode User Setup")
        .parameters()
        .find("SETUP Controls")
        .getAttributes()
        .find(name);
  }
  zelk::Attribute& upperValues() {
    return status_->categories()
        .find("Desk")
        .parameters()
        .find("Upper TCX Encoder Assign")
        .getAttributes()
        .find("User Mode Values");
  }

  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  userbuttonsetup::UserButtonSetupView* view_ = nullptr;
  mixer::Mixer* mixer_ = nullptr;
  status::Status* status_ = nullptr;
  physicaldesk::PhysicalDesk* desk_ = nullptr;
};

const zelktest::ModelChecks<UserButtonSetupModels> kUserButtonSetupChecks{
    "UserButtonSetup",
    {
        {"StartsAfterWhatItReadsAndBinds", &UserButtonSetupModels::startsAfterWhatItReadsAndBinds},
        // They change the buses' links and the setup values, so they run last.
        {"OffersTheOddMemberOfLinkedPairs",
         &UserButtonSetupModels::offersTheOddMemberOfLinkedPairs,
         {L"Ke5k"},
         zelktest::ModelCheckPhase::last},
        {"ASelectPutsTheBusOnTheWholeUpperRow",
         &UserButtonSetupModels::aSelectPutsTheBusOnTheWholeUpperRow,
         {L"Di6"},
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace userbuttonsetup_models
