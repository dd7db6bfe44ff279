// "GraphicalUI" on every model with the shipped tree: it starts after the
// physical desk without a message, one bay per physical bay with its strips,
// each bay has the screens, screen attributes and bay and strip attributes
// the screen table gives its bay type, every screen's placed controls,
// groups and alternatives are complete and are, name by name and in order,
// those the shipped screen files of the model's folder place on the bay
// (read through the XML service, as the model sees them), followed by the
// alternatives the conditional controls chose (checks of the program
// models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"
#include "zelktest/gui_screen_table.h"
#include "zelktest/model_checks.h"

namespace graphicalui_models {

class GraphicalUIOnEveryModel {
 public:
  explicit GraphicalUIOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()) {
    startedAt_ = model.startedAt(L"GraphicalUI");
    physicalAt_ = model.startedAt(L"PhysicalDesk");
    surfaceAt_ = model.startedAt(L"RizeDuzuvu");
    loaded_ = host_->loadedPlugins().size();
  }
  void setUp() {
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    desk_ = physicaldesk::findPhysicalDesk(host_->plugins());
    ASSERT_NE(screens_, nullptr);
    ASSERT_NE(desk_, nullptr);
  }

  void startsAfterTheSurfaceMadeTheBaysWithoutAMessage() {
    ASSERT_LT(startedAt_, loaded_);
    EXPECT_LT(physicalAt_, startedAt_);
    EXPECT_LT(surfaceAt_, startedAt_);
    messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
    ASSERT_NE(log, nullptr);
    for (const events::LogmessageData& message : log->getLogmessages({L"GraphicalUI", messagelog::kSysError}))
      ADD_FAILURE() << "posted: " << plat::toUtf8(message.text);
  }

  // Every bay has the screen table's screens of its bay type, in the order
  // of the screen files (ascending file name), with their attributes, and
  // the bay and strip attributes of the table.
  void everyBayHasTheScreensAndAttributesOfItsType() {
    const zelktest::gui::ScreenTable& table = zelktest::gui::screenTable();
    ASSERT_EQ(screens_->bays().getCount(), desk_->bays().getCount());
    for (std::size_t i = 0; i < desk_->bays().getCount(); ++i) {
      const physicaldesk::Bay& physical = desk_->bays().getAt(i);
      const graphicalui::Bay& bay = screens_->bays().getAt(i);
      SCOPED_TRACE(bay.getName() + " on " + physical.getName());
      EXPECT_EQ(bay.getAttributes().find("physicaldesk::Bay").getValueAsItemReference().getItem(), &physical);
      EXPECT_EQ(bay.strips().getCount(), physical.strips().getCount());
      const std::string bayType = plat::toUtf8(physical.getAttributes().find("Bay Type").getValueAsString());
      std::set<std::string> expected;
      for (const zelktest::gui::ScreenSpec* spec : table.screensOf(bayType)) {
        expected.insert(spec->name);
        const graphicalui::Screen* screen = bay.screens().lookup(spec->name);
        ASSERT_NE(screen, nullptr) << spec->name;
        for (const zelktest::gui::AttributeSpec& attribute : spec->attributes)
          EXPECT_TRUE(screen->getAttributes().contains(attribute.name)) << spec->name << ": " << attribute.name;
      }
      std::set<std::string> found;
      for (std::size_t s = 0; s < bay.screens().getCount(); ++s)
        found.insert(bay.screens().getAt(s).getName());
      EXPECT_EQ(found, expected);
      EXPECT_EQ(bay.screens().getCount(), expected.size()) << "a screen twice";
      const zelktest::gui::BaySpec* spec = table.bayOf(bayType);
      ASSERT_NE(spec, nullptr) << bayType;
      for (const zelktest::gui::AttributeSpec& attribute : spec->bayAttributes)
        EXPECT_TRUE(bay.getAttributes().contains(attribute.name)) << attribute.name;
      for (std::size_t s = 0; s < bay.strips().getCount(); ++s) {
        for (const zelktest::gui::AttributeSpec& attribute : spec->stripAttributes)
          EXPECT_TRUE(bay.strips().getAt(s).getAttributes().contains(attribute.name)) << attribute.name;
      }
    }
  }

