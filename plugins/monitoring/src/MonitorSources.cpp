/*
 * Feeds studio targets from the pool of monitor sources and keeps the labels that describe those
 * sources current. build() collects the pool entries that have a "Config" attribute and registers
 * sinks on the bay mode, the bus mode and the labels; every change then arrives in changed(),
 * which picks the handler by the attribute's address. Which source connections are watched depends
 * on the bus mode: both user sources in the expanded mode, only the entry selected on the patch
 * page otherwise. A changed connection makes the studios apply their selection again through the
 * mediator and renews the connected labels. The sets and maps of watched attributes also record
 * which sinks the destructor has to remove.
 */
#include "MonitorSources.h"

#include <memory>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"
#include "zelk/ItemReference.h"

namespace monitoring {

namespace {

constexpr char kPool[] = "Monitor Sources";
// Six characters with the trailing space, the length modeChanged() cuts off to get the name.
constexpr wchar_t kPatchMode[] = L"PATCH ";
// The row length of 7 is six characters and the terminating zero; a longer name needs a larger
// bound.
constexpr char kUserSources[][7] = {"USER A", "USER B"};

// Collects the points in the iterator's order, which select() relies on for left and right. The
// iterator is owned and freed here; the points are borrowed from the entry.
std::vector<patch::PatchPoint*> subPoints(patch::PatchPoolEntry& entry) {
  std::vector<patch::PatchPoint*> points;
  std::unique_ptr<zelk::DynamicCollectionIterator<patch::PatchPoint>> walk(entry.patchPoints().iterator());
  for (; !walk->atEnd(); walk->next())
    points.push_back(walk->current());
  return points;
}

zelk::ItemReference referenceOf(const zelk::GenericItem& item) { return item.getReference(); }

// Gives null for a type the patch lacks, so that an optional output does not end the building with
// an exception.
patch::PatchPointType* typeNamed(patch::Patch& patch, const char* name) {
  patch::PatchPointTypes& types = patch.patchPointTypes();
  return types.contains(name) ? &types.get(name) : nullptr;
}

}  // namespace

// The constructor completes even when an item is missing, so the pointers not yet found stay null
// and the destructor and other methods must cope with that.
MonitorSources::MonitorSources(zelk::Plugins& host, virtualdesk::Bay& bay, graphicalui::Bay& screens) {
  try {
    build(host, bay, screens);
  } catch (const zelk::NotFoundException& missing) {
    plat::debugOutput(L"Monitoring: the monitor sources stop building at a missing item: " + missing.getMessage() +
                      L"\n");
  }
}

void MonitorSources::build(zelk::Plugins& host, virtualdesk::Bay& bay, graphicalui::Bay& screens) {
  patch::Patch* patch = patch::findPatch(host);
  mixer::Mixer* mixer = mixer::findMixer(host);
  status::Status* status = status::findStatus(host);
  // Returns before any sink is registered; screen_ and pool_ stay null, which addStudio() and
  // applySource() test for.
  if (patch == nullptr || patch->patchPools() == nullptr || mixer == nullptr || status == nullptr) return;
  pool_ = &patch->patchPools()->find(kPool).entries();
  // Monitor B's outputs are patched only where the patch has their type.
  monitorAOutputs_ = typeNamed(*patch, "MonitorA Output");
  monitorBOutputs_ = typeNamed(*patch, "MonitorB Output");
  channels_ = &mixer->channels();
  expanded_ = &status->categories()
                   .find("System Information")
                   .parameters()
                   .find("Core")
                   .getAttributes()
                   .find("Expanded Stereo Busses Mode");
  screen_ = &screens.screens().find("Monitoring").getAttributes();
  zelk::Attributes& attributes = bay.getAttributes();
  mode_ = &attributes.find("SelectedMonitorMode");
  pointLeft_ = &attributes.find("SelectedPatchPoint L");
  pointRight_ = &attributes.find("SelectedPatchPoint R");
  // Registered only after both point attributes are found, because modeChanged() leads to writes
  // through them without a null test.
  mode_->addEventSink(this);
  for (std::size_t i = 0; i < pool_->getCount(); ++i) {
    patch::PatchPoolEntry& entry = pool_->getAt(i);
    // The map is keyed by entry name, the same text that follows "PATCH " in the bay mode.
    if (entry.getAttributes().contains("Config")) configEntries_[entry.getName()] = &entry;
  }
  if (expanded()) {
    watchAllUserSources();
  } else {
    expanded_->addEventSink(this);
    // Remembers that the sink was added: expanded_ can be set without one, so the pointer alone
    // does not tell the destructor what to remove.
    listensToExpanded_ = true;
  }
  if (patch::PatchPointType* outputs = typeNamed(*patch, "Bus Out")) {
    std::unique_ptr<zelk::DynamicCollectionIterator<patch::PatchPoint>> walk(outputs->patchPoints().iterator());
    for (; !walk->atEnd(); walk->next()) {
      patch::PatchPoint& output = *walk->current();
      // Points of this type whose name lacks " Bus" are not watched.
      if (output.getName().find(" Bus") == std::string::npos) continue;
      zelk::Attribute& label = output.getAttributes().find("Label");
      busLabels_[&label] = output.getName();
      label.addEventSink(this);
    }
  }
}

// Takes this object off every attribute recorded as watched, since those attributes belong to
// other trees and could otherwise still call it. It also works after an unfinished build, when
// some of the containers are empty.
MonitorSources::~MonitorSources() {
  stopWatchingSelected(true);
  for (const auto& [label, list] : labelLists_)
    label->removeEventSink(this);
  if (mode_ != nullptr) mode_->removeEventSink(this);
  if (listensToExpanded_) expanded_->removeEventSink(this);
  stopWatchingAllUserSources();
  for (const auto& [label, name] : busLabels_)
    label->removeEventSink(this);
}

// Links the label of each configurable entry to its place in the studio's list of source names on
// the screen, so that changed() can rewrite that element later. Nothing is relabelled here.
void MonitorSources::addStudio(const std::string& studio) {
  if (screen_ == nullptr) return;
  zelk::Attribute* names = screen_->lookup(studio + "SourceNames");
  for (const auto& [name, entry] : configEntries_) {
    zelk::Attribute* label = entry->getAttributes().lookup("Label");
    if (label == nullptr) continue;
    if (names == nullptr || names->getType() != zelk::kTypeStringArray) {
      plat::debugOutput(L"Monitoring: the screen 'Monitoring' has no source names of the studio '" +
                        plat::fromUtf8(studio) + L"'\n");
      return;
    }
    const zelk::StringArray& shown = names->getValueAsStringArray();
    // The place is found by entry name now and stored, because a later relabelling overwrites that
    // name in the list. In the list "LCR", "USER A" the entry "USER A" gets position 1.
    std::size_t position = 0;
    while (position < shown.size() && shown[position] != plat::fromUtf8(name))
      ++position;
    // A user source the list does not name has no element to relabel.
    if (position == shown.size()) continue;
    auto& list = labelLists_[label];
    // Several studios may show the same label; the sink is added with the first of them, matching
    // the single removal in the destructor.
    if (list.empty()) label->addEventSink(this);
    list.emplace_back(position, names);
  }
}

void MonitorSources::applySource(const std::string& source, const TargetMap& targets) {
  // Emptied before the lookup, so neither an unknown name nor an entry with fewer points leaves a
  // target on its old source.
  for (const auto& [name, target] : targets)
    target->setValue(zelk::ItemReference());
  patch::PatchPoolEntry* entry = pool_ != nullptr ? pool_->lookup(source) : nullptr;
  if (entry == nullptr) {
    plat::debugOutput(L"Monitoring: the pool 'Monitor Sources' has no entry '" + plat::fromUtf8(source) +
                      L"'; the studio's targets stay empty\n");
    return;
  }
  // Points and targets are matched by name, not by order: a point "L" feeds the target "L", and a
  // point without a target of that name is passed over.
  for (patch::PatchPoint* point : subPoints(*entry)) {
    const auto target = targets.find(point->getName());
    zelk::Attribute* source = point->getAttributes().lookup("PatchPoint");
    if (target != targets.end() && source != nullptr) target->second->setValue(source->getValueAsItemReference());
  }
}

void MonitorSources::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Monitoring", L"a monitor source change was not followed", [&] { changed(attribute); });
}

