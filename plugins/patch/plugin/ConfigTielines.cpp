/*
 * Connects the tie-line page of the control bay with the pool "Tielines". Construction resolves
 * the screen and bay attributes, fills the three lists and registers this object as event sink on
 * each entry's label and side references. From then on attributeChanged leads a changed reference
 * to followChange, which brackets the edit of a pair with releaseOutput and takeOutput, while
 * patchPointChanged hears from the watched targets themselves. The entry's position in the pool is
 * the shared key of the lists and of the maps for pairs, pool points and names.
 */
#include "ConfigTielines.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "PageLabel.h"
#include "PatchPoolsImpl.h"
#include "PatchTrace.h"
#include "graphicalui/GraphicalUI.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace patch {

namespace tielines {

// Button ids form adjoining blocks: pages 1-16, labels 17-24, inputs 25-32, outputs 33-40, isolate
// 41. buttonPressed ends each block at the start of the next, so the constants must stay ascending
// and without overlap.
constexpr std::int32_t kFirstPage = 1;
constexpr std::int32_t kFirstLabel = 17;
constexpr std::int32_t kFirstInput = 25;
constexpr std::int32_t kFirstOutput = 33;
constexpr std::int32_t kIsolateAll = 41;
// The step between pages and also the number of buttons per row block; a larger value would make
// the label ids run into the input ids.
constexpr std::size_t kPageSize = 8;

// Null when the reference holds no item or an item that is not a PatchPoint; callers take null as
// an unset side.
PatchPoint* referencedPoint(const zelk::Attribute& reference) {
  return dynamic_cast<PatchPoint*>(reference.getValueAsItemReference().getItem());
}

zelk::Attribute& connectOf(PatchPoint& target) { return target.getAttributes().find("Connect"); }

PatchPoint* sourceOf(PatchPoint& target) { return referencedPoint(connectOf(target)); }

zelk::ItemReference referenceOf(const PatchPoint& point) {
  return static_cast<const zelk::GenericItem&>(point).getReference();
}

}  // namespace tielines

std::optional<std::size_t> ConfigTielines::controlBay(virtualdesk::VirtualDesk& desk) {
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < desk.bays().getCount(); ++i) {
    const zelk::Attribute* type = desk.bays().getAt(i).getAttributes().lookup("Bay Type");
    // The loop goes on after a match, so matches at bays 0 and 3 give 3. A bay without the
    // attribute is passed over.
    if (type != nullptr && type->getValueAsString().find(L"Rovudivado") != std::wstring::npos) found = i;
  }
  return found;
}

ConfigTielines::ConfigTielines(PatchPoolsImpl& pools, virtualdesk::VirtualDesk& desk, graphicalui::GraphicalUI& screens)
    : pools_(pools) {
  const std::optional<std::size_t> index = controlBay(desk);
  if (!index) zelk::detail::throwNotFound("Rovudivado");
  virtualdesk::Bay& bay = desk.bays().getAt(*index);
  init(bay, false);
  zelk::Attributes& bayAttributes = bay.getAttributes();
  selectedLeft_ = &bayAttributes.find("SelectedPatchPoint L");
  selectedRight_ = &bayAttributes.find("SelectedPatchPoint R");
  longLabel_ = &bayAttributes.find("KeyboardInputLongLabel");
  shortLabel_ = &bayAttributes.find("KeyboardInputShortLabel");
  // The desk's index is used for the screens too, so it is checked against their count before
  // getAt.
  if (*index >= screens.bays().getCount()) zelk::detail::throwNotFound("Tielines");
  zelk::Attributes& screen = screens.bays().getAt(*index).screens().find("Tielines").getAttributes();
  startIndex_ = &screen.find("Start Index");
  labels_ = &screen.find("Labels");
  inputs_ = &screen.find("Inputs");
  outputs_ = &screen.find("Outputs");
  isolateAll_ = &screen.find("IsolateAll Active");
  // Comes last because it writes through the attribute pointers set above.
  fillTielines(pools);
}

// The maps hold raw pointers, so the pool's attributes, the watched points and the screen must
// still exist here. Connections and AutoMode of the targets are left as they stand.
ConfigTielines::~ConfigTielines() {
  removeButtons();
  for (auto* map : {&labelMap_, &inputMap_, &outputMap_}) {
    for (const auto& [attribute, index] : *map)
      attribute->removeEventSink(this);
    map->clear();
  }
  for (const auto& [point, index] : watchedOutputs_)
    point->removeEventSink(this);
  watchedOutputs_.clear();
  // An exception leaving a destructor would end the program, so a failed write is only traced.
  try {
    for (zelk::Attribute* list : {labels_, inputs_, outputs_})
      list->setValue(zelk::StringArray{});
  } catch (...) {
    tracePatch(L"the tie-line screen was not emptied: " + currentFailureText());
  }
}

