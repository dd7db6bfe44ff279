// Every model started on the built program folder and its shipped system
// tree: "TCXEncoderAssign" starts after what it reads with nothing logged,
// every group of its rows names a bus pan that resolves on the first input
// and the rows' default values are one per group and bay. On Di6 the rows on
// the shipped plug-ins: a fast assignment of the second bus of an attached
// pair shows the first on the whole upper row, following "5 Bus" shows bus
// 5, and bus 3 selected on row 1 of the row setup (UserButtonSetup) writes 32
// "3" into the user values, which the row then shows (checks of the program
// models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "tcxencoderassign/ZelkTCXEncoderAssign.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/DynamicCollection.h"
#include "zelktest/model_checks.h"

namespace tcxencoderassign_models {

constexpr char kUpper[] = "Upper TCX Encoder Assign";
constexpr char kLower[] = "Lower TCX Encoder Assign";

class EncoderAssignModels {
 public:
  explicit EncoderAssignModels(const zelktest::StartedModel& model) : model_(model), host_(&model_.host()) {}

  void setUp() {
    view_ = dynamic_cast<tcxencoderassign::TCXEncoderAssignView*>(host_->getPlugin(L"TCXEncoderAssign"));
    ASSERT_NE(view_, nullptr) << "TCXEncoderAssign did not start";
    gui_ = graphicalui::findGraphicalUI(host_->plugins());
    status_ = status::findStatus(host_->plugins());
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    mixer_ = mixer::findMixer(host_->plugins());
    ASSERT_NE(gui_, nullptr);
    ASSERT_NE(status_, nullptr);
    ASSERT_NE(desk_, nullptr);
    ASSERT_NE(mixer_, nullptr);
    ke1_ = model_.is(L"Ke1");
    screen_ = ke1_ ? "TactronixControlsScreenFastAssnAndFollow" : "TactronixControlsScreen";
  }

  void startsAfterWhatItReadsWithNothingLogged() {
    model_.expectStartedAfter(L"TCXEncoderAssign", {L"VirtualDesk", L"Status", L"Xml", L"BusAssign", L"GraphicalUI"});
    const std::vector<std::string> rows =
        ke1_ ? std::vector<std::string>{kUpper} : std::vector<std::string>{kUpper, kLower};
    EXPECT_EQ(view_->rowNames(), rows);
    for (const std::string& row : rows)
      EXPECT_EQ(view_->currentMode(row), "User");
    messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
    ASSERT_NE(log, nullptr);
    for (const events::LogmessageData& message : log->getLogmessages({L"TCXEncoderAssign", -1}))
      ADD_FAILURE() << "logged: " << plat::toUtf8(message.text);
  }

  void everyGroupNamesABusPanThatResolves() {
    const std::vector<std::string> bays = encoderBays();
    ASSERT_EQ(bays.size(), expectedBays());
    for (const std::string& name : bays) {
      graphicalui::Screen& screen = gui_->bays().find(name).screens().find(screen_);
      ASSERT_EQ(screen.conditionalControlGroups().getCount(), 16U) << name;
      for (std::size_t g = 0; g < 16; ++g) {
        graphicalui::ConditionalControlGroup& group = screen.conditionalControlGroups().getAt(g);
        const std::wstring path = firstCondition(group);
        ASSERT_NE(path.find(L" Bus Pan"), std::wstring::npos) << name << " " << group.getName();
        std::string resolved = plat::narrowLow8(path);
        resolved.replace(resolved.find("%channel%"), 9, "1");
        EXPECT_NE(host_->plugins().getAttribute(resolved), nullptr) << resolved;
        EXPECT_EQ(controlNames(group).size(), 2U) << name << " " << group.getName();
      }
    }
    for (const char* row : {kUpper, kLower}) {
      if (ke1_ && row == std::string(kLower)) continue;
      EXPECT_EQ(deskValue(row, "Default Mode Values").getValueAsStringArray().size(), (ke1_ ? 16 : 8) * bays.size())
          << row;
    }
  }

