// Every model started on the built program folder and its shipped system
// tree: "States" starts after the plug-ins it reads, refuses no machine, and
// every virtual bay carries the attributes of its machines in their default
// states; on Di6 the control bay's keys walk the menu as the function keys
// do, a confirmation request shows its screen and the answer key writes the
// answer, each change with its line in States.log; a fader strip's select key
// selects the strip and its inserted effect on the control bay (checks of the program
// models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "states/ZelkStates.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace states_models {

// The checks share one started model: setUp() must fill view_ and desk_ before any of them runs,
// since they use both without a null test. Two checks only read; the other three press keys and
// write attributes of the running model, so the state they leave behind matters to whatever runs
// after them.
class StatesModels {
 public:
  // host_ is taken from the member model_, not from the parameter, so it relies on model_ being
  // initialised first.
  explicit StatesModels(const zelktest::StartedModel& model) : model_(model), host_(&model_.host()) {}

  // A failed ASSERT_NE returns from this function only. The cast gives null when "States" is not
  // loaded or its object does not implement StatesView.
  void setUp() {
    view_ = dynamic_cast<states::StatesView*>(host_->getPlugin(L"States"));
    ASSERT_NE(view_, nullptr);
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    ASSERT_NE(desk_, nullptr);
  }

  // A refused start is posted by the plug-in as a kSysError message, so reading the message log
  // back turns each such refusal, and each warning, into a failure of its own that shows the text.
  void startsAfterWhatItReadsAndRefusesNothing() {
    model_.expectStartedAfter(L"States", {L"Xml", L"VirtualDesk", L"PhysicalDesk", L"ModeSelection", L"StripLogic"});
    messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
    ASSERT_NE(log, nullptr);
    for (const events::LogmessageData& message :
         log->getLogmessages({L"States", messagelog::kSysError | messagelog::kSysWarning}))
      ADD_FAILURE() << plat::toUtf8(message.text);
  }

  // Per bay type, the machines and the state each starts in.
  void everyBayCarriesItsMachinesInTheirDefaultStates() {
    // The outer key is a prefix of the bay type, the inner key is both the machine's name and the
    // name of the bay attribute that holds its current state.
    const std::map<std::string, std::map<std::string, std::wstring>> expected = {
        {"Rovudivado",
         {{"TactronixStateMachine", L"Default Rovudivado"},
          {"FaderMuteStateMachine", L"Function Keys"},
          {"PreviewStateMachine", L"NoPreview"},
          {"CopyPasteStateMachine", L"CopyPaste Off"},
          {"StripSelectStateMachine", L"Strip Select"}}},
        {"Dazedazo",
         {{"TactronixStateMachine", L"Default Dazedazo"},
          {"FaderMuteStateMachine", L"Mute"},
          {"StripSelectStateMachine", L"Strip Select"}}}};
    // Counts the expected pairs of bay and machine over the desk. One bay of the first family and
    // two of the second would give 5 + 3 + 3 = 11.
    std::size_t machines = 0;
    for (std::size_t b = 0; b < desk_->bays().getCount(); ++b) {
      virtualdesk::Bay& bay = desk_->bays().getAt(b);
      const std::string type = plat::narrowLow8(bay.getAttributes().find("Bay Type").getValueAsString());
      // rfind with position 0 is a prefix test, so type names with a suffix still match. Every
      // type without the first prefix is held to the "Dazedazo" row, hence family is never end().
      const auto family = expected.find(type.rfind("Rovudivado", 0) == 0 ? "Rovudivado" : "Dazedazo");
      for (const auto& [machine, state] : family->second) {
        const zelk::Attribute* attribute = bay.getAttributes().lookup(machine);
        // Ends the whole check at the first missing machine, because the next line dereferences
        // the pointer.
        ASSERT_NE(attribute, nullptr) << bay.getName() << " " << machine;
        EXPECT_EQ(attribute->getValueAsString(), state) << bay.getName() << " " << machine;
        ++machines;
      }
    }
    // The loop above looks up only names from the table; comparing the totals also catches a
    // machine the table does not list.
    EXPECT_EQ(view_->machines().size(), machines);
    // Holds only while no key has moved a machine, which is why the checks that drive the machines
    // are registered with ModelCheckPhase::last.
    for (const states::MachineSummary& machine : view_->machines())
      EXPECT_EQ(machine.state, machine.defaultState) << machine.bay << " " << machine.machine;
  }

