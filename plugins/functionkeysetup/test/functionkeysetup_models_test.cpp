// Every model started on the built program folder and its shipped system
// tree: "FunctionKeySetup" starts after the plug-ins it reads, binds the keys
// of the control bay, offers the functions of the table "F Key Functions"
// and builds every shipped definition with nothing refused; and on Di6 the
// key F3, given "Open FX3 page", walks the control bay's screen states to the
// third effect's page with its LED lit meanwhile (checks of the program
// models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "functionkeysetup/ZelkFunctionKeySetup.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace functionkeysetup_models {

// The F3 LED's value at every change of the bay's screen state.
class LedAtEachState final : public zelk::AttributeEventSink {
 public:
  explicit LedAtEachState(const zelk::Attribute& led) : led_(led) {}
  void attributeChanged(zelk::Attribute& state, const zelk::Attribute&) override {
    seen.push_back(plat::toUtf8(state.getValueAsString()) + (led_.getValueAsLong() == 1 ? " (lit)" : ""));
  }
  std::vector<std::string> seen;

 private:
  const zelk::Attribute& led_;
};

class FunctionKeyModels {
 public:
  explicit FunctionKeyModels(const zelktest::StartedModel& model) : model_(model), host_(&model_.host()) {}

  void setUp() {
    view_ = dynamic_cast<functionkeysetup::FunctionKeySetupView*>(host_->getPlugin(L"FunctionKeySetup"));
    ASSERT_NE(view_, nullptr);
    status_ = status::findStatus(host_->plugins());
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    ASSERT_NE(status_, nullptr);
    ASSERT_NE(desk_, nullptr);
  }

  void startsAfterWhatItReads() {
    model_.expectStartedAfter(L"FunctionKeySetup",
                              {L"Events", L"States", L"Status", L"Tables", L"VirtualDesk", L"Xml", L"MessageLog"});
  }

  void offersTheTablesFunctionsAndBuildsEveryDefinition() {
    const functionkeysetup::FunctionKeySummary summary = view_->functionKeys();
    ASSERT_TRUE(summary.bound) << plat::toUtf8(summary.inertBecause);
    tables::Tables* tables = tables::findTables(host_->plugins());
    ASSERT_NE(tables, nullptr);
    const tables::Table* table = tables->getTable("F Key Functions");
    zelk::StringArray offered;
    for (std::int32_t i = table->getMinIndex(); i <= table->getMaxIndex(); ++i)
      offered.push_back(plat::widenBytes(table->getStringValueAt(static_cast<std::uint32_t>(i))));
    EXPECT_EQ(setup("Available Function Names").getValueAsStringArray(), offered);
    EXPECT_EQ(offered.front(), L"Not Assigned");
    EXPECT_EQ(summary.functions, offered.size());
    EXPECT_EQ(summary.definitions, offered.size() - 1) << "every function offered has its definition";
    messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
    ASSERT_NE(log, nullptr);
    for (const events::LogmessageData& message : log->getLogmessages({L"FunctionKeySetup", messagelog::kSysError}))
      ADD_FAILURE() << "posted: " << plat::toUtf8(message.text);
  }

  void f3OpensTheThirdEffectsPageWithItsLedLit() {
    virtualdesk::Bay& bay = desk_->bays().find("Rovudivado 1");
    zelk::Attribute& state = bay.getAttributes().find("TactronixStateMachine");
    zelk::Attribute& key = bay.buttons().find("F3").getAttributes().find("Value");
    const zelk::Attribute& led = bay.leds().find("F3").getAttributes().find("Value");
    zelk::Attribute& assignments = setup("F Key Function Assignments");
    zelk::StringArray assigned = assignments.getValueAsStringArray();
    ASSERT_EQ(assigned.size(), 6u);
    assigned[2] = L"Open FX3 page";
    assignments.setValue(assigned);
    LedAtEachState watch(led);
    state.addEventSink(&watch);
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
    state.removeEventSink(&watch);
    EXPECT_EQ(watch.seen,
              (std::vector<std::string>{"Menu (lit)", "Menu - FX - Reverix (lit)", "Menu - FX - Selected (lit)"}));
    EXPECT_EQ(bay.getAttributes().find("SelectedItem").getValueAsString(), L"3");
    EXPECT_EQ(led.getValueAsLong(), 0);
  }

 private:
  zelk::Attribute& setup(const std::string& attribute) {
    return status_->categories().find("Desk").parameters().find("Function Key Setup").getAttributes().find(attribute);
  }

  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  functionkeysetup::FunctionKeySetupView* view_ = nullptr;
  status::Status* status_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
};

const zelktest::ModelChecks<FunctionKeyModels> kFunctionKeyChecks{
    "FunctionKeySetup",
    {
        {"StartsAfterWhatItReads", &FunctionKeyModels::startsAfterWhatItReads},
        {"OffersTheTablesFunctionsAndBuildsEveryDefinition",
         &FunctionKeyModels::offersTheTablesFunctionsAndBuildsEveryDefinition},
        // It moves the control bay's screens and the assignments, so it runs last.
        {"F3OpensTheThirdEffectsPageWithItsLedLit",
         &FunctionKeyModels::f3OpensTheThirdEffectsPageWithItsLedLit,
         {L"Di6"},
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace functionkeysetup_models
