// The emulation on every model with the shipped tree (checks of the program
// models_test, zelktest/model_checks.h): "TactronixEmulation" starts after
// what it binds and starts offline; the control bay is the first
// "Rovudivado" bay, and its power-down button shows it. On a Di6, the fader bay's emulated window as a
// headless window of the window layer, found through the window registry as
// the GUI finds it: a press on strip 1's fader cap and a drag of 193 pixels
// up move that physical fader to the top, and the channel strip 1 shows
// follows along the surface road. The input fader-page shortcuts press the
// model's own keys of that row.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "status/Status.h"
#include "tactronixemulation/RegistryWindowAtPoint.h"
#include "tactronixemulation/ZelkTactronixEmulation.h"
#include "zelktest/model_checks.h"

namespace tactronixemulation_models {

namespace geometry = tactronixemulation::geometry;

// Every value set on an attribute, with its long context.
class Journal final : public zelk::AttributeEventSink {
 public:
  explicit Journal(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~Journal() { attribute_.removeEventSink(this); }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override {
    lines.push_back(
        std::to_string(attribute.getValueAsLong()) +
        (context.getType() == zelk::kTypeLong ? " (" + std::to_string(context.getValueAsLong()) + ")" : std::string()));
  }
  std::vector<std::string> lines;

 private:
  zelk::Attribute& attribute_;
};

class EmulationOnEveryModel {
 public:
  explicit EmulationOnEveryModel(const zelktest::StartedModel& model) : model_(model), host_(&model.host()) {}

  void setUp() {
    status_ = status::findStatus(host_->plugins());
    desk_ = physicaldesk::findPhysicalDesk(host_->plugins());
    ASSERT_NE(status_, nullptr);
    ASSERT_NE(desk_, nullptr);
    ASSERT_NE(zelk::findPlugin<tactronixemulation::ZelkTactronixEmulation>(host_->plugins()), nullptr);
  }

  void startsAfterWhatItBinds() {
    model_.expectStartedAfter(L"TactronixEmulation", {L"Status", L"PhysicalDesk", L"GraphicalUI", L"VirtualDesk",
                                                      L"Events", L"Core", L"Network", L"Xml"});
  }

  // Started without a switch, the PC's offline editor: the online mode
  // starts offline ("Mode" 0; the status configuration gives 1).
  void theOfflineEditorStartsOffline() {
    EXPECT_EQ(status_->categories()
                  .find("Offline Editor")
                  .parameters()
                  .find("Status")
                  .getAttributes()
                  .find("Mode")
                  .getValueAsLong(),
              0);
  }

  // Power-down shows the first "Rovudivado" bay with its screens.
  void powerDownShowsTheControlBay() {
    std::int32_t control = -1;
    for (std::size_t i = 0; i < desk_->bays().getCount() && control < 0; ++i) {
      const zelk::Attribute* type = desk_->bays().getAt(i).getAttributes().lookup("Bay Type");
      if (type != nullptr && type->getValueAsString().find(L"Rovudivado") != std::wstring::npos)
        control = static_cast<std::int32_t>(i);
    }
    ASSERT_GE(control, 0);
    zelk::Attributes& mode = status_->categories().find("Gui").parameters().find("DisplayMode").getAttributes();
    mode.find("EmulationBayIndex").setValue(std::int32_t{control + 1});
    mode.find("FadersEmulationVisible").setValue(std::int32_t{1});
    zelk::Attribute& power =
        status_->categories().find("Gui").parameters().find("ActivatePowerDown").getAttributes().find("Value");
    power.setValue(std::int32_t{1});
    power.setValue(std::int32_t{0});
    EXPECT_EQ(mode.find("EmulationBayIndex").getValueAsLong(), control);
    EXPECT_EQ(mode.find("FadersEmulationVisible").getValueAsLong(), 0);
  }

  // "Ctrl+I," and a letter press the keys of the control bay's input
  // fader-page row: A to D, then the model's bus keys (on the models whose
  // row has no D key, "ALL BUSSES" in its place).
  void theInputPageShortcutsPressTheModelsBusKeys() {
    const std::wstring model = model_.model();
    const bool ke1 = model == L"Ke1";
    const bool withD =
        ke1 || model == L"Ke1k" || model == L"De2d" || model == L"Ke3k" || model == L"Ke5k" || model == L"Ke7k";
    struct Case {
      char letter;
      const char* button;  // null: no shortcut
    };
    const std::vector<Case> cases =
        ke1     ? std::vector<Case>{{'D', "D input fader pages"}, {'E', "BUSSES 1-16"}, {'F', "BUSSES 17-32"}}
        : withD ? std::vector<Case>{{'D', "D input fader pages"}, {'E', "ALL BUSSES"}, {'F', nullptr}}
                : std::vector<Case>{{'D', "ALL BUSSES"}, {'E', nullptr}};
    physicaldesk::Bay& control = desk_->bays().find("Rovudivado 1");
    zelk::Attributes& keyboard =
        status_->categories().find("Keyboard").parameters().find("ExternalKeyboard").getAttributes();
    zelk::Attribute& keys = keyboard.find("VirtualKeyValues");
    zelk::Attribute& active =
        status_->categories().find("Offline Editor").parameters().find("Gui").getAttributes().find("MainWindowActive");
    active.setValue(std::int32_t{1});
    status_->categories()
        .find("Gui")
        .parameters()
        .find("MouseEvent")
        .getAttributes()
        .find("Position")
        .setValue(zelk::LongArray{0, 0});
    keyboard.find("Ctrl").setValue(std::int32_t{1});
    const auto tap = [&](char key) {
      keys.setValueAt(static_cast<std::size_t>(key), std::int32_t{1});
      keys.setValueAt(static_cast<std::size_t>(key), std::int32_t{0});
    };
    for (const Case& c : cases) {
      std::vector<std::unique_ptr<Journal>> journals;
      std::vector<std::string> names;
      for (const char* name : {"D input fader pages", "ALL BUSSES", "BUSSES 1-16", "BUSSES 17-32"}) {
        if (auto* button = control.buttons().lookup(name)) {
          journals.push_back(std::make_unique<Journal>(button->getAttributes().find("Value")));
          names.push_back(name);
        }
      }
      tap('I');
      tap(c.letter);
      for (std::size_t i = 0; i < journals.size(); ++i) {
        const bool pressed = c.button != nullptr && names[i] == c.button;
        const std::vector<std::string> expected =
            pressed ? std::vector<std::string>{"1", "0"} : std::vector<std::string>{};
        EXPECT_EQ(journals[i]->lines, expected) << "Ctrl+I, Ctrl+" << c.letter << ": " << names[i];
      }
    }
    keyboard.find("Ctrl").setValue(std::int32_t{0});
  }