  // The keys the function key "Open FX3 page" presses, a confirmation and
  // its answer, the touch mapping mode of the effect page, and the log.
  void theControlBayWalksTheMenuAndAnswersAConfirmation() {
    virtualdesk::Bay& control = desk_->bays().find("Rovudivado 1");
    zelk::Attribute& machine = control.getAttributes().find("TactronixStateMachine");
    // Earlier starts or checks may have written to the log already, so all later counts and
    // indexes are relative to this number.
    const std::size_t before = logLines().size();
    press(control, "Menu");
    EXPECT_EQ(machine.getValueAsString(), L"Menu");
    // A press writes 1 and then 0, yet only one line may appear: the release must not cause a
    // change of its own.
    EXPECT_EQ(logLines().size(), before + 1);
    press(control, "Menu FX");
    press(control, "Select Effect 3");
    EXPECT_EQ(machine.getValueAsString(), L"Menu - FX - Selected");
    EXPECT_EQ(control.getAttributes().find("SelectedItem").getValueAsString(), L"3");
    EXPECT_EQ(control.getAttributes().find("TouchMappingMode").getValueAsString(), L"Effect");

    // No key is involved here: writing the attribute itself is the event that moves the machine to
    // the confirmation state.
    control.getAttributes().find("ConfirmationRequest").setValue(std::wstring(L"Patch Override"));
    EXPECT_EQ(machine.getValueAsString(), L"ConfirmPatchOverride");
    EXPECT_EQ(control.getAttributes().find("TouchTopLeftMode").getValueAsString(), L"ConfirmPatchOverride");
    press(control, "Confirmation OK");
    EXPECT_EQ(control.getAttributes().find("ConfirmedAction").getValueAsString(), L"Override Patch");
    // The answer leads back to the state the request interrupted, not to the default state.
    EXPECT_EQ(machine.getValueAsString(), L"Menu - FX - Selected");

    press(control, "Menu");
    press(control, "Menu");
    EXPECT_EQ(machine.getValueAsString(), L"Default Rovudivado");
    EXPECT_EQ(control.getAttributes().find("TouchMappingMode").getValueAsString(), L"");
    const std::vector<std::string> lines = logLines();
    // Seven changes: three keys into the effect page, the request, the answer, and two "Menu"
    // presses out again. The request is the fourth, so its line has index before + 3.
    ASSERT_EQ(lines.size(), before + 7);
    EXPECT_NE(lines[before + 3].find("Rovudivado 1    Menu - FX - Selected => ConfirmPatchOverride"), std::string::npos)
        << lines[before + 3];
    // Empties the request only after the lines were read, so that a line caused by this write
    // could not disturb the count.
    control.getAttributes().find("ConfirmationRequest").setValue(std::wstring());
  }

  // The control bay's SETUP keys: each opens its page (its lamp lit) and
  // closes it again; the input fader pages' key opens the strip assignment on
  // every fader bay of the model, the fader pages' key the control bay's own.
  void theSetupKeysOpenTheirPagesAndCloseThemAgain() {
    virtualdesk::Bay& control = desk_->bays().find("Rovudivado 1");
    zelk::Attribute& machine = control.getAttributes().find("TactronixStateMachine");
    zelk::Attribute& setupScreen = control.getAttributes().find("CurrentSetupScreen");
    struct Page {
      const char* key;
      const wchar_t *state, *touchMode, *setupScreen;
    };
    // The two fader page keys are easily confused: the input one sets "CurrentSetupScreen" and
    // leaves the touch mode empty, the other does the reverse.
    for (const Page& page : {Page{"Talkback Osc Setup", L"Talkback Oscillator", L"TalkbackOscillator", L""},
                             Page{"Mute VCA Groups Setup", L"Mute VCA Setup", L"Mute VCA Setup", L"VCA Mute Group"},
                             Page{"Input Fader Pages Setup", L"Input Fader Pages Setup", L"", L"StripAssignment"},
                             Page{"Fader Pages Setup", L"Fader Pages Setup", L"Strip Assignment", L""},
                             Page{"Monitoring Page", L"Monitoring", L"Monitoring", L""}}) {
      // The lamp is found under the same name as its key.
      zelk::Attribute& lamp = control.leds().find(page.key).getAttributes().find("Value");
      press(control, page.key);
      EXPECT_EQ(machine.getValueAsString(), page.state) << page.key;
      EXPECT_EQ(control.getAttributes().find("TouchTopLeftMode").getValueAsString(), page.touchMode) << page.key;
      EXPECT_EQ(setupScreen.getValueAsString(), page.setupScreen) << page.key;
      EXPECT_EQ(lamp.getValueAsLong(), 1) << page.key;
      std::size_t faderBays = 0;
      for (std::size_t b = 0; b < desk_->bays().getCount(); ++b) {
        virtualdesk::Bay& bay = desk_->bays().getAt(b);
        if (!bay.getName().starts_with("Dazedazo")) continue;
        ++faderBays;
        // The std::wstring makes this a comparison of text; two wchar_t pointers would be compared
        // by address.
        EXPECT_EQ(bay.getAttributes().find("TactronixStateMachine").getValueAsString(),
                  page.setupScreen == std::wstring(L"StripAssignment") ? L"Strip Assignment" : L"Default Dazedazo")
            << page.key << " " << bay.getName();
      }
      // Without a single fader bay the loop would have tested nothing and passed.
      EXPECT_GT(faderBays, 0u);
      // The same key closes the page. The next round starts from the default state this leaves, so
      // a page that stays open also upsets the rounds after it.
      press(control, page.key);
      EXPECT_EQ(machine.getValueAsString(), L"Default Rovudivado") << page.key;
      EXPECT_EQ(setupScreen.getValueAsString(), L"") << page.key;
      EXPECT_EQ(lamp.getValueAsLong(), 0) << page.key;
      for (std::size_t b = 0; b < desk_->bays().getCount(); ++b) {
        if (!desk_->bays().getAt(b).getName().starts_with("Dazedazo")) continue;
        EXPECT_EQ(desk_->bays().getAt(b).getAttributes().find("TactronixStateMachine").getValueAsString(),
                  L"Default Dazedazo")
            << page.key;
      }
    }
  }

