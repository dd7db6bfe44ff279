// The patching family's screens on every model with the shipped tree: each
// bay places the patch, tie-lines and insert pages, the override questions
// and (on the control bay) the encoder assignment where their pages stand,
// and each page's control type reads the attributes of that bay's own screen
// by the ids its control library draws them with (checks of the program
// models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "screen_checks.h"
#include "status/Status.h"
#include "zelk/DynamicCollection.h"
#include "zelktest/model_checks.h"

namespace patching_screens_models {

// Checks the patching, insert, override and encoder assignment screens of a started model against
// two tables, one of where controls stand and one of which attributes they draw. setUp must
// succeed first, as the checks use the plug-in pointers it finds without testing them again. The
// placement check walks each bay's screens and compares their controls, then their condition
// groups, with the table rows in order. The binding checks go the other way, from a control type's
// property to the attribute it refers to, with perBay fetching the list that holds one reference
// per bay. Bays are matched by index throughout, so the screens' and the desk's bay lists must run
// in parallel.
struct Placement {
  // Selects the rows for a screen; rows that share a screen must stand in the order its controls
  // are met, plain controls before groups.
  const char* screen;
  const char* name;
  const char* type;
  // The top is given without the shift of Ke1's fader bay, which the check adds.
  std::int32_t left, top, width, height;
  // Left empty for a control without variables; a control lacking the "Variables" attribute
  // altogether matches it too.
  std::vector<std::string> variables;
};

// Where the pages stand at the top of a touch screen; Ke1's fader bay shows
// them below its 75-pixel head.
const Placement kPlacements[] = {
    {"Patch", "PatchScreen", "PatchScreen", 0, 0, 800, 300, {}},
    {"Tielines", "TielinesScreen", "TielinesScreen", 0, 55, 800, 245, {}},
    {"Insert", "InsertScreenMenu", "InsertScreenMenu", 0, 0, 800, 50, {}},
    {"Insert", "InsertScreen", "InsertScreen", 0, 50, 800, 250, {}},
    {"ConfirmPatchOverride",
     "ConfirmationScreen",
     "ConfirmPatchOverrideScreen",
     0,
     0,
     800,
     300,
     {"Confirm Patch Override", "YES", "NO"}},
    {"ConfirmInsertOverride",
     "ConfirmationScreen",
     "ConfirmInsertOverrideScreen",
     0,
     0,
     800,
     300,
     {"Confirm Insert Override", "YES", "NO"}},
    {"StripAssignmentScreen",
     "RovudivadoEncoderAssignmentStripSelection",
     "RovudivadoEncoderAssignmentStripSelectionControl",
     0,
     0,
     800,
     300,
     {}},
};
// Added to the top of every page on a bay of type "DazedazoKe1": the tie-lines page, at 55 in the
// table, is expected at 130 there.
constexpr std::int32_t kKe1FaderHead = 75;

// The screen attributes each page draws, by property id.
struct Binding {
  // The control type that owns the property, which is not always the name of the control placed:
  // "ConfirmPatchOverrideScreen" is placed as "ConfirmationScreen".
  const char* type;
  const char* id;
  const char* screen;
  const char* attribute;
};
// Only properties with one reference per bay belong here, since each row is read through perBay.
// The ids passed over within a type, such as 5 of the tie-lines page or 9 and 10 of the insert
// page, are bound to one attribute for all bays and are checked in constantsAndStatusValues.
const Binding kBindings[] = {
    {"PatchScreen", "1", "Patch", "Menu Names"},
    {"PatchScreen", "2", "Patch", "Submenu Names"},
    {"PatchScreen", "3", "Patch", "Current Menu"},
    {"PatchScreen", "4", "Patch", "Current Submenu"},
    {"PatchScreen", "5", "Patch", "Patch Names"},
    {"PatchScreen", "6", "Patch", "Selected Patches"},
    {"PatchScreen", "7", "Patch", "Used Patches"},
    {"PatchScreen", "8", "Patch", "Patch Direction"},
    {"PatchScreen", "9", "Patch", "Active LR Patch"},
    {"PatchScreen", "10", "Patch", "Patch Numbers"},
    {"TielinesScreen", "1", "Tielines", "Start Index"},
    {"TielinesScreen", "2", "Tielines", "Labels"},
    {"TielinesScreen", "3", "Tielines", "Inputs"},
    {"TielinesScreen", "4", "Tielines", "Outputs"},
    {"TielinesScreen", "6", "Tielines", "IsolateAll Active"},
    {"InsertScreen", "1", "Insert", "Start Index"},
    {"InsertScreen", "2", "Insert", "Labels"},
    {"InsertScreen", "3", "Insert", "Sends"},
    {"InsertScreen", "4", "Insert", "Returns"},
    {"InsertScreen", "5", "Insert", "Current Selection"},
    {"InsertScreen", "6", "Insert", "Setup Mode"},
    {"InsertScreen", "7", "Insert", "Links"},
    {"InsertScreen", "8", "Insert", "Used"},
    {"InsertScreen", "11", "Insert", "Current Menu Selection"},
    {"InsertScreen", "12", "Insert", "Labels FX Offset"},
    {"InsertScreen", "13", "Insert", "Labels DEQ Offset"},
    {"InsertScreenMenu", "2", "Insert", "MenuLabels"},
    {"ConfirmPatchOverrideScreen", "2", "ConfirmPatchOverride", "Confirmation Message"},
    {"ConfirmInsertOverrideScreen", "2", "ConfirmInsertOverride", "Confirmation Message"},
};

// The audio-network card selector of the pages that lay out connection names.
const std::pair<const char*, const char*> kCardSelectors[] = {
    {"PatchScreen", "11"}, {"TielinesScreen", "5"}, {"InsertScreen", "9"}};

class PatchingScreensOnEveryModel : public guicontrols_checks::ScreenChecks {
 public:
  // Sets only the host; the plug-in pointers stay null until setUp has run.
  explicit PatchingScreensOnEveryModel(const zelktest::StartedModel& model) : ScreenChecks(model) {}
  void setUp() {
    // A failed ASSERT inside findDoors leaves only findDoors. This wrapper makes setUp return as
    // well, before the lines below use a null pointer.
    ASSERT_NO_FATAL_FAILURE(findDoors());
    status_ = status::findStatus(host_->plugins());
    ASSERT_NE(status_, nullptr);
    // The checks take bay b from both lists, so a difference in length would pair the wrong bays
    // or run past the end of the desk's list.
    ASSERT_EQ(screens_->bays().getCount(), desk_->bays().getCount());
  }

