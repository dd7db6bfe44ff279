/*
 * Links the scope page's status switches to the isolation tree's switches and handles the page's
 * buttons. The selection reads scope.xml and creates one control per scope group, numbered in
 * document order; a button finds its control through that number. A control joins status and
 * isolation switches by (group, item) and then works from the status attribute alone: each change
 * is copied to the linked switches and the group's state is computed again. A button's toggle
 * writes only status switches, so it takes the same path as a change from elsewhere. "Start Filter
 * Mode" is shared by all controls and selects which isolation switches they drive.
 */
#include "SnapshotScope.h"

#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace channelscope {
namespace {

std::string narrow(const std::wstring& text) { return plat::toUtf8(text); }

// The page's buttons: id - 1 is the index of the scope control it toggles.
struct ButtonRow {
  std::int32_t id;
  const char* name;
};
// The order has to match the order of the groups in scope.xml, because controls are numbered as
// they are read: id 4 toggles controls_[3], the fourth group in the file.
constexpr ButtonRow kButtonRows[] = {
    {1, "SnapScope - Input"},         {2, "SnapScope - Input EQ"},       {3, "SnapScope - Input Dynamics"},
    {4, "SnapScope - Input Bus1-16"}, {5, "SnapScope - Input Bus17-32"}, {6, "SnapScope - Input MISC"},
    {7, "SnapScope - Output MISC"},   {8, "SnapScope - Output EQ"},      {9, "SnapScope - Output Dynamics"},
    {10, "SnapScope - FX"},           {11, "SnapScope - DEQ"},           {12, "SnapScope - STRIP ASSIGN"},
};

bool hasDynamicEq(const std::wstring& model) {
  return model == L"Ke1k" || model == L"De2d" || model == L"Ke3k" || model == L"Ke5k" || model == L"Ke7k";
}

// Serves both a scope group and its "Additional" node, which have the same layout.
SnapshotScopeControl::Group groupOf(const xml::Node& node) {
  SnapshotScopeControl::Group group;
  group.name = node.findNode("Name")->getValueAsString();
  const std::unique_ptr<xml::Nodes> items = node.findNodes("Attributes/Attribute");
  for (std::int32_t i = 0; i < items->getCount(); ++i)
    group.items.push_back(items->getAt(i)->getValueAsString());
  return group;
}

// The scope entries without a switch in the isolation tree, told in one line
// (the first few by name) rather than one line each.
void traceUnswitched(const std::vector<std::wstring>& names) {
  // Five names, for example, give the first three in quotes followed by "and 2 more".
  if (names.empty()) return;
  std::wstring text = L"ChannelScope: " + std::to_wstring(names.size()) +
                      (names.size() == 1 ? L" entry has" : L" entries have") +
                      L" no switch in the isolation tree and switch nothing there:";
  constexpr std::size_t kNamed = 3;
  for (std::size_t i = 0; i < names.size() && i < kNamed; ++i)
    text += (i == 0 ? L" \"" : L", \"") + names[i] + L"\"";
  if (names.size() > kNamed) text += L" and " + std::to_wstring(names.size() - kNamed) + L" more";
  plat::debugOutput(text + L"\n");
}

}  // namespace