  void theUpperRowFollowsFastAssignTheSoloAndTheUserValues() {
    // A fast assignment: bus 4, then the second bus of the attached pair 1-2, shows bus 1.
    zelk::Attribute& attached = channel(2).getAttributes().find("Last Attached Channel");
    const zelk::ItemReference before = attached.getValueAsItemReference();
    attached.setValue(zelk::ItemReference(&channel(1)));
    key("Upper Fast Assign").setValue(std::int32_t{1});
    EXPECT_EQ(deskValue("Current Rovudivado Tactronix Modifier", "Value").getValueAsString(), L"Fast Assign");
    pick(4);
    EXPECT_EQ(upperRowShows(), L"4");
    pick(2);
    EXPECT_EQ(upperRowShows(), L"1");
    EXPECT_EQ(deskValue("Upper Fast Assign Mode", "Value").getValueAsString(), L"Active");
    key("Upper Fast Assign").setValue(std::int32_t{0});
    EXPECT_EQ(view_->currentMode(kUpper), "FastAssign");
    attached.setValue(before);

    // Following the upper solo: "5 Bus" shows bus 5; the end of following goes back to the bus chosen.
    zelk::Attribute& solo =
        status_->categories().find("Solo").parameters().find("Active Output Solo").getAttributes().find("Value");
    const std::wstring soloBefore = solo.getValueAsString();
    solo.setValue(std::wstring(L"5 Bus"));
    zelk::Attribute& follow = deskValue("Current Follow Solo", "Value");
    const std::wstring followBefore = follow.getValueAsString();
    follow.setValue(std::wstring(L"Follow Upper Solo"));
    EXPECT_EQ(view_->currentMode(kUpper), "Follow");
    EXPECT_EQ(upperRowShows(), L"5");
    follow.setValue(followBefore);
    EXPECT_EQ(upperRowShows(), L"1");
    solo.setValue(soloBefore);

    // A fast assignment without a bus ends in the user mode; with the user values in use,
    // bus 3 selected on the row setup's row 1 fills them and the row shows it.
    key("Upper Fast Assign").setValue(std::int32_t{1});
    key("Upper Fast Assign").setValue(std::int32_t{0});
    EXPECT_EQ(view_->currentMode(kUpper), "User");
    key("User Row Assign").setValue(std::int32_t{1});
    key("User Row Assign").setValue(std::int32_t{0});
    ASSERT_EQ(led().getValueAsLong(), 1);
    selectOnRowSetup(3);
    EXPECT_EQ(deskValue(kUpper, "User Mode Values").getValueAsStringArray(), zelk::StringArray(32, L"3"));
    EXPECT_EQ(upperRowShows(), L"3");
    // Back to the defaults.
    key("User Row Assign").setValue(std::int32_t{1});
    key("User Row Assign").setValue(std::int32_t{0});
    EXPECT_EQ(upperRowShows(), L"1");
  }