  // Each bay's pages: the controls of the screen, in order, by name, type,
  // place, size and variables.
  void everyBayPlacesThePagesWhereTheyStand() {
    for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
      const graphicalui::Bay& bay = screens_->bays().getAt(b);
      const std::wstring bayType = desk_->bays().getAt(b).getAttributes().find("Bay Type").getValueAsString();
      // The control bay is recognised by a part of its type name, while the shift below needs the
      // exact type, so it leaves Ke1's other bays at 0.
      const bool controlBay = bayType.find(L"Rovudivado") != std::wstring::npos;
      const std::int32_t down = bayType == L"DazedazoKe1" ? kKe1FaderHead : 0;
      SCOPED_TRACE(bay.getName() + " (" + plat::toUtf8(bayType) + ")");
      for (const char* name :
           {"Patch", "Tielines", "Insert", "ConfirmPatchOverride", "ConfirmInsertOverride", "StripAssignmentScreen"}) {
        const graphicalui::Screen* screen = bay.screens().lookup(name);
        // On a fader bay the screen must be absent. The loop moves on here because the ASSERT
        // below would otherwise end the check.
        if (std::string(name) == "StripAssignmentScreen" && !controlBay) {
          EXPECT_EQ(screen, nullptr) << name << " is the control bay's only";
          continue;
        }
        // A missing screen ends the whole check for the model, so later screens and bays are not
        // compared.
        ASSERT_NE(screen, nullptr) << name;
        // Keeps the table's order: "Insert" gives two rows, the menu and then the page, and each
        // other screen gives one.
        std::vector<const Placement*> expected;
        for (const Placement& placement : kPlacements)
          if (std::string(placement.screen) == name) expected.push_back(&placement);
        // Uses EXPECT throughout, so a control that differs in name, place and variables reports
        // all of them in one run.
        const auto matches = [&](const graphicalui::Control& control, const Placement& want) {
          const zelk::Attributes& placed = control.getAttributes();
          EXPECT_EQ(control.getName(), want.name) << name;
          EXPECT_EQ(plat::toUtf8(placed.find("ControlName").getValueAsString()), want.type) << name;
          // For the tie-lines page this expects 0 55 800 245, or 0 130 800 245 on Ke1's fader bay.
          EXPECT_EQ(placed.find("PositionAndSize").getValueAsLongArray(),
                    (zelk::LongArray{want.left, want.top + down, want.width, want.height}))
              << name << " " << want.name;
          std::vector<std::string> variables;
          if (const zelk::Attribute* given = placed.lookup("Variables"))
            for (const std::wstring& value : given->getValueAsStringArray())
              variables.push_back(plat::toUtf8(value));
          EXPECT_EQ(variables, want.variables) << name << " " << want.name;
        };
        std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(screen->controls().iterator());
        // Counts through the plain controls and then on through the groups, so both draw on the
        // same list of expected rows.
        std::size_t k = 0;
        for (; !each->atEnd(); each->next(), ++k) {
          // Must come before expected[k] is read: it reports a surplus control and keeps the index
          // in range.
          ASSERT_LT(k, expected.size()) << name << " places " << each->current()->getName() << " besides its page";
          matches(*each->current(), *expected[k]);
        }
        // A page whose keys follow one of its attributes (the insert page's setup mode) is a group whose
        // alternatives all stand where the page stands.
        const graphicalui::ConditionalControlGroups& groups = screen->conditionalControlGroups();
        // A group takes one row however many alternatives it holds. With the insert menu as a
        // plain control and the insert page as a group, the menu is compared with row 0 and the
        // group with row 1.
        for (std::size_t g = 0; g < groups.getCount(); ++g, ++k) {
          ASSERT_LT(k, expected.size()) << name << " places a group besides its page";
          std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> alternative(
              groups.getAt(g).controls().iterator());
          // Without this an empty group would use up its row with nothing compared, and the page
          // would count as present.
          ASSERT_FALSE(alternative->atEnd()) << name << ": an empty group";
          for (; !alternative->atEnd(); alternative->next())
            matches(*alternative->current(), *expected[k]);
        }
        // The loops catch only surplus controls; this catches too few. An insert screen with just
        // its menu ends at 1 where 2 are expected.
        EXPECT_EQ(k, expected.size()) << name << ": a page is missing";
      }
    }
  }