SnapshotScopeControl::SnapshotScopeControl(const std::wstring& type, const Group& group, const Group& additional,
                                           zelk::Attributes& snapshotScope, zelk::Attribute& startFilterMode,
                                           isolation::Tree& snapshot)
    : startFilterMode_(startFilterMode) {
  const bool effect = type == L"Effect";
  // The attribute name is put together from type and group: type "Input" with a group "EQ" looks
  // up "Input EQ ParameterState".
  state_ = &snapshotScope.find(narrow(type + L" " + group.name + L" ParameterState"));
  std::vector<const Group*> groups{&group};
  // An additional group shares this control: its switches count in the same state and are toggled
  // together with the main group's. The effect form ignores it.
  if (!effect && additional.name != L"None") groups.push_back(&additional);
  for (const Group* g : groups) {
    for (const std::wstring& item : g->items)
      status_[{g->name, item}] = &snapshotScope.find(narrow(type + L" " + g->name + L" " + item));
  }

  // Effects have no groups in the isolation tree, so each effect's name becomes the item under
  // this one group. For the other types the item is the name of a parameter group. Keys only match
  // when these names equal the item texts of scope.xml.
  if (effect) {
    isolation::ScopeEffects& effects = snapshot.scopeEffects();
    for (std::size_t i = 0; i < effects.getCount(); ++i)
      takeIsolation({group.name, plat::fromUtf8(effects.getAt(i).getName())}, effects.getAt(i).getAttributes());
  } else {
    isolation::Scope& kind = snapshot.scopes().find(narrow(type));
    for (const Group* g : groups) {
      isolation::Group& found = kind.groups().find(narrow(g->name));
      isolation::ParameterGroups& parameterGroups = found.parameterGroups();
      for (std::size_t i = 0; i < parameterGroups.getCount(); ++i) {
        isolation::ParameterGroup& pg = parameterGroups.getAt(i);
        takeIsolation({g->name, plat::fromUtf8(pg.getName())}, pg.getAttributes());
      }
    }
  }

  std::vector<std::wstring> unswitched;
  // Joins the maps by key. An entry that lacks either isolation switch is traced, but the one it
  // does have is still linked. Every status switch gets the sink, linked or not, because all of
  // them count in the group's state.
  for (const auto& [key, attribute] : status_) {
    const auto scope = scope_.find(key);
    const auto autoMode = autoMode_.find(key);
    if (scope == scope_.end() || autoMode == autoMode_.end())
      unswitched.push_back(type + L" " + key.first + L" " + key.second);
    if (scope != scope_.end()) statusToScope_.emplace(attribute, scope->second);
    if (autoMode != autoMode_.end()) statusToAutoMode_.emplace(attribute, autoMode->second);
    attribute->addEventSink(this);
  }
  traceUnswitched(unswitched);
  if (effect) {
    busEqGeq_ = &snapshotScope.find("Bus EQ GEQ");
    busEqGeq_->addEventSink(this);
    // Links one status switch to every effect whose name contains "Equalizer", which is why the
    // link maps are multimaps. The loop walks scope_, not status_, so such an effect is linked
    // even without a status switch of its own. busEqGeq_ stays out of status_: it neither counts
    // in the state nor follows toggle().
    for (const auto& [key, scope] : scope_) {
      if (key.second.find(L"Equalizer") == std::wstring::npos) continue;
      statusToScope_.emplace(busEqGeq_, scope);
      if (const auto autoMode = autoMode_.find(key); autoMode != autoMode_.end())
        statusToAutoMode_.emplace(busEqGeq_, autoMode->second);
    }
  }
  startFilterMode_.addEventSink(this);
}

// Removes the sink from everything the constructor added it to; the attributes belong to others
// and would otherwise keep a pointer to a destroyed control.
SnapshotScopeControl::~SnapshotScopeControl() {
  for (const auto& [key, attribute] : status_)
    attribute->removeEventSink(this);
  if (busEqGeq_ != nullptr) busEqGeq_->removeEventSink(this);
  startFilterMode_.removeEventSink(this);
}

// A switch the isolation tree does not offer leaves its key out of the map, and the constructor
// recognises a missing switch by that gap.
void SnapshotScopeControl::takeIsolation(const Key& key, zelk::Attributes& switches) {
  if (zelk::Attribute* scope = switches.lookup("Scope")) scope_[key] = scope;
  if (zelk::Attribute* autoMode = switches.lookup("AutoMode")) autoMode_[key] = autoMode;
}

void SnapshotScopeControl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ChannelScope", L"a snapshot-scope switch failed", [&] { changed(attribute); });
}

// Handles both a change of the filter mode and a change of one status switch, then computes the
// group's state again in either case.
void SnapshotScopeControl::changed(zelk::Attribute& attribute) {
  const bool filterMode = startFilterMode_.getValueAsLong() != 0;
  if (&attribute == &startFilterMode_) {
    // Entering filter mode switches all linked "Scope" switches off and leaves the status switches
    // alone. Leaving it clears "AutoMode" and then restores "Scope" from those status values. On
    // entry nothing is copied to "AutoMode"; it follows later changes of the status switches.
    if (filterMode) {
      for (const auto& [status, scope] : statusToScope_)
        scope->setValue(0);
    } else {
      for (const auto& [status, autoMode] : statusToAutoMode_)
        autoMode->setValue(0);
      for (const auto& [status, scope] : statusToScope_)
        scope->setValue(status->getValueAsLong());
    }
  }
  // Only one set of isolation switches is driven at a time. When the filter mode itself changed,
  // the range is empty, since that attribute is no key of either map.
  const auto& targets = filterMode ? statusToAutoMode_ : statusToScope_;
  const auto [first, end] = targets.equal_range(&attribute);
  for (auto entry = first; entry != end; ++entry)
    entry->second->setValue(attribute.getValueAsLong());

  std::size_t on = 0;
  for (const auto& [key, status] : status_)
    on += status->getValueAsLong() != 0 ? 1 : 0;
  // With five switches, none on gives 0, two on give 1 and five on give 2. Testing for none first
  // makes a group without switches 0 rather than 2.
  state_->setValue(on == 0 ? 0 : on == status_.size() ? 2 : 1);
}

void SnapshotScopeControl::toggle() {
  // The first switch is read below, so an empty group must leave here.
  if (status_.empty()) return;
  // The value is fixed before the loop overwrites the first switch, so all switches end up equal.
  // In key order, 1, 0, 0 becomes all 0, while 0, 1, 1 becomes all 1. Each write reaches the
  // isolation tree through attributeChanged().
  const std::int32_t value = status_.begin()->second->getValueAsLong() == 1 ? 0 : 1;
  for (const auto& [key, status] : status_)
    status->setValue(value);
}

