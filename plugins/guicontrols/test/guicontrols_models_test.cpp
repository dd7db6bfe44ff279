// "GuiControls" on every model with every plug-in of the program folder and
// the shipped tree: it starts after the graphical UI without a message, every
// control a screen places (at any depth of the graphical UI's tree) finds its
// control type, every attribute path left for run-time resolution holds a
// variable only a placed control can fill and no reference list keeps an
// empty entry, unless the table config/unbound.tsv gives the reason the
// shipped trees lack the attribute, and every element destination that is an
// attribute path ("%<path>%%DIRECT%") names an attribute of the model's trees,
// and every condition attribute of a conditional control group names an
// attribute of them (checks of the program models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "zelk/DynamicCollection.h"
#include "zelk/PathPlaceholders.h"
#include "zelktest/gui_screen_table.h"
#include "zelktest/model_checks.h"

namespace guicontrols_models {

struct Placed {
  std::string path;
  std::string name;
  const zelk::GenericItem* item;
};

// Visits item and every item below it, each with its path.
template <class Visit>
void eachItemBelow(const zelk::GenericItem& item, const std::string& path, const Visit& visit) {
  visit(item, path);
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    const zelk::GenericCollection& collection = item.getCollection(c);
    for (std::size_t i = 0; i < collection.getCount(); ++i)
      eachItemBelow(collection.getAt(i), path + "\\" + collection.getAt(i).getName(), visit);
  }
  for (std::size_t d = 0; d < item.getDynamicCollectionCount(); ++d) {
    std::unique_ptr<zelk::GenericDynamicCollectionConstIterator> at(item.getDynamicCollection(d).iterator());
    for (; !at->atEnd(); at->next())
      eachItemBelow(*at->current(), path + "\\" + at->current()->getName(), visit);
  }
}

// Every item below item that names a control type, with its path.
void placedControls(const zelk::GenericItem& root, const std::string& rootPath, std::vector<Placed>& found) {
  eachItemBelow(root, rootPath, [&found](const zelk::GenericItem& item, const std::string& path) {
    if (const zelk::Attribute* name = item.getAttributes().lookup("ControlName");
        name != nullptr && name->getType() == zelk::kTypeString)
      found.push_back({path, plat::narrowLow8(name->getValueAsString()), &item});
  });
}

// A destination of a touch-screen element that is an attribute path, with the
// control type, element and elements mode it stands in.
struct DirectPath {
  std::string where;
  std::string type;
  std::string path;
};