  // The controls, groups and alternatives of each screen of each bay, by
  // name and in order, against the shipped screen files of the model's
  // folder: per-bay controls once, per-strip ones for each channel strip of
  // the physical bay with its number, groups numbered over the screen.
  void everyScreenPlacesWhatItsFileGives() {
    xml::Xml* service = xml::findXml(host_->plugins());
    ASSERT_NE(service, nullptr);
    const std::wstring main = host_->plugins().getValue(L"MainDirectory") + L"\\system\\graphicalui";
    const std::wstring own = main + L"_" + host_->plugins().getSystemInformation().productName;
    const std::wstring folder = plat::fs::isFolder(own) ? own : main;
    const auto listing = plat::fs::listDirectory(folder, L"*.xml", plat::fs::EntryKinds::files);
    ASSERT_TRUE(listing);
    using Names = std::vector<std::string>;
    const auto names = [](const xml::Node& parent, const char* path, const std::string& suffix) {
      Names found;
      std::unique_ptr<xml::Nodes> nodes = parent.findNodes(std::string(path));
      for (std::int32_t i = 0; i < nodes->getCount(); ++i)
        found.push_back(nodes->getAt(i)->findNode(std::string("Name"))->getValueAsStringNarrow() + suffix);
      return found;
    };
    std::size_t compared = 0;
    for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
      const graphicalui::Bay& bay = screens_->bays().getAt(b);
      const physicaldesk::Bay& physical = desk_->bays().getAt(b);
      const std::wstring bayType = physical.getAttributes().find("Bay Type").getValueAsString();
      const std::wstring stripType = bayType.find(L"Dazedazo") != std::wstring::npos     ? L"DazedazoChannelStrip"
                                     : bayType.find(L"Rovudivado") != std::wstring::npos ? L"RovudivadoChannelStrip"
                                                                                         : L"";
      std::size_t strips = 0;
      for (std::size_t s = 0; s < physical.strips().getCount(); ++s) {
        const zelk::Attribute* type = physical.strips().getAt(s).getAttributes().lookup("Type");
        if (type != nullptr && type->getValueAsString() == stripType) ++strips;
      }
      std::size_t next = 0;  // the bay's screens stand in file order
      for (const plat::fs::DirectoryEntry& entry : *listing) {
        std::unique_ptr<xml::Document> document = service->createDocument();
        document->load(folder + L"\\" + entry.name);
        if (!document->hasNode(L"Screens")) continue;
        std::unique_ptr<xml::Nodes> elements = document->findNodes(L"Screens/Screen");
        for (std::int32_t e = 0; e < elements->getCount(); ++e) {
          const std::unique_ptr<xml::Node> element = elements->getAt(e);
          const std::wstring types = L"|" + element->findNode(std::string("BayType"))->getValueAsString() + L"|";
          if (types.find(L"|" + bayType + L"|") == std::wstring::npos) continue;
          ASSERT_LT(next, bay.screens().getCount()) << plat::toUtf8(entry.name);
          const graphicalui::Screen& screen = bay.screens().getAt(next++);
          SCOPED_TRACE(bay.getName() + " " + screen.getName());
          EXPECT_EQ(screen.getName(), element->findNode(std::string("Name"))->getValueAsStringNarrow());
          Names controls = names(*element, "PerBayControls/Control", "");
          std::vector<Names> groups;
          std::unique_ptr<xml::Nodes> bayGroups =
              element->findNodes(std::string("PerBayControls/ConditionalControlGroup"));
          for (std::int32_t g = 0; g < bayGroups->getCount(); ++g)
            groups.push_back(names(*bayGroups->getAt(g), "ConditionalControl", ""));
          std::unique_ptr<xml::Nodes> stripGroups =
              element->findNodes(std::string("PerStripControls/ConditionalControlGroup"));
          for (std::size_t k = 1; k <= strips && element->hasNode(std::string("PerStripControls")); ++k) {
            const std::string suffix = " " + std::to_string(k);
            for (const std::string& name : names(*element, "PerStripControls/Control", suffix))
              controls.push_back(name);
            for (std::int32_t g = 0; g < stripGroups->getCount(); ++g)
              groups.push_back(names(*stripGroups->getAt(g), "ConditionalControl", suffix));
          }
          // The conditional controls' plug-in places the alternatives that
          // match after the file's own controls (a group's alternatives for
          // one set of values may be several controls, as a row of cells), each
          // name once.
          Names placed = namesOf(screen.controls());
          const Names chosen(placed.begin() + static_cast<std::ptrdiff_t>(std::min(controls.size(), placed.size())),
                             placed.end());
          placed.resize(std::min(controls.size(), placed.size()));
          EXPECT_EQ(placed, controls);
          ASSERT_EQ(screen.conditionalControlGroups().getCount(), groups.size());
          EXPECT_EQ(std::set<std::string>(chosen.begin(), chosen.end()).size(), chosen.size())
              << "an alternative is placed twice";
          for (std::size_t g = 0; g < groups.size(); ++g)
            EXPECT_EQ(namesOf(screen.conditionalControlGroups().getAt(g).controls()), groups[g]) << g;
          for (const std::string& name : chosen)
            EXPECT_TRUE(std::any_of(
                groups.begin(), groups.end(),
                [&](const Names& group) { return std::find(group.begin(), group.end(), name) != group.end(); }))
                << name << " is placed, neither by the file nor as an alternative of its groups";
          ++compared;
        }
      }
      EXPECT_EQ(next, bay.screens().getCount()) << bay.getName() << ": screens no file gives";
    }
    EXPECT_GT(compared, 0u);
  }

  // Every placed control and alternative has its control type, position and
  // the placement its screen gives; a per-strip control has a strip of the
  // bay.
  void everyPlacedControlIsComplete() {
    std::size_t placed = 0;
    for (std::size_t i = 0; i < screens_->bays().getCount(); ++i) {
      const graphicalui::Bay& bay = screens_->bays().getAt(i);
      for (std::size_t s = 0; s < bay.screens().getCount(); ++s) {
        const graphicalui::Screen& screen = bay.screens().getAt(s);
        SCOPED_TRACE(bay.getName() + " " + screen.getName());
        const auto check = [&](const graphicalui::Control& control) {
          ++placed;
          const zelk::Attributes& attributes = control.getAttributes();
          EXPECT_FALSE(attributes.find("ControlName").getValueAsString().empty()) << control.getName();
          EXPECT_EQ(attributes.find("PositionAndSize").getValueAsLongArray().size(), 4u) << control.getName();
          if (const zelk::Attribute* strip = attributes.lookup("Strip Index")) {
            const std::string name = "Strip " + plat::toUtf8(strip->getValueAsString());
            EXPECT_TRUE(bay.strips().contains(name)) << control.getName();
          }
        };
        std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(screen.controls().iterator());
        for (; !each->atEnd(); each->next())
          check(*each->current());
        const graphicalui::ConditionalControlGroups& groups = screen.conditionalControlGroups();
        for (std::size_t g = 0; g < groups.getCount(); ++g) {
          EXPECT_EQ(groups.getAt(g).getName(), "Conditional Controls " + std::to_string(g + 1));
          std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> alternatives(
              groups.getAt(g).controls().iterator());
          for (; !alternatives->atEnd(); alternatives->next()) {
            check(*alternatives->current());
            EXPECT_TRUE(alternatives->current()->getAttributes().contains("ConditionValues"));
          }
        }
      }
    }
    EXPECT_GT(placed, 0u);
  }

 private:
  static std::vector<std::string> namesOf(const graphicalui::Controls& controls) {
    std::vector<std::string> found;
    std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(controls.iterator());
    for (; !each->atEnd(); each->next())
      found.push_back(each->current()->getName());
    return found;
  }

  zelkhost::InProcessHost* host_;
  std::size_t startedAt_ = 0;
  std::size_t physicalAt_ = 0;
  std::size_t surfaceAt_ = 0;
  std::size_t loaded_ = 0;
  graphicalui::GraphicalUI* screens_ = nullptr;
  physicaldesk::PhysicalDesk* desk_ = nullptr;
};

const zelktest::ModelChecks<GraphicalUIOnEveryModel> kGraphicalUIChecks{
    "GraphicalUI",
    {
        {"StartsAfterTheSurfaceMadeTheBaysWithoutAMessage",
         &GraphicalUIOnEveryModel::startsAfterTheSurfaceMadeTheBaysWithoutAMessage},
        {"EveryBayHasTheScreensAndAttributesOfItsType",
         &GraphicalUIOnEveryModel::everyBayHasTheScreensAndAttributesOfItsType},
        {"EveryScreenPlacesWhatItsFileGives", &GraphicalUIOnEveryModel::everyScreenPlacesWhatItsFileGives},
        {"EveryPlacedControlIsComplete", &GraphicalUIOnEveryModel::everyPlacedControlIsComplete},
    }};

}  // namespace graphicalui_models