  // Each page's property reads, per bay, the attribute of that bay's own
  // screen; the encoder assignment the labels and colour schemes of the
  // bay's strips 1 to 8, one id each.
  void everyPageReadsItsBaysOwnScreen() {
    for (const Binding& binding : kBindings) {
      SCOPED_TRACE(std::string(binding.type) + " id " + binding.id);
      // The list belongs to the control type and is shared by all bays, so it is fetched once and
      // then indexed by bay.
      const zelk::ItemReferenceArray* entries = perBay(binding.type, binding.id);
      ASSERT_NE(entries, nullptr);
      for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
        const graphicalui::Bay& bay = screens_->bays().getAt(b);
        const graphicalui::Screen* screen = bay.screens().lookup(binding.screen);
        ASSERT_NE(screen, nullptr) << bay.getName();
        // Compares what the entry refers to, not the attribute's value, so an entry that points to
        // another bay's screen fails even where both hold the same value.
        EXPECT_EQ((*entries)[b], zelk::ItemReference(screen->getAttributes().find(binding.attribute).getReference()))
            << bay.getName();
      }
    }
    // The order matters, as a row's position gives the tens digit of its property ids.
    const char* const rows[] = {"User Encoder1 Assignment Button Labels", "User Encoder2 Assignment Button Labels",
                                "User Encoder1 Assignment Button Colour Schemes",
                                "User Encoder2 Assignment Button Colour Schemes"};
    for (std::size_t row = 0; row < std::size(rows); ++row) {
      for (std::size_t strip = 1; strip <= 8; ++strip) {
        // Row 0 gives ids 10 to 17 for strips 1 to 8, row 1 gives 20 to 27, and the last row ends
        // at 47 for strip 8.
        const std::string id = std::to_string(10 * (row + 1) + strip - 1);
        SCOPED_TRACE(std::string("encoder assignment id ") + id);
        const zelk::ItemReferenceArray* entries = perBay("RovudivadoEncoderAssignmentStripSelectionControl", id);
        ASSERT_NE(entries, nullptr);
        // Covers fader bays too, although they have no strip assignment screen: the list needs an
        // entry for each bay to keep its index equal to the bay's.
        for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
          const graphicalui::Strip* found = screens_->bays().getAt(b).strips().lookup("Strip " + std::to_string(strip));
          ASSERT_NE(found, nullptr);
          EXPECT_EQ((*entries)[b], zelk::ItemReference(found->getAttributes().find(rows[row]).getReference()));
        }
      }
    }
  }

  // The questions' title and keys are the placed control's variables, the
  // insert menu draws its close key, and the card selector is the console's
  // own where it has one.
  void constantsAndStatusValues() {
    // Both questions share one layout, so their constants are tested with the same three
    // variables.
    const char* const questions[] = {"ConfirmPatchOverrideScreen", "ConfirmInsertOverrideScreen"};
    for (const char* type : questions) {
      const guicontrols::Properties& properties = types_->controlTypes().find(type).properties();
      std::vector<std::string> texts;
      // Id 2, the message, is left out because it is read per bay and stands in kBindings.
      for (const char* id : {"1", "3", "4"}) {
        std::string text = plat::toUtf8(properties.find(id).getAttributes().find("Constant").getValueAsString());
        // Replaces the placeholders within text itself, so the value stored afterwards is the
        // substituted one. The short title "Confirm" serves as well as the real one, since only
        // the choice of variable is tested.
        EXPECT_TRUE(guicontrols::substituteVariables(
            text, {std::wstring(L"Confirm"), std::wstring(L"YES"), std::wstring(L"NO")}))
            << type << " id " << id;
        texts.push_back(text);
      }
      // Shows that id 1 takes the first variable, id 3 the second and id 4 the third, the order in
      // which kPlacements lists title, yes and no.
      EXPECT_EQ(texts, (std::vector<std::string>{"Confirm", "YES", "NO"})) << type;
    }
    EXPECT_EQ(types_->controlTypes()
                  .find("InsertScreenMenu")
                  .properties()
                  .find("3")
                  .getAttributes()
                  .find("Constant")
                  .getValueAsLong(),
              1);
    const zelk::Attribute& product = status_->categories()
                                         .find("System Information")
                                         .parameters()
                                         .find("Product Information")
                                         .getAttributes()
                                         .find("Name");
    // The product name is the same for the whole console, so this property holds a single
    // reference instead of a list per bay.
    EXPECT_EQ(types_->controlTypes()
                  .find("InsertScreen")
                  .properties()
                  .find("10")
                  .getAttributes()
                  .find("AttributeReference")
                  .getValueAsItemReference(),
              zelk::ItemReference(product.getReference()));
    // Uses lookup because a console may lack this parameter; the null result decides below which
    // outcome is expected.
    const status::Parameter* selector = status_->categories().find("Core").parameters().lookup("DanteMadiSelector");
    for (const auto& [type, id] : kCardSelectors) {
      SCOPED_TRACE(std::string(type) + " id " + id);
      const guicontrols::Property* property = types_->controlTypes().find(type).properties().lookup(id);
      // A missing property and a property without a reference both give null, and either is
      // accepted on a console without the selector.
      const zelk::Attribute* bound =
          property != nullptr ? property->getAttributes().lookup("AttributeReference") : nullptr;
      if (selector == nullptr) {
        EXPECT_EQ(bound, nullptr) << "a card selector on a console without the card";
        continue;
      }
      ASSERT_NE(bound, nullptr);
      EXPECT_EQ(bound->getValueAsItemReference(),
                zelk::ItemReference(selector->getAttributes().find("Value").getReference()));
    }
  }

 private:
  // Returns the property's references, one per bay in bay order, or null after recording which
  // step failed. Since it returns a value it cannot use ASSERT, so callers must test the result
  // for null and stop themselves.
  const zelk::ItemReferenceArray* perBay(const std::string& type, const std::string& id) const {
    const guicontrols::ControlType* found = types_->controlTypes().lookup(type);
    if (found == nullptr) {
      ADD_FAILURE() << "no control type " << type;
      return nullptr;
    }
    const guicontrols::Property* property = found->properties().lookup(id);
    if (property == nullptr) {
      ADD_FAILURE() << type << " has no property " << id;
      return nullptr;
    }
    const zelk::Attribute* list = property->getAttributes().lookup("AttributeReferencesPerScreensBay");
    if (list == nullptr) {
      ADD_FAILURE() << type << " property " << id << " reads no screen attribute per bay";
      return nullptr;
    }
    const zelk::ItemReferenceArray& entries = list->getValueAsItemReferenceArray();
    // Guarantees that callers can index the list with any bay number; a shorter list would be read
    // past its end.
    if (entries.size() != screens_->bays().getCount()) {
      ADD_FAILURE() << type << " property " << id << ": " << entries.size() << " entries for "
                    << screens_->bays().getCount() << " bays";
      return nullptr;
    }
    return &entries;
  }

  // Found by setUp and not owned here; only constantsAndStatusValues reads it afterwards.
  status::Status* status_ = nullptr;
};

// Pairs each check's name with its method. A new check needs an entry here, as nothing else refers
// to these methods.
const zelktest::ModelChecks<PatchingScreensOnEveryModel> kPatchingScreensChecks{
    "PatchingScreens",
    {
        {"EveryBayPlacesThePagesWhereTheyStand", &PatchingScreensOnEveryModel::everyBayPlacesThePagesWhereTheyStand},
        {"EveryPageReadsItsBaysOwnScreen", &PatchingScreensOnEveryModel::everyPageReadsItsBaysOwnScreen},
        {"ConstantsAndStatusValues", &PatchingScreensOnEveryModel::constantsAndStatusValues},
    }};

}  // namespace patching_screens_models