// The attribute path of a destination text "%<path>%%DIRECT%"; empty for any
// other text.
std::string directPath(const std::string& text) {
  static const std::string kSuffix = "%%DIRECT%";
  if (text.size() <= kSuffix.size() + 1 || text.front() != '%' ||
      text.compare(text.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
    return {};
  return text.substr(1, text.size() - kSuffix.size() - 1);
}

std::vector<DirectPath> directPaths(const guicontrols::ControlTypes& types) {
  std::vector<DirectPath> found;
  for (std::size_t t = 0; t < types.getCount(); ++t) {
    const guicontrols::ControlType& type = types.getAt(t);
    for (std::size_t e = 0; e < type.tactronixElements().getCount(); ++e) {
      const guicontrols::TactronixElement& element = type.tactronixElements().getAt(e);
      for (std::size_t d = 0; d < element.destinations().getCount(); ++d) {
        const guicontrols::Destination& destination = element.destinations().getAt(d);
        const zelk::Attribute* value = destination.getAttributes().lookup("Value");
        if (value == nullptr || value->getType() != zelk::kTypeString) continue;
        const std::string path = directPath(plat::narrowLow8(value->getValueAsString()));
        if (!path.empty())
          found.push_back(
              {type.getName() + ", element " + element.getName() + ", " + destination.getName(), type.getName(), path});
      }
    }
  }
  return found;
}

// What the binding of a placed control fills a destination text with: the
// first "%channel%" with a channel's name, "%bay%" with a bay's number,
// "%bayname%" with a physical bay's name, then "%0%", "%1%", ... with the
// placed control's "Variables" (those of each placed control of the type).
struct Fillings {
  struct Placeholder {
    int index;
    std::string mark;
    std::vector<std::string> values;
  };
  std::vector<Placeholder> placeholders;
  std::map<std::string, std::vector<std::vector<std::wstring>>> variables;  // by control type
};

// Whether the text holds a variable "%<number>%" of a placed control.
bool holdsVariable(const std::string& text) {
  for (std::size_t open = text.find('%'); open != std::string::npos; open = text.find('%', open + 1)) {
    std::size_t end = open + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0)
      ++end;
    if (end > open + 1 && end < text.size() && text[end] == '%') return true;
  }
  return false;
}

// The direct paths that name no attribute of the model's trees however the
// binding fills them. A path with a variable that no placed control of its
// type gives is left out: nothing binds it on this model.
std::vector<std::string> unresolvedDirectPaths(const std::vector<DirectPath>& paths, const Fillings& fillings,
                                               zelk::Plugins& host) {
  std::vector<std::string> unresolved;
  for (const DirectPath& direct : paths) {
    std::vector<std::string> texts{direct.path};
    for (const Fillings::Placeholder& placeholder : fillings.placeholders) {
      std::vector<std::string> filled;
      for (const std::string& text : texts) {
        if (text.find(placeholder.mark) == std::string::npos) {
          filled.push_back(text);
          continue;
        }
        for (const std::string& value : placeholder.values) {
          std::string one = text;
          zelk::replacePlaceholder(one, value, placeholder.index);
          filled.push_back(std::move(one));
        }
      }
      texts = std::move(filled);
    }
    if (std::any_of(texts.begin(), texts.end(), holdsVariable)) {
      const auto given = fillings.variables.find(direct.type);
      if (given == fillings.variables.end()) continue;
      std::vector<std::string> filled;
      for (const std::string& text : texts)
        for (const std::vector<std::wstring>& values : given->second) {
          std::string one = text;
          guicontrols::substituteVariables(one, values);
          filled.push_back(std::move(one));
        }
      texts = std::move(filled);
    }
    if (std::none_of(texts.begin(), texts.end(),
                     [&](const std::string& text) { return host.getAttribute(text) != nullptr; }))
      unresolved.push_back(direct.where + ": " + direct.path);
  }
  return unresolved;
}

// Every item below item that carries the string array "ConditionAttributes"
// (a conditional control group), with its path.
void conditionalGroups(const zelk::GenericItem& root, const std::string& rootPath, std::vector<Placed>& found) {
  eachItemBelow(root, rootPath, [&found](const zelk::GenericItem& item, const std::string& path) {
    if (const zelk::Attribute* conditions = item.getAttributes().lookup("ConditionAttributes");
        conditions != nullptr && conditions->getType() == zelk::kTypeStringArray)
      found.push_back({path, {}, &item});
  });
}

// The texts the path becomes with each placeholder of the list replaced by
// each of its values (a placeholder the path lacks leaves it as it is).
std::vector<std::string> filledPaths(const std::string& path,
                                     const std::vector<std::pair<int, std::vector<std::string>>>& placeholders) {
  std::vector<std::string> texts{path};
  for (const auto& [index, values] : placeholders) {
    std::vector<std::string> filled;
    for (const std::string& text : texts) {
      std::string probe = text;
      zelk::replacePlaceholder(probe, "", index);
      if (probe == text) {
        filled.push_back(text);
        continue;
      }
      for (const std::string& value : values) {
        std::string one = text;
        zelk::replacePlaceholder(one, value, index);
        filled.push_back(std::move(one));
      }
    }
    texts = std::move(filled);
  }
  return texts;
}

class GuiControlsOnEveryModel {
 public:
  explicit GuiControlsOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()) {
    startedAt_ = model.startedAt(L"GuiControls");
    screensAt_ = model.startedAt(L"GraphicalUI");
    loaded_ = host_->loadedPlugins().size();
  }
  void setUp() {
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    types_ = guicontrols::findGuiControls(host_->plugins());
    ASSERT_NE(screens_, nullptr) << "GraphicalUI did not start";
    ASSERT_NE(types_, nullptr) << "GuiControls did not start";
  }

  void startsAfterTheScreensWithoutAMessage() {
    ASSERT_LT(startedAt_, loaded_);
    EXPECT_LT(screensAt_, startedAt_);
    messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
    ASSERT_NE(log, nullptr);
    for (const events::LogmessageData& message : log->getLogmessages({L"GuiControls", messagelog::kSysError}))
      ADD_FAILURE() << "posted: " << plat::toUtf8(message.text);
  }

  void everyPlacedControlFindsItsType() {
    std::vector<Placed> placed;
    placedControls(*screens_, "GraphicalUI", placed);
    ASSERT_FALSE(placed.empty());
    for (const auto& [path, name, item] : placed)
      EXPECT_NE(types_->controlTypes().lookup(name), nullptr)
          << path << " places '" << name << "', which is no control type";
  }

  // An element destination that is an attribute path names an attribute of
  // this model's trees; planted paths show that one naming nothing is told.
  void directDestinationsNameAnAttribute() {
    const Fillings given = fillings();
    for (const std::string& unresolved :
         unresolvedDirectPaths(directPaths(types_->controlTypes()), given, host_->plugins()))
      ADD_FAILURE() << "the destination names nothing on this model: " << unresolved;

    const std::vector<DirectPath> planted = {
        {"a channel attribute", "", "Mixer\\Channels\\%channel%\\Attributes\\Type"},
        {"a virtual bay's name", "", "VirtualDesk\\Bays\\%bayname%\\Attributes\\Name"},
        {"a screen bay's strip", "", "GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip 1\\Attributes\\Strip Selected"},
        {"no such channel attribute", "", "Mixer\\Channels\\%channel%\\Attributes\\No Such Attribute"},
        {"a strip the binding does not fill", "",
         "PhysicalDesk\\Bays\\%bayname%\\Strips\\Strip %strip%\\Attributes\\USB ID"},
        {"no such tree", "", "Desk\\Strips\\1\\Attributes\\Value"},
        // The keyboard is placed without "Variables"; no control of the type "" is placed.
        {"a variable its placed control lacks", "Keyboard", "Mixer\\Channels\\%0%\\Attributes\\Type"},
        {"a type placed nowhere", "", "Mixer\\Channels\\%0%\\Attributes\\Type"},
    };
    std::vector<std::string> told = unresolvedDirectPaths(planted, given, host_->plugins());
    EXPECT_EQ(told, (std::vector<std::string>{"no such channel attribute: " + planted[3].path,
                                              "a strip the binding does not fill: " + planted[4].path,
                                              "no such tree: " + planted[5].path,
                                              "a variable its placed control lacks: " + planted[6].path}));
  }

  // A group's condition attribute, its placeholders filled with the
  // channels, bays, bay names, strip numbers and effect units of this model,
  // names an attribute of the model's trees for some filling: else the group
  // never shows an alternative. Planted paths show that one naming nothing
  // is told.
  void everyConditionAttributeExists() {
    const std::vector<std::pair<int, std::vector<std::string>>> placeholders = conditionFillings();
    const auto exists = [&](const std::string& path) {
      const std::vector<std::string> texts = filledPaths(path, placeholders);
      return std::any_of(texts.begin(), texts.end(),
                         [&](const std::string& text) { return host_->plugins().getAttribute(text) != nullptr; });
    };
    std::vector<Placed> groups;
    conditionalGroups(*screens_, "GraphicalUI", groups);
    ASSERT_FALSE(groups.empty()) << "no conditional control group on this model";
    for (const Placed& group : groups)
      for (const std::wstring& condition :
           group.item->getAttributes().lookup("ConditionAttributes")->getValueAsStringArray())
        EXPECT_TRUE(exists(plat::narrowLow8(condition)))
            << group.path << ": the condition attribute names nothing on this model: " << plat::narrowLow8(condition);

    EXPECT_TRUE(exists("GraphicalUI\\Bays\\Bay %bay%\\Attributes\\Input Selected"));
    EXPECT_TRUE(exists("Mixer\\Effects\\%selecteditem%\\Attributes\\Algorithm"));
    EXPECT_FALSE(exists("GraphicalUI\\Bays\\Bay %bay%\\Attributes\\No Such Selected"));
    EXPECT_FALSE(exists("VirtualDesk\\Bays\\%bayname%\\Attributes\\NoSuchStateMachine"));
  }

  void pathsLeftForRunTimeHoldRunTimeVariables() {
    const char* const runTime[] = {
        "%selecteditem%", "%effect%", "%virtualstrip%", "%bayname%", "%0%", "%1%", "%2%", "%3%"};
    const std::set<std::pair<std::string, std::string>> listed = unbound();
    const guicontrols::ControlTypes& types = types_->controlTypes();
    for (std::size_t t = 0; t < types.getCount(); ++t) {
      const guicontrols::ControlType& type = types.getAt(t);
      for (std::size_t p = 0; p < type.properties().getCount(); ++p) {
        const zelk::Attribute* path = type.properties().getAt(p).getAttributes().lookup("AttributePath");
        if (path == nullptr) continue;
        const std::string text = plat::narrowLow8(path->getValueAsString());
        if (isListed(listed, type.getName(), type.properties().getAt(p).getName())) continue;
        EXPECT_TRUE(std::any_of(std::begin(runTime), std::end(runTime),
                                [&](const char* variable) { return text.find(variable) != std::string::npos; }))
            << type.getName() << " property " << type.properties().getAt(p).getName() << ": " << text;
      }
    }
  }

  // An empty entry of a reference list is an attribute the shipped trees
  // lack for that channel, bay or strip: only where the table says why.
  void emptyListEntriesHaveTheirReason() {
    // Planted rows: a name range holds its members only, an id range its ids only.
    const std::set<std::pair<std::string, std::string>> planted = {{"Send1-16{2-16}", "5-9"},
                                                                   {"Empty{NoChannel}", "3"}};
    const struct {
      const char* type;
      const char* property;
      bool listed;
    } kPlanted[] = {{"Send1-16{2}", "5", true},     {"Send1-16{16}", "9", true},     {"Send1-16{1}", "5", false},
                    {"Send1-16{17}", "5", false},   {"Send1-16{2}", "10", false},    {"Send1-16{x}", "5", false},
                    {"SendPan1-16{2}", "5", false}, {"Empty{NoChannel}", "3", true}, {"Empty{3}", "3", false}};
    for (const auto& row : kPlanted)
      EXPECT_EQ(isListed(planted, row.type, row.property), row.listed) << row.type << " " << row.property;

    const std::set<std::pair<std::string, std::string>> listed = unbound();
    const guicontrols::ControlTypes& types = types_->controlTypes();
    for (std::size_t t = 0; t < types.getCount(); ++t) {
      const guicontrols::ControlType& type = types.getAt(t);
      for (std::size_t p = 0; p < type.properties().getCount(); ++p) {
        const zelk::Attributes& attributes = type.properties().getAt(p).getAttributes();
        for (std::size_t a = 0; a < attributes.getCount(); ++a) {
          if (attributes.getAt(a).getType() != zelk::kTypeItemReferenceArray) continue;
          const zelk::ItemReferenceArray& entries = attributes.getAt(a).getValueAsItemReferenceArray();
          const auto empty = std::count_if(entries.begin(), entries.end(),
                                           [](const zelk::ItemReference& entry) { return entry.isNull(); });
          if (empty == 0) continue;
          const std::string property = type.properties().getAt(p).getName();
          EXPECT_TRUE(isListed(listed, type.getName(), property))
              << type.getName() << " property " << property << ": " << empty << " of " << entries.size()
              << " entries of " << attributes.getAt(a).getName() << " find no attribute";
        }
      }
    }
  }

 private:
  // What the conditional-controls plug-in fills a condition attribute's
  // placeholders with on this model: the mixer's channels, the bays' numbers
  // and names, strip numbers, and the effect units' names for the selected
  // item and effect.
  std::vector<std::pair<int, std::vector<std::string>>> conditionFillings() const {
    std::vector<std::string> channels, numbers, names, strips, effects;
    mixer::Mixer* mixer = mixer::findMixer(host_->plugins());
    physicaldesk::PhysicalDesk* desk = physicaldesk::findPhysicalDesk(host_->plugins());
    if (mixer == nullptr || desk == nullptr) throw std::runtime_error("the mixer or the physical desk did not start");
    for (std::size_t i = 0; i < mixer->channels().getCount(); ++i)
      channels.push_back(mixer->channels().getAt(i).getName());
    for (std::size_t i = 0; i < desk->bays().getCount(); ++i) {
      numbers.push_back(std::to_string(i + 1));
      names.push_back(desk->bays().getAt(i).getName());
    }
    for (int k = 1; k <= 16; ++k)
      strips.push_back(std::to_string(k));
    for (std::size_t i = 0; i < mixer->effects().getCount(); ++i)
      effects.push_back(mixer->effects().getAt(i).getName());
    return {{zelk::kPlaceholderChannel, channels},     {zelk::kPlaceholderBay, numbers},
            {zelk::kPlaceholderBayName, names},        {zelk::kPlaceholderStrip, strips},
            {zelk::kPlaceholderSelectedItem, effects}, {zelk::kPlaceholderEffect, effects}};
  }

  // What the bindings fill destination texts with on this model.
  Fillings fillings() const {
    Fillings given;
    std::vector<std::string> channels, numbers, names;
    mixer::Mixer* mixer = mixer::findMixer(host_->plugins());
    physicaldesk::PhysicalDesk* desk = physicaldesk::findPhysicalDesk(host_->plugins());
    if (mixer == nullptr || desk == nullptr) throw std::runtime_error("the mixer or the physical desk did not start");
    for (std::size_t i = 0; i < mixer->channels().getCount(); ++i)
      channels.push_back(mixer->channels().getAt(i).getName());
    for (std::size_t i = 0; i < desk->bays().getCount(); ++i) {
      numbers.push_back(std::to_string(i + 1));
      names.push_back(desk->bays().getAt(i).getName());
    }
    given.placeholders = {{zelk::kPlaceholderChannel, "%channel%", channels},
                          {zelk::kPlaceholderBay, "%bay%", numbers},
                          {zelk::kPlaceholderBayName, "%bayname%", names}};
    std::vector<Placed> placed;
    placedControls(*screens_, "GraphicalUI", placed);
    for (const Placed& control : placed) {
      const zelk::Attribute* variables = control.item->getAttributes().lookup("Variables");
      given.variables[control.name].push_back(variables != nullptr && variables->getType() == zelk::kTypeStringArray
                                                  ? variables->getValueAsStringArray()
                                                  : std::vector<std::wstring>{});
    }
    return given;
  }

  // Whether config/unbound.tsv lists the property of the control type: the
  // type by its name, or in a name range "<prefix>{<first>-<last>}" that
  // holds "<prefix>{<n>}"; the property by its id, or in a range of ids
  // "<first>-<last>".
  static bool isListed(const std::set<std::pair<std::string, std::string>>& listed, const std::string& type,
                       const std::string& property) {
    return std::any_of(listed.begin(), listed.end(), [&](const std::pair<std::string, std::string>& row) {
      return namesType(row.first, type) && holdsNumber(row.second, idOf(property));
    });
  }

  static std::int32_t idOf(const std::string& text) {
    return zelk::detail::readLeadingLong(plat::fromUtf8(text)).value_or(0);
  }

  // Whether the text "<n>" or "<first>-<last>" names the number.
  static bool holdsNumber(const std::string& text, std::int32_t number) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return text == std::to_string(number);
    return idOf(text) <= number && number <= idOf(text.substr(dash + 1));
  }

  static bool namesType(const std::string& listed, const std::string& type) {
    if (listed == type) return true;
    const std::size_t open = listed.rfind('{');
    if (open == std::string::npos || listed.back() != '}' || type.back() != '}' ||
        type.compare(0, open + 1, listed, 0, open + 1) != 0)
      return false;
    const std::string number = type.substr(open + 1, type.size() - open - 2);
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }))
      return false;
    return holdsNumber(listed.substr(open + 1, listed.size() - open - 2), idOf(number));
  }

  // The (control type, property or range of properties) pairs of config/unbound.tsv.
  static std::set<std::pair<std::string, std::string>> unbound() {
    std::set<std::pair<std::string, std::string>> listed;
    const char* source = std::getenv("ZELK_SOURCE_DIR");
    if (source == nullptr) throw std::runtime_error("ZELK_SOURCE_DIR is not set");
    for (const auto& cells :
         zelktest::gui::detail::rowsOf(std::string(source) + "/plugins/guicontrols/config/unbound.tsv", 3))
      listed.emplace(cells[0], cells[1]);
    return listed;
  }

  zelkhost::InProcessHost* host_;
  std::size_t startedAt_ = 0;
  std::size_t screensAt_ = 0;
  std::size_t loaded_ = 0;
  graphicalui::GraphicalUI* screens_ = nullptr;
  guicontrols::GuiControls* types_ = nullptr;
};

const zelktest::ModelChecks<GuiControlsOnEveryModel> kGuiControlsChecks{
    "GuiControls",
    {
        {"StartsAfterTheScreensWithoutAMessage", &GuiControlsOnEveryModel::startsAfterTheScreensWithoutAMessage},
        {"EveryPlacedControlFindsItsType", &GuiControlsOnEveryModel::everyPlacedControlFindsItsType},
        {"PathsLeftForRunTimeHoldRunTimeVariables", &GuiControlsOnEveryModel::pathsLeftForRunTimeHoldRunTimeVariables},
        {"EmptyListEntriesHaveTheirReason", &GuiControlsOnEveryModel::emptyListEntriesHaveTheirReason},
        {"DirectDestinationsNameAnAttribute", &GuiControlsOnEveryModel::directDestinationsNameAnAttribute},
        {"EveryConditionAttributeExists", &GuiControlsOnEveryModel::everyConditionAttributeExists},
    }};

}  // namespace guicontrols_models