SnapshotScopeSelection::SnapshotScopeSelection(zelk::Plugins& host) {
  status::Status* status = status::findStatus(host);
  xml::Xml* xml = xml::findXml(host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  if (status == nullptr || xml == nullptr || desk == nullptr) zelk::detail::throwNotFound("Status");
  status::Category& snapshotCategory = status->categories().find("Snapshot");
  zelk::Attributes& snapshotScope = snapshotCategory.parameters().find("Snapshot Scope").getAttributes();
  zelk::Attribute& startFilterMode =
      snapshotCategory.parameters().find("Cue Global Controls").getAttributes().find("Start Filter Mode");
  const std::unique_ptr<xml::Document> document = xml->createDocument();
  // Nothing here catches a failure to load, so an unreadable scope.xml ends the construction with
  // an exception.
  document->load(host.getValue(L"MainDirectory") + L"\\system\\scope\\scope.xml");
  isolation::Isolation* isolation = isolation::findIsolation(host);
  if (isolation == nullptr) zelk::detail::throwNotFound("Isolation");
  isolation::Tree& snapshot = isolation->trees().find("Snapshot");

  // Looked up after the status, file and isolation tree, so those must exist even on a desk
  // without this bay.
  virtualdesk::Bay* bay = desk->bays().lookup("Rovudivado 1");
  if (bay == nullptr) {
    plat::debugOutput(L"ChannelScope: no bay \"Rovudivado 1\": the snapshot-scope page has no buttons\n");
    return;
  }
  init(*bay, true);
  // Runs on across all scopes instead of starting again for each: if the first scope has six
  // groups, they take 0 to 5 and the second scope starts at 6.
  std::int32_t index = 0;
  const std::unique_ptr<xml::Nodes> scopes = document->findNodes(L"Scopes/Scope");
  for (std::int32_t s = 0; s < scopes->getCount(); ++s) {
    const std::unique_ptr<xml::Node> scope = scopes->getAt(s);
    const std::wstring type = scope->findNode("Type")->getValueAsString();
    const std::unique_ptr<xml::Nodes> groups = scope->findNodes("ScopeGroups/ScopeGroup");
    for (std::int32_t g = 0; g < groups->getCount(); ++g) {
      const std::unique_ptr<xml::Node> node = groups->getAt(g);
      // The name "None" tells the control that there is no additional group.
      SnapshotScopeControl::Group additional{L"None", {}};
      if (node->hasNode("Additional")) additional = groupOf(*node->findNode("Additional"));
      controls_[index++] = std::make_unique<SnapshotScopeControl>(type, groupOf(*node), additional, snapshotScope,
                                                                  startFilterMode, snapshot);
    }
  }
  const std::wstring model = host.getSystemInformation().productName;
  for (const ButtonRow& row : kButtonRows) {
    // Skipping the row leaves out its button and lamp but does not move the controls: id 12 still
    // toggles controls_[11].
    if (row.id == 11 && !hasDynamicEq(model)) continue;
    addButton(row.name, row.id);
    lamps_[row.name] = &snapshotScope.find(row.name);
    // A button that is missing on the bay, or has no "Value", is tolerated and gets no entry in
    // buttons_, so presses with its id are ignored. The lamp above is required.
    virtualdesk::Button* button = bay->buttons().lookup(row.name);
    zelk::Attribute* value = button != nullptr ? button->getAttributes().lookup("Value") : nullptr;
    if (value != nullptr) buttons_[row.id] = {row.name, value};
  }
}

SnapshotScopeSelection::~SnapshotScopeSelection() {
  // Destroying the controls takes their sinks off the status attributes.
  controls_.clear();
  removeButtons();
}

void SnapshotScopeSelection::buttonPressed(std::int32_t id) {
  zelk::runGuarded(L"ChannelScope", L"a snapshot-scope button failed", [&] { handleScreenButton(id); });
}

void SnapshotScopeSelection::handleScreenButton(std::int32_t id) {
  const auto button = buttons_.find(id);
  if (button == buttons_.end()) return;
  const std::int32_t value = button->second.second->getValueAsLong();
  // The button's "Value" tells a hold (2) from a press and release (0); other values do nothing.
  // At most one lamp is left on after a hold: with A's lamp at 2, holding B sets A to 0 and B to
  // 2, and holding B again sets all to 0.
  if (value == 2) {
    for (const auto& [name, lamp] : lamps_) {
      if (name == button->second.first) {
        lamp->setValue(lamp->getValueAsLong() == 0 ? 2 : 0);
      } else {
        lamp->setValue(0);
      }
    }
  } else if (value == 0) {
    // An id without a control is ignored, for example id 12 when scope.xml has only ten groups.
    const auto control = controls_.find(id - 1);
    if (control != controls_.end()) control->second->toggle();
  }
}

}  // namespace channelscope