void MonitorSources::changed(zelk::Attribute& attribute) {
  // A changed bus label reapplies the studios first and then renews the labels of both user
  // sources.
  if (busLabels_.count(&attribute) != 0) {
    reapplyAll();
    refreshConnectedLabels();
  } else if (&attribute == mode_) {
    modeChanged(attribute.getValueAsString());
  } else if (&attribute == expanded_) {
    // Switching the bus mode changes only which connections are watched; studios and labels are
    // left as they are until a watched attribute changes.
    if (expanded())
      watchAllUserSources();
    else
      stopWatchingAllUserSources();
  } else if (auto list = labelLists_.find(&attribute); list != labelLists_.end()) {
    // The list may have become shorter since the position was stored, hence the test before
    // writing.
    for (const auto& [position, names] : list->second)
      if (position < names->getValueAsStringArray().size()) names->setValueAt(position, attribute.getValueAsString());
  } else if (expanded() && watchedAll_.count(&attribute) != 0) {
    reapplyAll();
    refreshConnectedLabels();
  } else if (!expanded() && watchedSelected_.count(&attribute) != 0) {
    reapplyAll();
    // In the plain mode only the selected entry is watched, so only its label is computed again.
    if (selected_ != nullptr) computeConnectedLabel(*selected_);
  }
}