void ConfigTielines::fillTielines(PatchPoolsImpl& pools) {
  for (std::int32_t page = 0; page < 16; ++page) {
    // Page 0 gives "Tielines Page 1-8" with id 1, page 15 gives "Tielines Page 121-128" with id
    // 16.
    const std::size_t first = page * tielines::kPageSize + 1;
    addButton("Tielines Page " + std::to_string(first) + "-" + std::to_string(first + tielines::kPageSize - 1),
              tielines::kFirstPage + page);
  }
  for (const auto& [prefix, firstId] : {std::pair{"Tieline Label ", tielines::kFirstLabel},
                                        {"Tieline Edit Input ", tielines::kFirstInput},
                                        {"Tieline Edit Output ", tielines::kFirstOutput}}) {
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(tielines::kPageSize); ++k)
      addButton(prefix + std::to_string(k + 1), firstId + k);
  }
  addButton("Tielines IsolateAll button", tielines::kIsolateAll);
  isolateAll_->setValue(std::int32_t{0});
  startIndex_->setValue(std::int32_t{0});

  PatchPoolImpl* pool = pools.pool("Tielines");
  if (pool == nullptr) zelk::detail::throwNotFound("Tielines");
  const std::size_t count = pool->entries().getCount();
  zelk::StringArray labels(count);
  // Both lists get their full length before the loop, since addSide writes single elements by
  // index. The labels are collected locally and written once at the end.
  inputs_->setValue(zelk::StringArray(count));
  outputs_->setValue(zelk::StringArray(count));
  for (std::size_t i = 0; i < count; ++i) {
    PatchPoolEntry& entry = pool->entries().getAt(i);
    entryNames_[i] = entry.getName();
    zelk::Attribute& label = entry.getAttributes().find("Label");
    labels[i] = label.getValueAsString();
    labelMap_.emplace(&label, i);
    label.addEventSink(this);
    // Position 0 is the output side, 1 the input side; a missing side keeps
    // its empty text so the later tie lines stay at their own indexes.
    std::unique_ptr<zelk::DynamicCollectionIterator<PatchPoint>> walk(entry.patchPoints().iterator());
    // Pool points after the second are ignored, and one of another type reaches addSide as null.
    for (std::size_t position = 0; !walk->atEnd() && position < 2; walk->next(), ++position)
      addSide(i, dynamic_cast<PatchPoolPatchPointImpl*>(walk->current()), position == 0);
    // Every entry gets a pair, even without sides, because buttonPressed takes the size of this
    // map as the number of tie lines. Pairs start empty and are filled by followChange.
    pairs_[i] = Pair{};
  }
  labels_->setValue(labels);
}

void ConfigTielines::addSide(std::size_t index, PatchPoolPatchPointImpl* poolPoint, bool output) {
  if (poolPoint == nullptr) return;
  zelk::Attribute& reference = poolPoint->getAttributes().find("PatchPoint");
  (output ? outputMap_ : inputMap_).emplace(&reference, index);
  (output ? outputPoolPoints_ : inputPoolPoints_)[index] = poolPoint;
  reference.addEventSink(this);
  (output ? outputs_ : inputs_)->setValueAt(index, referencedPageLabel(reference));
}

void ConfigTielines::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  // Nothing thrown while following a change reaches the sender of the event; it ends in the trace.
  try {
    if (labelMap_.contains(&attribute) || inputMap_.contains(&attribute) || outputMap_.contains(&attribute)) {
      followChange(attribute);
    } else {
      util::TouchScreen<0>::attributeChanged(attribute, context);
    }
  } catch (...) {
    tracePatch(L"the tie-line page did not follow '" + wideText(attribute.getName()) + L"': " + currentFailureText());
  }
}

void ConfigTielines::followChange(zelk::Attribute& attribute) {
  if (const auto label = labelMap_.find(&attribute); label != labelMap_.end()) {
    labels_->setValueAt(label->second, attribute.getValueAsString());
    return;
  }
  if (const auto input = inputMap_.find(&attribute); input != inputMap_.end()) {
    const std::size_t k = input->second;
    PatchPoint* source = tielines::referencedPoint(attribute);
    inputs_->setValueAt(k, referencedPageLabel(attribute));
    // The old pair must be released before the new input is stored, because releaseOutput compares
    // the target's source with the old input. Going from A to B, it finds A, clears "Connect", and
    // takeOutput then connects B.
    releaseOutput(k);
    pairs_[k].input = source;
    takeOutput(k);
    return;
  }
  const std::size_t k = outputMap_.at(&attribute);
  PatchPoint* target = tielines::referencedPoint(attribute);
  outputs_->setValueAt(k, referencedPageLabel(attribute));
  // Must precede takeOutput: watchedOutputs_ is keyed by target, so a later release by the other
  // tie line would drop this one's watch and AutoMode.
  releaseOtherTieline(target, k);
  releaseOutput(k);
  pairs_[k].output = target;
  // The output pools keep the tie line's output for the root.
  if (PatchPoolImpl* outputs = pools_.pool("TielinesOutput"); outputs != nullptr && k < outputs->entries().getCount()) {
    // The entry at the same index is used; a shorter pool or an entry without "Output" is passed
    // over.
    PatchPoints& points = outputs->entries().getAt(k).patchPoints();
    if (points.contains("Output")) {
      points.get("Output").getAttributes().find("PatchPoint").setValue(attribute.getValueAsItemReference());
    }
  }
  takeOutput(k);
}