 private:
  std::size_t expectedBays() const {
    if (model_.is(L"Ke1") || model_.is(L"Ke1k")) return 1;
    if (model_.is(L"De2d")) return 2;
    if (model_.is(L"Ke3k") || model_.is(L"Zo4") || model_.is(L"Ze4v") || model_.is(L"Ke5k")) return 3;
    return 4;
  }
  // The bays whose screens carry the rows, in bay order.
  std::vector<std::string> encoderBays() const {
    std::vector<std::string> names;
    for (std::size_t b = 0; b < gui_->bays().getCount(); ++b) {
      if (gui_->bays().getAt(b).screens().lookup(screen_) != nullptr) names.push_back(gui_->bays().getAt(b).getName());
    }
    return names;
  }
  static std::wstring firstCondition(graphicalui::ConditionalControlGroup& group) {
    const zelk::StringArray& paths = group.getAttributes().find("ConditionAttributes").getValueAsStringArray();
    return paths.empty() ? std::wstring() : paths.front();
  }
  static std::vector<std::wstring> controlNames(graphicalui::ConditionalControlGroup& group) {
    std::vector<std::wstring> names;
    std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> it(group.controls().iterator());
    for (; !it->atEnd(); it->next())
      names.push_back(it->current()->getAttributes().find("ControlName").getValueAsString());
    return names;
  }
  // The bus every upper group of every encoder bay shows in its condition and its
  // alternatives; "mixed" when they differ.
  std::wstring upperRowShows() const {
    std::wstring shown;
    for (const std::string& name : encoderBays()) {
      graphicalui::Screen& screen = gui_->bays().find(name).screens().find(screen_);
      for (std::size_t g = 0; g < 16; g += ke1_ ? 1 : 2) {
        graphicalui::ConditionalControlGroup& group = screen.conditionalControlGroups().getAt(g);
        const std::wstring path = firstCondition(group);
        const std::size_t end = path.find(L" Bus Pan");
        const std::wstring bus = path.substr(path.rfind(L'\\', end) + 1, end - path.rfind(L'\\', end) - 1);
        const std::wstring range = std::stoi(bus) > 16 ? L"17-32{" : L"1-16{";
        if (controlNames(group) !=
                std::vector<std::wstring>{L"BusSend" + range + bus + L"}", L"BusSendPan" + range + bus + L"}"} ||
            (!shown.empty() && bus != shown))
          return L"mixed";
        shown = bus;
      }
    }
    return shown;
  }
  mixer::Channel& channel(int bus) { return mixer_->channels().find(std::to_string(bus) + " Bus"); }
  void pick(int bus) {
    zelk::Attribute& fastAssign =
        channel(bus).functions().find("Bus").parameters().find("Fast Assign").getAttributes().find("AudioValue");
    fastAssign.setValue(std::int32_t{1});
    fastAssign.setValue(std::int32_t{0});
  }
  zelk::Attribute& key(const char* name) {
    return desk_->bays().find("Rovudivado 1").buttons().find(name).getAttributes().find("Value");
  }
  zelk::Attribute& led() {
    return desk_->bays().find("Rovudivado 1").leds().find("User Row Assign").getAttributes().find("Value");
  }
  zelk::Attribute& deskValue(const std::string& parameter, const char* attribute) {
    return status_->categories().find("Desk").parameters().find(parameter).getAttributes().find(attribute);
  }
  // An attribute of the row setup; an exception (ending the check) when the status lacks it.
  zelk::Attribute& rowSetup(const std::string& name) {
    zelk::Attribute* found = host_->plugins().getAttribute(
        "Status\\Categories\\Tactronic User Setup\\Parameters\\SETUP Controls\\Attributes\\" + name);
    if (found == nullptr) throw std::runtime_error("the row setup lacks " + name);
    return *found;
  }
  // The row setup opened by its key, its knob turned offer by offer to the bus, each offer confirmed.
  void selectOnRowSetup(int bus) {
    zelk::Attribute* setupKey =
        host_->plugins().getAttribute("PhysicalDesk\\Bays\\Rovudivado 1\\Buttons\\SETUP TACTRONIX\\Attributes\\Value");
    ASSERT_NE(setupKey, nullptr);
    setupKey->setValue(std::int32_t{1});
    setupKey->setValue(std::int32_t{0});
    for (std::int32_t knob = 1; knob <= 32; ++knob) {
      rowSetup("ASSIGN ROW 1 TACT Knob").setValue(knob);
      rowSetup("ASSIGN ROW 1 Select").setValue(std::int32_t{1});
      const zelk::StringArray& values = rowSetup("ASSIGN ROW 1 User Mode Values").getValueAsStringArray();
      if (!values.empty() && values.front() == std::to_wstring(bus)) return;
    }
    ADD_FAILURE() << "the row setup offers no bus " << bus;
  }

  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  tcxencoderassign::TCXEncoderAssignView* view_ = nullptr;
  graphicalui::GraphicalUI* gui_ = nullptr;
  status::Status* status_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  mixer::Mixer* mixer_ = nullptr;
  bool ke1_ = false;
  std::string screen_;
};

const zelktest::ModelChecks<EncoderAssignModels> kEncoderAssignChecks{
    "TCXEncoderAssign",
    {
        {"StartsAfterWhatItReadsWithNothingLogged", &EncoderAssignModels::startsAfterWhatItReadsWithNothingLogged},
        {"EveryGroupNamesABusPanThatResolves", &EncoderAssignModels::everyGroupNamesABusPanThatResolves},
        // It changes the rows, the keys, the solo and the user values, so it runs last.
        {"TheUpperRowFollowsFastAssignTheSoloAndTheUserValues",
         &EncoderAssignModels::theUpperRowFollowsFastAssignTheSoloAndTheUserValues,
         {L"Di6"},
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace tcxencoderassign_models