// Follows the patch page: the rest of the mode text names either a configurable entry, which is
// selected, or a monitor output, whose points are offered. Other names change nothing.
void MonitorSources::modeChanged(const std::wstring& mode) {
  if (mode.find(kPatchMode) == std::wstring::npos) {
    stopWatchingSelected(false);
    return;
  }
  // "PATCH USER A" gives "USER A". The cut assumes the prefix stands at the start, although the
  // test above accepts it anywhere in the text.
  const std::string name = plat::toUtf8(mode.size() > 6 ? mode.substr(6) : std::wstring());
  if (auto entry = configEntries_.find(name); entry != configEntries_.end()) select(*entry->second);
  if (name == "Monitor A Out L/R")
    pointAt(monitorAOutputs_, "Out L", "Out R");
  else if (name == "Monitor A Out C")
    pointAt(monitorAOutputs_, "Out C", nullptr);
  else if (name == "Monitor B Out L/R")
    pointAt(monitorBOutputs_, "Out L", "Out R");
}

// Points L and R at the named outputs of the type; a missing type or point
// sets nothing of that side, a null name the empty reference.
void MonitorSources::pointAt(patch::PatchPointType* type, const char* left, const char* right) {
  if (type == nullptr) {
    plat::debugOutput(L"Monitoring: the patch has no point type of that monitor output\n");
    return;
  }
  patch::PatchPoints& points = type->patchPoints();
  if (points.contains(left)) pointLeft_->setValue(referenceOf(points.get(left)));
  // A single output such as "Out C" has no right side; clearing it keeps the point of the previous
  // selection from staying there.
  if (right == nullptr)
    pointRight_->setValue(zelk::ItemReference());
  else if (points.contains(right))
    pointRight_->setValue(referenceOf(points.get(right)));
}

void MonitorSources::select(patch::PatchPoolEntry& entry) {
  // Ends the watch on the previous entry in either bus mode, so that its connections do not count
  // as those of the new one.
  stopWatchingSelected(true);
  selected_ = &entry;
  // Only two bay attributes take points: a third point of an entry is not
  // offered to the patch page.
  const std::vector<patch::PatchPoint*> points = subPoints(entry);
  zelk::Attribute* sides[] = {pointLeft_, pointRight_};
  // The first point goes to the left and the second to the right. With a single point, the right
  // attribute keeps its earlier value.
  for (std::size_t i = 0; i < points.size() && i < 2; ++i) {
    sides[i]->setValue(referenceOf(*points[i]));
    // The points are still offered in the expanded mode, but not watched here:
    // watchAllUserSources() covers the user sources there.
    if (expanded()) continue;
    // What is watched is the point's connection, not the point itself; the set's insert result
    // keeps the sink from being added twice.
    if (zelk::Attribute* source = points[i]->getAttributes().lookup("PatchPoint"))
      if (watchedSelected_.insert(source).second) source->addEventSink(this);
  }
}