  // A fader bay's strip keys select on the control bay: the strip, and the
  // effect inserted on its channel (the mixer's insert, which reaches the
  // virtual strip) or none; not while a setup mode holds the select keys;
  // the control bay's effect page keeps the rack's unit.
  void aStripsSelectKeySelectsItsStripAndTheEffectInsertedOnIt() {
    virtualdesk::Bay& control = desk_->bays().find("Rovudivado 1");
    // Index of the first fader bay, -1 while none is found. It serves both to fetch the bay and as
    // the bay number in the context of the key presses below.
    std::int32_t fader = -1;
    for (std::size_t b = 0; b < desk_->bays().getCount() && fader < 0; ++b)
      if (desk_->bays().getAt(b).getName().rfind("Dazedazo", 0) == 0) fader = std::int32_t(b);
    ASSERT_GE(fader, 0);
    const std::string bayName = desk_->bays().getAt(std::size_t(fader)).getName();
    // Takes a zero-based strip position, while the item names count from one: shown(0) reads
    // "Strip 1". The result is the name of the assigned virtual strip, or empty when none is
    // assigned.
    const auto shown = [&](int k) {
      const zelk::GenericItem* strip = attribute("PhysicalDesk\\Bays\\" + bayName + "\\Strips\\Strip " +
                                                 std::to_string(k + 1) + "\\Attributes\\AssignedVirtualStrip")
                                           .getValueAsItemReference()
                                           .getItem();
      return strip != nullptr ? strip->getName() : std::string();
    };
    const std::string withEffect = shown(0), without = shown(1);
    ASSERT_FALSE(withEffect.empty());
    ASSERT_FALSE(without.empty());
    ASSERT_GT(desk_->effects().getCount(), 0u);
    const std::string unit = desk_->effects().getAt(0).getName();
    // The mixer channel is looked up by the name of the virtual strip, so the two must be named
    // alike.
    zelk::Attribute& inserted = attribute("Mixer\\Channels\\" + withEffect + "\\Attributes\\InsertedEffectName");
    inserted.setValue(plat::fromUtf8(unit));
    zelk::Attribute& setup = attribute("Status\\Categories\\Desk\\Parameters\\Selection Active\\Attributes\\Value");
    zelk::Attribute& page = control.getAttributes().find("TouchTopLeftMode");
    const auto name = [&](const char* selection) {
      const zelk::GenericItem* item = control.getAttributes().find(selection).getValueAsItemReference().getItem();
      return item != nullptr ? item->getName() : std::string("(none)");
    };

    struct Case {
      const char* what;
      int strip;
      std::int32_t setupMode;
      const wchar_t* touchMode;
      std::string selected, effect;
    };
    // The order matters, as each row starts from the selection the previous one left. Row two
    // presses strip 1 but expects row one's result unchanged; row three moves the strip and keeps
    // the effect; row four presses the same strip again with the page closed, and only then the
    // effect goes.
    const Case cases[] = {
        {"a strip with an insert", 0, 0, L"", withEffect, unit},
        {"a setup mode holds the keys", 1, 1, L"", withEffect, unit},
        {"the effect page shows the rack's unit", 1, 0, L"FX Selected", without, unit},
        {"a strip without an insert", 1, 0, L"", without, "(none)"},
        {"the insert again", 0, 0, L"", withEffect, unit},
    };
    for (const Case& c : cases) {
      // Mode and page must be set before the key goes down, because they decide what the press may
      // change.
      setup.setValue(c.setupMode);
      page.setValue(std::wstring(c.touchMode));
      const std::string strip = c.strip == 0 ? withEffect : without;
      // press() cannot be used here: the write needs a context of bay index and zero-based strip
      // index, telling on which physical strip the key was pressed.
      desk_->strips().find(strip).buttons().find("Select").getAttributes().find("Value").setValue(
          std::int32_t{1}, zelk::Attribute::Value(zelk::LongArray{fader, c.strip}));
      desk_->strips().find(strip).buttons().find("Select").getAttributes().find("Value").setValue(
          std::int32_t{0}, zelk::Attribute::Value(zelk::LongArray{fader, c.strip}));
      EXPECT_EQ(name("SelectedVirtualStrip"), c.selected) << c.what;
      EXPECT_EQ(name("SelectedVirtualEffect"), c.effect) << c.what;
      EXPECT_EQ(control.getAttributes().find("SelectedStripIndex").getValueAsLong(), -1) << c.what;
    }
    // The last row pressed strip 0, so the fader bay itself holds index 0, while the control bay
    // stayed at -1 throughout.
    EXPECT_EQ(desk_->bays().getAt(std::size_t(fader)).getAttributes().find("SelectedStripIndex").getValueAsLong(), 0);
    // The comparisons in the loop are EXPECTs, so a wrong selection does not skip this reset of
    // the three attributes the check wrote.
    setup.setValue(std::int32_t{0});
    page.setValue(std::wstring());
    inserted.setValue(std::wstring());
  }

