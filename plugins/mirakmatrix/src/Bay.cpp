/*
 * Ties the source keys of one matrix to a fader bay and turns key presses into a patch selection.
 * The constructor looks up the bay's attributes and works out its source names once; after that
 * everything starts from an attribute event, which changed sorts by the attribute's address. A new
 * matrix name goes to follow, which replaces the watched keys in keys_, and a key event goes to
 * sourceKeyChanged. Writing to a watched key brings an event back into this class, so the order of
 * writes matters throughout.
 */
#include "Bay.h"

#include "platform/text.h"
#include "zelk/HandlerGuard.h"
#include "zelk/ItemReference.h"

namespace mirakmatrix {

namespace {

constexpr char kBayPrefix[] = "Dazedazo ";

// The bay's number after "Dazedazo " in its name; 0 without one.
std::size_t bayNumber(const std::string& name) {
  if (name.rfind(kBayPrefix, 0) != 0) return 0;
  std::size_t number = 0;
  // sizeof counts the terminating zero, hence the - 1: reading starts at index 9. "Dazedazo 12"
  // gives 1, then 12; the first character that is no digit ends the number.
  for (std::size_t i = sizeof(kBayPrefix) - 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
    number = number * 10 + static_cast<std::size_t>(name[i] - '0');
  return number;
}

}  // namespace

bool Bay::isFaderBay(const virtualdesk::Bay& bay) {
  const zelk::Attribute* type = bay.getAttributes().lookup("Bay Type");
  if (type == nullptr || type->getType() != zelk::kTypeString) return false;
  return type->getValueAsString() == L"Dazedazo" || type->getValueAsString() == L"DazedazoKe1";
}

Bay::Bay(virtualdesk::Bay& bay, mixer::Channels& channels, BayMediator& mediator)
    : bay_(bay), channels_(channels), mediator_(mediator) {
  zelk::Attributes& attributes = bay.getAttributes();
  followMatrixSolo_ = attributes.lookup("FollowMatrixSolo");
  touchMode_ = attributes.lookup("TouchMode");
  selectedSource_ = attributes.lookup("SelectedMatrixSourcePatch");
  selectedLeft_ = attributes.lookup("SelectedPatchPoint L");
  selectedRight_ = attributes.lookup("SelectedPatchPoint R");
  if (virtualdesk::Button* button = bay.buttons().lookup("Configure Matrix Solo Change"))
    configureChange_ = button->getAttributes().lookup("Value");
  const std::size_t number = bayNumber(bay.getName());
  const std::size_t strips = bay.strips().getCount();
  // Bay 2 with 8 strips gets "Source 9" to "Source 16". A bay without a number gets no sources.
  if (number > 0)
    for (std::size_t k = strips * (number - 1) + 1; k <= strips * number; ++k)
      sourceNames_.push_back("Source " + std::to_string(k));
  if (followMatrixSolo_ != nullptr) followMatrixSolo_->addEventSink(this);
  if (touchMode_ != nullptr) touchMode_->addEventSink(this);
}

Bay::~Bay() {
  dropKeys();
  if (touchMode_ != nullptr) touchMode_->removeEventSink(this);
  if (followMatrixSolo_ != nullptr) followMatrixSolo_->removeEventSink(this);
}

void Bay::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"MirakMatrix", L"a fader bay did not follow its matrix", [&] { changed(attribute); });
}

void Bay::changed(zelk::Attribute& attribute) {
  if (&attribute == followMatrixSolo_) {
    follow(attribute.getValueAsString());
  } else if (&attribute == touchMode_) {
    if (attribute.getValueAsString() != L"Matrix" || followed_ == nullptr) return;
    // Works on a copy, because the events set off by these writes may change keys_ and invalidate
    // an iterator into it.
    const std::map<zelk::Attribute*, std::string> keys = keys_;
    for (const auto& [key, source] : keys)
      key->setValue(std::int32_t{0});
  } else if (auto key = keys_.find(&attribute); key != keys_.end()) {
    sourceKeyChanged(attribute, key->second);
  }
}

// Leaves the values of the keys and the selection as they are; follow resets them when it takes up
// the next matrix.
void Bay::dropKeys() {
  for (const auto& [key, source] : keys_)
    key->removeEventSink(this);
  keys_.clear();
  followed_ = nullptr;
}

void Bay::follow(const std::wstring& matrixName) {
  dropKeys();
  if (matrixName.empty()) return;
  mixer::Channel* matrix = channels_.lookup(plat::toUtf8(matrixName));
  mixer::Function* sources = matrix != nullptr ? matrix->functions().lookup("Matrix") : nullptr;
  if (sources == nullptr) return;
  followed_ = matrix;
  for (const std::string& name : sourceNames_) {
    mixer::Parameter* source = sources->parameters().lookup(name);
    zelk::Attribute* key = source != nullptr ? source->getAttributes().lookup("Config") : nullptr;
    // The first source the matrix lacks ends the loop: the keys bound so far stay watched, but the
    // selection is not cleared and the button does not pulse.
    if (key == nullptr) return;
    keys_.emplace(key, name);
    // Set to 0 before the sink is added, so that this reset does not come back as a key release.
    key->setValue(std::int32_t{0});
    key->addEventSink(this);
  }
  clearSelection();
  if (configureChange_ != nullptr) {
    configureChange_->setValue(std::int32_t{1});
    configureChange_->setValue(std::int32_t{0});
  }
}

void Bay::clearSelection() {
  if (selectedSource_ != nullptr) selectedSource_->setValue(std::wstring());
  if (selectedLeft_ != nullptr) selectedLeft_->setValue(zelk::ItemReference());
  if (selectedRight_ != nullptr) selectedRight_->setValue(zelk::ItemReference());
}

void Bay::sourceKeyChanged(zelk::Attribute& key, const std::string& source) {
  const std::int32_t value = key.getValueAsLong();
  const std::wstring name = plat::fromUtf8(source);
  if (value == 1) {
    // Must come before the other keys are released. If "Source 3" was selected and "Source 5" is
    // pressed, the release of 3 finds "Source 5" selected and leaves it alone; in the other order
    // it would clear the selection.
    if (selectedSource_ != nullptr) selectedSource_->setValue(name);
    const std::map<zelk::Attribute*, std::string> keys = keys_;
    for (const auto& [other, otherSource] : keys)
      if (other != &key) other->setValue(std::int32_t{0});
    // A source key selects a left point only, so a right point from an earlier selection must go.
    if (selectedRight_ != nullptr) selectedRight_->setValue(zelk::ItemReference());
    if (selectedLeft_ != nullptr) {
      patch::PatchPoint* point =
          followed_ != nullptr ? mediator_.findMatrixInput(followed_->getName() + " " + source) : nullptr;
      selectedLeft_->setValue(point != nullptr ? static_cast<const zelk::GenericItem&>(*point).getReference()
                                               : zelk::ItemReference());
    }
  } else if (value == 0 || value == -1) {
    // The release of a key that is not the selected one changes nothing.
    if (selectedSource_ != nullptr && selectedSource_->getValueAsString() == name) clearSelection();
  }
}

}  // namespace mirakmatrix