// The selected entry's watch ends on a reselection and on destruction in
// every bus mode; a mode without "PATCH " ends it only in the plain mode.
void MonitorSources::stopWatchingSelected(bool always) {
  if (!always && expanded()) return;
  for (zelk::Attribute* source : watchedSelected_)
    source->removeEventSink(this);
  watchedSelected_.clear();
  // Cleared together with the set, so selected_ does not name an entry whose connections are no
  // longer watched.
  selected_ = nullptr;
}

// Can be called again without doubling sinks, as only attributes new to the set get one. A user
// source missing from the pool is skipped.
void MonitorSources::watchAllUserSources() {
  for (const char* name : kUserSources) {
    const auto entry = configEntries_.find(name);
    if (entry == configEntries_.end()) continue;
    for (patch::PatchPoint* point : subPoints(*entry->second))
      if (zelk::Attribute* source = point->getAttributes().lookup("PatchPoint"))
        if (watchedAll_.insert(source).second) source->addEventSink(this);
  }
}

void MonitorSources::stopWatchingAllUserSources() {
  for (zelk::Attribute* source : watchedAll_)
    source->removeEventSink(this);
  watchedAll_.clear();
}

// False until the status value has been found, and for every value other than 1.
bool MonitorSources::expanded() const { return expanded_ != nullptr && expanded_->getValueAsLong() == 1; }

// Takes the label of the first point that has a connected source and stores it as the entry's
// "Connected Label". Without any connection the stored text becomes empty; if an attribute is
// missing on the way, the exception ends the work and the old label stays.
void MonitorSources::computeConnectedLabel(patch::PatchPoolEntry& entry) {
  try {
    std::wstring text;
    for (patch::PatchPoint* point : subPoints(entry)) {
      // An empty reference or an item of another kind gives null, and the next point is tried.
      auto* source = dynamic_cast<patch::PatchPoint*>(
          point->getAttributes().find("PatchPoint").getValueAsItemReference().getItem());
      if (source == nullptr) continue;
      text = source->getAttributes().find("Label").getValueAsString();
      if (expanded() && source->typeName() == "Bus Out") {
        // Both points of a pair take the label of the pair's first point, so the side has to be
        // added below to tell them apart.
        if (source->isPaired() && source->pairFirst() != nullptr)
          text = source->pairFirst()->getAttributes().find("Label").getValueAsString();
        // The mixer channel is looked up by the source's own name, not by that of the pair's first
        // point, since the side depends on this channel.
        mixer::Channel* channel = channels_ != nullptr ? channels_->lookup(source->getName()) : nullptr;
        if (channel != nullptr && channel->getAttributes().find("Type").getValueAsString() == L"Bus") {
          zelk::Attributes& attributes = channel->getAttributes();
          const std::int32_t width = attributes.find("Width").getValueAsLong();
          // A paired bus whose first point is labelled "Mix" becomes "Mix(R)" with width 0 and a
          // last attached channel, or "Mix(L)" with width 2 and a next attached channel. Other
          // combinations get no suffix.
          if (width == 0 && !attributes.find("Last Attached Channel").getValueAsItemReference().isNull())
            text += L"(R)";
          else if (width == 2 && !attributes.find("Next Attached Channel").getValueAsItemReference().isNull())
            text += L"(L)";
        }
      }
      // The first connected point decides the label; later points are not read.
      break;
    }
    // Only a label that begins with the input-port mark loses it.
    if (text.rfind(L"IP:", 0) == 0) text.erase(0, 3);
    entry.getAttributes().find("Connected Label").setValue(text);
  } catch (const zelk::NotFoundException&) {
  }
}

// Covers both user sources whether or not they are selected; one that is not among the
// configurable entries is skipped.
void MonitorSources::refreshConnectedLabels() {
  for (const char* name : kUserSources)
    if (auto entry = configEntries_.find(name); entry != configEntries_.end()) computeConnectedLabel(*entry->second);
}

void MonitorSources::reapplyAll() {
  // Without a mediator a source change still updates the labels, but no studio applies its
  // selection again.
  if (mediator_ != nullptr) mediator_->reapplyAll();
}

}  // namespace monitoring