void ConfigTielines::takeOutput(std::size_t index) {
  // Works on a copy, so a callback that changes pairs_ during the calls below does not change the
  // pair in use.
  const Pair pair = pairs_[index];
  if (pair.output == nullptr) return;
  zelk::Attribute& connect = tielines::connectOf(*pair.output);
  pair.output->setAutoMode(true);
  // The sink is added only when the point is new in the map, which keeps one registration per
  // target.
  if (watchedOutputs_.emplace(pair.output, index).second) pair.output->addEventSink(this);
  // Without an input the target is watched with AutoMode on, but its connection stays untouched.
  if (pair.input != nullptr) connect.setValue(tielines::referenceOf(*pair.input));
}

void ConfigTielines::releaseOutput(std::size_t index) {
  const Pair pair = pairs_[index];
  if (pair.output == nullptr) return;
  zelk::Attribute& connect = tielines::connectOf(*pair.output);
  pair.output->setAutoMode(false);
  // The watch ends before "Connect" is cleared, so patchPointChanged cannot take the clearing for
  // a patch made by hand.
  if (watchedOutputs_.erase(pair.output) != 0) pair.output->removeEventSink(this);
  // Only a connection to this pair's own input is cleared; one made to another source survives.
  if (pair.input != nullptr && tielines::sourceOf(*pair.output) == pair.input) connect.setValue(zelk::ItemReference());
}

// The tie line being set keeps its own target; another tie line that holds
// it lets it go.
void ConfigTielines::releaseOtherTieline(PatchPoint* target, std::size_t keeping) {
  if (target == nullptr) return;
  for (const auto& [j, pair] : pairs_) {
    if (j == keeping || pair.output != target) continue;
    releaseOutput(j);
    if (const auto pool = outputPoolPoints_.find(j); pool != outputPoolPoints_.end()) pool->second->disconnect();
    return;
  }
}

void ConfigTielines::patchPointChanged(PatchPoint& point) {
  try {
    const auto watched = watchedOutputs_.find(&point);
    if (watched == watchedOutputs_.end()) return;
    const std::size_t k = watched->second;
    // Switched on again at each change of a watched target, as long as a tie line holds it.
    point.setAutoMode(true);
    const Pair pair = pairs_[k];
    // Patched elsewhere by hand: the tie line lets its output side go.
    if (pair.input != nullptr && tielines::sourceOf(point) != pair.input) {
      if (const auto pool = outputPoolPoints_.find(k); pool != outputPoolPoints_.end()) pool->second->disconnect();
    }
  } catch (...) {
    tracePatch(L"the tie-line page did not follow a change of '" + wideText(point.getName()) + L"': " +
               currentFailureText());
  }
}

// An index past the end or a missing side leaves the current selection as it was.
void ConfigTielines::selectSide(const std::map<std::size_t, PatchPoolPatchPointImpl*>& side, std::size_t index) {
  const auto found = side.find(index);
  if (found == side.end()) return;
  selectedLeft_->setValue(tielines::referenceOf(*found->second));
  selectedRight_->setValue(zelk::ItemReference());
}

void ConfigTielines::buttonPressed(std::int32_t id) {
  // A negative start would become a huge index in the cast, so it is raised to 0. With start 8, id
  // 27 means index 8 + 2 = 10.
  const std::size_t start = static_cast<std::size_t>(std::max(startIndex_->getValueAsLong(), std::int32_t{0}));
  if (id >= tielines::kFirstPage && id < tielines::kFirstLabel) {
    const std::size_t first = static_cast<std::size_t>(id - tielines::kFirstPage) * tielines::kPageSize;
    // With 20 tie lines the pages starting at 0, 8 and 16 open; the one at 24 is ignored.
    if (first < pairs_.size()) startIndex_->setValue(static_cast<std::int32_t>(first));
  } else if (id >= tielines::kFirstLabel && id < tielines::kFirstInput) {
    const std::size_t k = start + static_cast<std::size_t>(id - tielines::kFirstLabel);
    const auto name = entryNames_.find(k);
    if (name == entryNames_.end()) return;
    shortLabel_->setValue(std::wstring());
    // The keyboard receives the path of the entry's label attribute. A change of that label
    // returns through followChange, which updates the list.
    longLabel_->setValue(L"Patch\\PatchPools\\Tielines\\PatchPoolEntries\\" + wideText(name->second) +
                         L"\\Attributes\\Label");
  } else if (id >= tielines::kFirstInput && id < tielines::kFirstOutput) {
    selectSide(inputPoolPoints_, start + static_cast<std::size_t>(id - tielines::kFirstInput));
  } else if (id >= tielines::kFirstOutput && id < tielines::kIsolateAll) {
    selectSide(outputPoolPoints_, start + static_cast<std::size_t>(id - tielines::kFirstOutput));
  } else if (id == tielines::kIsolateAll) {
    isolateAll_->setValue(std::int32_t{isolateAll_->getValueAsLong() == 0 ? 1 : 0});
  }
}

}  // namespace patch