 private:
  // Throws instead of returning null, so callers can use the reference at once and a wrong path is
  // named in the message.
  zelk::Attribute& attribute(const std::string& path) {
    zelk::Attribute* found = host_->getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }

  // Ends with the value at 0, so that pressing the same key again is once more a change to 1.
  static void press(virtualdesk::Bay& bay, const std::string& key) {
    zelk::Attribute& value = bay.buttons().find(key).getAttributes().find("Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }

  // Reads the whole file anew on each call; a file that cannot be read counts as no lines.
  std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    const auto text = plat::fs::readFile(host_->plugins().getValue(L"DataDirectory") + L"\\Logfiles\\States.log");
    if (!text) return lines;
    std::string line;
    for (const char c : *text) {
      // Only a newline completes a line, and carriage returns are dropped: "a\r\nb" gives the
      // single line "a", leaving out the unfinished rest.
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    return lines;
  }

  // Must stay declared before host_, whose initialiser calls into it.
  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  states::StatesView* view_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
};

using Check = zelktest::ModelCheckOf<StatesModels>;
// The braces after the function name the models a check is limited to. The setup key check leaves
// them empty, but still has to write them to reach the phase argument.
const zelktest::ModelChecks<StatesModels> kStatesChecks{
    "States",
    {
        Check{"StartsAfterWhatItReadsAndRefusesNothing", &StatesModels::startsAfterWhatItReadsAndRefusesNothing},
        Check{"EveryBayCarriesItsMachinesInTheirDefaultStates",
              &StatesModels::everyBayCarriesItsMachinesInTheirDefaultStates},
        Check{"TheControlBayWalksTheMenuAndAnswersAConfirmation",
              &StatesModels::theControlBayWalksTheMenuAndAnswersAConfirmation,
              {L"Di6"},
              zelktest::ModelCheckPhase::last},
        Check{"TheSetupKeysOpenTheirPagesAndCloseThemAgain",
              &StatesModels::theSetupKeysOpenTheirPagesAndCloseThemAgain,
              {},
              zelktest::ModelCheckPhase::last},
        Check{"AStripsSelectKeySelectsItsStripAndTheEffectInsertedOnIt",
              &StatesModels::aStripsSelectKeySelectsItsStripAndTheEffectInsertedOnIt,
              {L"Di6"},
              zelktest::ModelCheckPhase::last},
    }};

}  // namespace states_models