  void aFaderDragOnTheEmulatedFaderBayMovesTheShownChannel() {
    auto* emulation = zelk::findPlugin<tactronixemulation::ZelkTactronixEmulation>(host_->plugins());
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host_->plugins());
    ASSERT_NE(screens, nullptr);
    physicaldesk::Bay& bay = desk_->bays().find("Dazedazo 1");
    std::size_t index = 0;
    while (&desk_->bays().getAt(index) != &bay)
      ++index;
    // The fader bay's window, far off the windows of anything else.
    plat::gui::useBackend(plat::gui::Backend::Headless);
    plat::gui::Window window;
    plat::gui::WindowStyle style;
    style.frame = plat::gui::Frame::Plain;
    style.topmost = true;
    const std::int32_t left = 9000, top = 7000;
    ASSERT_TRUE(window.create(style, L"fader bay", {left, top, left + 1600, top + 600}));
    zelk::Attribute& handles = screens->bays().getAt(index).getAttributes().find("Window Handles");
    const zelk::LongArray before = handles.getValueAsLongArray();
    handles.setValue(zelk::LongArray{0, static_cast<std::int32_t>(window.hwnd()), 0, 0, 0});
    tactronixemulation::RegistryWindowAtPoint windows;
    emulation->setWindowAtPoint(&windows);

    physicaldesk::Strip& strip = bay.strips().getAt(0);
    zelk::GenericItem* shown = strip.getAttributes().find("AssignedVirtualStrip").getValueAsItemReference().getItem();
    ASSERT_NE(shown, nullptr);
    zelk::Attribute& physicalFader = strip.faders().find("FADER").getAttributes().find("Value");
    zelk::Attribute& motor = strip.motors().find("FADER").getAttributes().find("Value");
    zelk::Attribute* level = host_->getAttribute("Mixer\\Channels\\" + shown->getName() +
                                                 "\\Functions\\Fader\\Parameters\\Level\\Attributes\\Value");
    ASSERT_NE(level, nullptr) << shown->getName();
    physicalFader.setValue(std::int32_t{0}, std::int32_t{2});
    motor.setValue(std::int32_t{0});
    const double bottom = level->getValueAsDouble();

    zelk::Attributes& mouse = status_->categories().find("Gui").parameters().find("MouseEvent").getAttributes();
    const auto at = [&](std::int32_t y) { mouse.find("Position").setValue(zelk::LongArray{left + 20, top + y}); };
    Journal journal(physicalFader);
    // At 0 the cap's grab zone lies 193 pixels lower than at the top.
    at(geometry::kFaderTravel + geometry::kFaderCapOffsets.first + 10);
    mouse.find("LeftButton").setValue(std::int32_t{1});
    at(geometry::kFaderCapOffsets.first + 10);
    mouse.find("LeftButton").setValue(std::int32_t{0});
    emulation->setWindowAtPoint(nullptr);
    handles.setValue(before);

    EXPECT_EQ(journal.lines, (std::vector<std::string>{"519 (2)"}));
    // The channel strip 1 shows (a check before this one may have switched
    // the bank).
    EXPECT_GT(level->getValueAsDouble(), bottom)
        << "the fader level of channel " << shown->getName() << " follows the physical fader";
  }

 private:
  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  status::Status* status_ = nullptr;
  physicaldesk::PhysicalDesk* desk_ = nullptr;
};

const zelktest::ModelChecks<EmulationOnEveryModel> kEmulationChecks{
    "TactronixEmulation",
    {
        {"StartsAfterWhatItBinds", &EmulationOnEveryModel::startsAfterWhatItBinds},
        {"TheOfflineEditorStartsOffline", &EmulationOnEveryModel::theOfflineEditorStartsOffline},
        {"TheInputPageShortcutsPressTheModelsBusKeys",
         &EmulationOnEveryModel::theInputPageShortcutsPressTheModelsBusKeys,
         {},
         zelktest::ModelCheckPhase::last},
        {"PowerDownShowsTheControlBay",
         &EmulationOnEveryModel::powerDownShowsTheControlBay,
         {},
         zelktest::ModelCheckPhase::last},
        {"AFaderDragOnTheEmulatedFaderBayMovesTheShownChannel",
         &EmulationOnEveryModel::aFaderDragOnTheEmulatedFaderBayMovesTheShownChannel,
         {L"Di6"},
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace tactronixemulation_models
