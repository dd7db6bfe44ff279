/*
 * Turns screen-mode XML files into per-bay trees of conditions, indications and screens, and
 * switches what an area shows when the conditions hold. Reading resolves the condition paths once
 * per bay, and the resulting ConditionImpl objects listen to the attributes they found. A change
 * then travels from ConditionImpl through ConditionsImpl and ScreenModeImpl to
 * ScreenModesImpl::activate, which swaps the area's mode in the table active_. buildScreenLogic
 * runs the same activate for the initial selection, but only after the areas and their "Visible
 * Screens" exist, because activate stops without them. The strip and the bay links are looked up
 * anew at each activation, not stored at reading.
 */
#include "ScreenLogicTree.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/debug_output.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/PathPlaceholders.h"

namespace screenlogic {

namespace {

// Shared by buildScreenLogic, which creates the attribute, and activate, which looks it up; both
// must use the same name or activate finds no area to write.
constexpr const char* kVisibleScreens = "Visible Screens";

// Follows an item reference held in an attribute. A missing attribute or one of another type gives
// null, so the callers test the result before going further along the chain from GraphicalUI bay
// to physical bay to virtual bay.
zelk::GenericItem* referencedItem(const zelk::GenericItem& item, const char* name) {
  const zelk::Attribute* attribute = item.getAttributes().lookup(name);
  if (attribute == nullptr || attribute->getType() != zelk::kTypeItemReference) return nullptr;
  return attribute->getValueAsItemReference().getItem();
}

std::string narrow(const std::wstring& text) { return plat::toUtf8(text); }
std::wstring wide(const std::string& text) { return plat::fromUtf8(text); }

// The text split at '|', empty parts left out.
std::vector<std::string> bayTypesOf(const std::string& text) {
  std::vector<std::string> types;
  std::size_t start = 0;
  // For "A||B" the passes take "A" from 0 to 1, skip the empty part at 2, take "B" from 3 to 4 and
  // end with start at 5, one past the size.
  while (start <= text.size()) {
    std::size_t end = text.find('|', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) types.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return types;
}

// For elements that must be there: the result of findNode is used without a test, so callers check
// optional elements with hasNode first.
std::string childText(const xml::Node& node, const char* element) {
  return node.findNode(std::string(element))->getValueAsStringNarrow();
}

// Sets "Current Strip Index" of the control: the text of its "Strip Index"
// where it has one, else the strip text where it has "Current Strip Index".
void updateStrip(graphicalui::Control& control, const std::string& stripText) {
  zelk::Attributes& attributes = control.getAttributes();
  zelk::Attribute* current = attributes.lookup("Current Strip Index");
  if (current == nullptr) return;
  // With the strip text "5", a control whose "Strip Index" is "2" still gets "2", while one
  // without it gets "5". Without a selected strip the latter gets an empty text.
  if (const zelk::Attribute* fixed = attributes.lookup("Strip Index")) {
    current->setValue(fixed->getValueAsString());
  } else {
    current->setValue(wide(stripText));
  }
}

// The screen's placed controls, then the alternatives of its conditional
// groups, so that a strip's group follows the strip its alternatives name.
void updateStrips(graphicalui::Screen& screen, const std::string& stripText) {
  std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> placed(screen.controls().iterator());
  for (; !placed->atEnd(); placed->next())
    updateStrip(*placed->current(), stripText);
  graphicalui::ConditionalControlGroups& groups = screen.conditionalControlGroups();
  for (std::size_t g = 0; g < groups.getCount(); ++g) {
    std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> alternatives(
        groups.getAt(g).controls().iterator());
    for (; !alternatives->atEnd(); alternatives->next())
      updateStrip(*alternatives->current(), stripText);
  }
}

}  // namespace

void ScreenLogicContext::traceMissingOnce(const std::string& what, const std::string& name, const std::string& bay) {
  // The key leaves out the bay, so a screen missing on several bays is told for the first one
  // only. The line break keeps the kind and the name apart.
  if (!traced.insert(what + '\n' + name).second) return;
  plat::debugOutput(L"ScreenLogic: the " + wide(what) + L" '" + wide(name) + L"' is missing on the GraphicalUI bay '" +
                    wide(bay) + L"'; an activation showing it stops there (told once)\n");
}

// --- Conditions ----------------------------------------------------------------------------------------------------

ConditionImpl::ConditionImpl(const std::string& name, zelk::Attribute& watched,
                             std::unique_ptr<util::AttributeValue> expected, ConditionsImpl& owner)
    : LeafItemImpl(name), watched_(&watched), expected_(std::move(expected)), owner_(owner) {
  // The sink is registered by address, which is why the class cannot be copied. The watched
  // attribute has to outlive the condition, since the destructor still calls it.
  watched_->addEventSink(this);
}

ConditionImpl::~ConditionImpl() { watched_->removeEventSink(this); }

void ConditionImpl::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(L"ScreenLogic", L"a screen mode was not shown", [&] {
    // Only a change that leaves the condition met goes further. One that makes it unmet does
    // nothing, so a mode stays in its area until another activation for that area.
    if (isMet()) owner_.conditionMet();
  });
}

// An empty collection counts as met. A mode without conditions is therefore shown by the initial
// selection, but has nothing that could activate it later.
bool ConditionsImpl::allMet() const {
  for (std::size_t i = 0; i < getCount(); ++i) {
    if (!static_cast<const ConditionImpl&>(getAt(i)).isMet()) return false;
  }
  return true;
}

void ConditionsImpl::conditionMet() {
  if (mode_ == nullptr) return;
  // The caller has just found its own condition met, so a single condition needs no second test.
  // With two, the first becoming met does nothing while the other is unmet; the change that
  // completes the pair activates the mode. A further change that still leaves all of them met
  // activates it again.
  if (getCount() == 1 || allMet()) mode_->fulfilled();
}

// --- Indications ---------------------------------------------------------------------------------------------------

void IndicationImpl::set(ScreenLogicContext& context, const std::string& stripText) {
  std::string path = narrow(getAttributes().find("Attribute").getValueAsString());
  // The strip is filled in at activation, not at reading, so the same indication can address a
  // different attribute each time the mode is shown.
  zelk::replacePlaceholder(path, stripText, zelk::kPlaceholderStrip);
  // The target is kept for reset, which must undo the change on this very attribute even if
  // another strip has been selected since. A path that does not resolve leaves null, and reset
  // then does nothing.
  target_ = context.host.getAttribute(path);
  if (target_ == nullptr) return;
  if (const zelk::Attribute* value = getAttributes().lookup("SetValue")) {
    target_->setValueFromText(value->getValueAsString());
  } else {
    // Without "SetValue" the attribute is a counter: two modes indicating on it take it from 0 to
    // 2, and it is back at 0 only when both have been reset.
    target_->setValue(target_->getValueAsLong() + 1);
  }
}

void IndicationImpl::reset() {
  if (target_ == nullptr) return;
  // readMode adds "SetValue" and "ResetValue" together or not at all, so this takes the same
  // branch as set did, and a raised counter is lowered by one.
  if (const zelk::Attribute* value = getAttributes().lookup("ResetValue")) {
    target_->setValueFromText(value->getValueAsString());
  } else {
    target_->setValue(target_->getValueAsLong() - 1);
  }
}

// --- Modes ---------------------------------------------------------------------------------------------------------

ScreenModeImpl::ScreenModeImpl(const std::string& name, ScreenModesImpl& owner) : TreeItemImpl(name), owner_(owner) {
  // Gives the conditions their way back to the mode; conditionMet ignores changes as long as this
  // pointer is null.
  child<0>().setMode(this);
}

void ScreenModeImpl::fulfilled() { owner_.activate(*this); }

const ScreenModeImpl* ScreenModesImpl::activeMode(const std::string& area) const {
  const auto found = active_.find(area);
  return found == active_.end() ? nullptr : found->second;
}

void ScreenModesImpl::activate(ScreenModeImpl& mode) {
  const std::string area = mode.area();
  // The previous mode can be the one being activated again. Its indications are then reset and set
  // once more, so a counter at 3 goes to 2 and back to 3.
  if (const auto found = active_.find(area); found != active_.end()) {
    ScreenModeImpl* previous = found->second;
    IndicationsImpl& indications = previous->indications();
    for (std::size_t i = 0; i < indications.getCount(); ++i)
      static_cast<IndicationImpl&>(indications.getAt(i)).reset();
    // Dropping the entry keeps the next activation from resetting the same indications again,
    // which would lower their counters twice.
    active_.erase(area);
  }
  // Read once, so that the mode, the controls and the indications get the same strip in one
  // activation.
  const std::string stripText = bay_.stripText();
  mode.setStripText(stripText);

  graphicalui::Bay& gui = bay_.gui();
  zelk::StringArray shown;
  ScreensImpl& screens = mode.screens();
  for (std::size_t i = 0; i < screens.getCount(); ++i) {
    const std::string& name = screens.getAt(i).getName();
    graphicalui::Screen* screen = gui.screens().lookup(name);
    if (screen == nullptr) {
      bay_.context().traceMissingOnce("screen", name, gui.getName());
      // By now the previous mode is reset and out of the table, and screens earlier in the list
      // have their strips. "Visible Screens" keeps its old value, and activeMode gives null for
      // the area until an activation completes.
      return;
    }
    updateStrips(*screen, stripText);
    shown.push_back(wide(name));
  }
  graphicalui::Area* target = gui.areas().lookup(area);
  zelk::Attribute* visible = target != nullptr ? target->getAttributes().lookup(kVisibleScreens) : nullptr;
  if (visible == nullptr) {
    bay_.context().traceMissingOnce("area", area, gui.getName());
    return;
  }
  // Without the flag the list is written even when it equals the current one. The flag skips only
  // this write; strips and indications are updated either way.
  if (!(mode.dontUpdateScreensIfEqual() && visible->getValueAsStringArray() == shown)) visible->setValue(shown);
  // Entered before the indications are set, so code that runs while they are being set already
  // finds this mode as the area's active one.
  active_[area] = &mode;
  IndicationsImpl& indications = mode.indications();
  for (std::size_t i = 0; i < indications.getCount(); ++i)
    static_cast<IndicationImpl&>(indications.getAt(i)).set(bay_.context(), stripText);
}

// --- Bays ----------------------------------------------------------------------------------------------------------

BayImpl::BayImpl(graphicalui::Bay& gui, std::int32_t number, ScreenLogicContext& context)
    : GenericItemImpl(gui.getName()), gui_(gui), number_(number), context_(context), modes_(*this) {}

// Looked up on each call rather than stored, so a changed reference counts from the next
// activation on.
zelk::GenericItem* BayImpl::physicalBay() const { return referencedItem(gui_, "physicaldesk::Bay"); }

std::string BayImpl::bayType() const {
  const zelk::GenericItem* bay = physicalBay();
  const zelk::Attribute* type = bay != nullptr ? bay->getAttributes().lookup("Bay Type") : nullptr;
  return type != nullptr && type->getType() == zelk::kTypeString ? narrow(type->getValueAsString()) : std::string();
}

std::string BayImpl::physicalBayName() const {
  const zelk::GenericItem* bay = physicalBay();
  return bay != nullptr ? bay->getName() : std::string();
}

zelk::GenericItem* BayImpl::assignedVirtualBay() const {
  const zelk::GenericItem* bay = physicalBay();
  return bay != nullptr ? referencedItem(*bay, "AssignedVirtualBay") : nullptr;
}

std::string BayImpl::stripText() const {
  const zelk::GenericItem* virtualBay = assignedVirtualBay();
  if (virtualBay == nullptr) return {};
  const zelk::Attribute* index = virtualBay->getAttributes().lookup("SelectedStripIndex");
  // The attribute counts from 0 and the text from 1: index 0 gives "1" and index 4 gives "5". The
  // value -1 means no selected strip and gives an empty text.
  if (index == nullptr || index->getType() != zelk::kTypeLong || index->getValueAsLong() == -1) return {};
  return std::to_string(index->getValueAsLong() + 1);
}

// --- Reading -------------------------------------------------------------------------------------------------------

namespace {

// The placeholder values of one bay at reading.
struct BayValues {
  std::string number;
  std::string name;
  std::string selectedItem;
  std::string effect;
};

// A snapshot: the condition paths are resolved with the item and effect selected at reading, and
// the conditions keep watching those attributes when the selection changes later.
BayValues valuesOf(const BayImpl& bay) {
  BayValues values{std::to_string(bay.number()), bay.physicalBayName(), {}, {}};
  if (const zelk::GenericItem* virtualBay = bay.assignedVirtualBay()) {
    const zelk::Attribute* item = virtualBay->getAttributes().lookup("SelectedItem");
    if (item != nullptr && item->getType() == zelk::kTypeString) values.selectedItem = narrow(item->getValueAsString());
    if (const zelk::GenericItem* effect = referencedItem(*virtualBay, "SelectedVirtualEffect"))
      values.effect = effect->getName();
  }
  return values;
}

std::string withBay(std::string path, const BayValues& values) {
  zelk::replacePlaceholder(path, values.number, zelk::kPlaceholderBay);
  zelk::replacePlaceholder(path, values.name, zelk::kPlaceholderBayName);
  return path;
}

// The expected value of a condition on that attribute; null when the text is
// no value of its type.
std::unique_ptr<util::AttributeValue> expectedValue(const zelk::Attribute& attribute, const std::string& text) {
  // Only a string attribute gives "*" this special value; for other types the text goes through
  // the ordinary conversion.
  if (attribute.getType() == zelk::kTypeString && text == "*") return std::make_unique<util::NonEmptyStringValue>();
  return util::createAttributeValue(attribute.getType(), wide(text));
}

// One mode for one bay; null when a condition path does not resolve.
std::unique_ptr<ScreenModeImpl> readMode(const xml::Node& node, BayImpl& bay, ScreenLogicContext& context) {
  const BayValues values = valuesOf(bay);
  auto mode = std::make_unique<ScreenModeImpl>(childText(node, "Name"), bay.screenModes());
  if (node.hasNode(std::string("Conditions"))) {
    const std::unique_ptr<xml::Nodes> conditions =
        node.findNode(std::string("Conditions"))->findNodes(std::string("Condition"));
    for (std::int32_t i = 0; i < conditions->getCount(); ++i) {
      const std::unique_ptr<xml::Node> condition = conditions->getAt(i);
      std::string path = withBay(childText(*condition, "Attribute"), values);
      zelk::replacePlaceholder(path, values.selectedItem, zelk::kPlaceholderSelectedItem);
      zelk::replacePlaceholder(path, values.effect, zelk::kPlaceholderEffect);
      const std::string text = childText(*condition, "Value");
      zelk::Attribute* watched = context.host.getAttribute(path);
      // Leaves the mode out for this bay only; other bays read it with their own values. The
      // conditions built so far go with the mode, and their destructors take them off their
      // attributes.
      if (watched == nullptr) return nullptr;
      std::unique_ptr<util::AttributeValue> expected = expectedValue(*watched, text);
      if (expected == nullptr) return nullptr;
      mode->conditions().add(
          std::make_unique<ConditionImpl>(std::to_string(i + 1), *watched, std::move(expected), mode->conditions()));
    }
  }
  if (node.hasNode(std::string("Indications"))) {
    const std::unique_ptr<xml::Nodes> indications =
        node.findNode(std::string("Indications"))->findNodes(std::string("Indication"));
    for (std::int32_t i = 0; i < indications->getCount(); ++i) {
      const std::unique_ptr<xml::Node> source = indications->getAt(i);
      IndicationImpl& indication = mode->indications().add(std::to_string(i + 1));
      // Only the bay placeholders are filled in here. The path is not resolved yet, as the strip
      // is known only at activation, so a wrong path does not drop the mode.
      indication.getAttributes().add("Attribute", wide(withBay(childText(*source, "Attribute"), values)));
      if (source->hasNode(std::string("SetValue"))) {
        indication.getAttributes().add("SetValue", wide(childText(*source, "SetValue")));
        indication.getAttributes().add("ResetValue", wide(childText(*source, "ResetValue")));
      }
    }
  }
  // Unlike "Conditions" and "Indications", this element is not tested for first: a mode must have
  // it.
  const std::unique_ptr<xml::Nodes> screens = node.findNode(std::string("Screens"))->findNodes(std::string("Screen"));
  for (std::int32_t i = 0; i < screens->getCount(); ++i)
    mode->screens().add(screens->getAt(i)->getValueAsStringNarrow());
  mode->setArea(childText(node, "Area"));
  // The presence of the element sets the flag; its text is not read.
  mode->setDontUpdateScreensIfEqual(node.hasNode(std::string("DontUpdateScreensIfEqual")));
  return mode;
}

void readFile(const std::wstring& path, BaysImpl& bays, ScreenLogicContext& context,
              std::map<std::string, std::set<std::string>>& areas) {
  std::unique_ptr<xml::Document> document = xml::findXml(context.host)->createDocument();
  document->load(path);
  // An XML file without this root is passed over without an error.
  if (!document->hasNode(L"ScreenModes")) return;
  const std::unique_ptr<xml::Nodes> modes = document->findNode(L"ScreenModes")->findNodes(std::string("ScreenMode"));
  for (std::int32_t m = 0; m < modes->getCount(); ++m) {
    const std::unique_ptr<xml::Node> node = modes->getAt(m);
    const std::vector<std::string> types = bayTypesOf(childText(*node, "BayType"));
    for (std::size_t b = 0; b < bays.getCount(); ++b) {
      BayImpl& bay = static_cast<BayImpl&>(bays.getAt(b));
      const std::string type = bay.bayType();
      if (type.empty() || std::find(types.begin(), types.end(), type) == types.end()) continue;
      // Read anew for each matching bay, because the paths depend on the bay's number, names and
      // selection.
      std::unique_ptr<ScreenModeImpl> mode = readMode(*node, bay, context);
      if (mode == nullptr) continue;
      // Recorded only for modes that were read, and before the move below empties the pointer.
      areas[type].insert(mode->area());
      bay.screenModes().add(std::move(mode));
    }
  }
}

}  // namespace

void buildScreenLogic(ScreenLogicImpl& root, ScreenLogicContext& context, graphicalui::GraphicalUI& gui,
                      const std::wstring& folder) {
  BaysImpl& bays = root.bays();
  for (std::size_t i = 0; i < gui.bays().getCount(); ++i)
    bays.add(std::make_unique<BayImpl>(gui.bays().getAt(i), static_cast<std::int32_t>(i + 1), context));

  std::map<std::string, std::set<std::string>> areas;
  if (const auto listing = plat::fs::listDirectory(folder, L"*.xml")) {
    std::vector<std::wstring> names;
    for (const auto& entry : *listing)
      names.push_back(entry.name);
    // File order decides the order of the modes, and with it which one wins at start. The
    // comparison is by character, so "10.xml" comes before "2.xml".
    std::sort(names.begin(), names.end());
    for (const std::wstring& name : names) {
      const std::wstring path = folder + L"\\" + name;
      try {
        readFile(path, bays, context, areas);
      } catch (const xml::OpenFailedException&) {
        throw;  // it names the file, the line and the position
      } catch (...) {
        throw ExceptionImpl<zelk::Exception>(path + L": " + zelk::currentExceptionText());
      }
    }
  }

  // Areas are collected per bay type, so a bay also gets the areas of modes that were left out for
  // it but read for another bay of its type.
  for (std::size_t b = 0; b < bays.getCount(); ++b) {
    BayImpl& bay = static_cast<BayImpl&>(bays.getAt(b));
    const auto found = areas.find(bay.bayType());
    if (found == areas.end()) continue;
    for (const std::string& area : found->second)
      bay.gui().areas().create(area).getAttributes().add(kVisibleScreens, zelk::StringArray{});
  }

  // Runs last, when all areas exist. Fulfilled modes are activated in reading order, so of two for
  // the same area the later one stays, and the indications of the earlier one are set and then
  // reset.
  for (std::size_t b = 0; b < bays.getCount(); ++b) {
    ScreenModesImpl& modes = static_cast<BayImpl&>(bays.getAt(b)).screenModes();
    for (std::size_t m = 0; m < modes.getCount(); ++m) {
      ScreenModeImpl& mode = static_cast<ScreenModeImpl&>(modes.getAt(m));
      if (mode.isFulfilled()) modes.activate(mode);
    }
  }
}

}  // namespace screenlogic
