/*
 * Ties one placed touch-screen control to the strip, effect or bay it stands for. The constructor
 * picks the target from the control's attributes, then either writes destinations through
 * ArrayDestination objects or sets "RemapTo" on touch-field buttons. Where the target comes from
 * an attribute that can change, the object listens to it, and each notification undoes the old
 * binding before follow() makes the new one. Destruction undoes what is still in place, so the
 * owner unbinds a control by dropping the object.
 */
#include "tactronixmaplogic/BoundControl.h"

#include <utility>

#include "platform/text.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Item.h"
#include "zelk/PathPlaceholders.h"
#include "zelk/SearchImpl.h"

namespace tactronixmaplogic {

namespace {

std::string narrowValue(const zelk::Attributes& attributes, const std::string& name) {
  return plat::narrowLow8(attributes.find(name).getValueAsString());
}

zelk::GenericItem* named(const zelk::Attribute& reference) { return reference.getValueAsItemReference().getItem(); }

// The first attribute the path finds below the item; null when it finds none
// or is no path there.
zelk::Attribute* findBelow(zelk::GenericItem& item, const std::string& path) {
  // Null means "this target has no such element", and bindDestinations goes on to the next
  // element.
  try {
    // An element's path may begin with its separator (\Knobs\..., as the definitions write it).
    SearchImpl search(item.getName() + (path.starts_with('\\') ? "" : "\\") + path);
    item.search(search);
    const std::vector<zelk::Attribute*> found = search.getResults();
    return found.empty() ? nullptr : found.front();
  } catch (const zelk::InvalidSearchString&) {
    return nullptr;
  } catch (const zelk::Exception&) {
    return nullptr;
  }
}

}  // namespace

// Element \Knobs\%0% at position 2 gives \Knobs\2\Attributes\Destination. The first mark is
// replaced; an element without one is used as it is.
std::string destinationPath(const std::string& element, const std::string& position) {
  std::string path = element;
  const std::size_t mark = path.find("%0%");
  if (mark != std::string::npos) path.replace(mark, 3, position);
  return path + "\\Attributes\\Destination";
}

BoundControl::BoundControl(const zelk::Attributes& control, std::vector<TouchButton> buttons, const BayContext& bay,
                           const Desks& desks)
    : control_(control), buttons_(std::move(buttons)), bay_(bay), desks_(desks) {
  try {
    bind();
  } catch (...) {
    // A constructor that throws gets no destructor call, so the sink has to come off here or the
    // attribute would keep a pointer to a dead object.
    if (source_ != nullptr) source_->removeEventSink(this);
    throw;
  }
}

BoundControl::~BoundControl() {
  // Listening ends first, so no notification can start follow() while the bindings are being
  // undone.
  if (source_ != nullptr) source_->removeEventSink(this);
  destinations_.clear();
  zelk::runGuarded(L"TactronixMapLogic", L"a touch field of a control that went kept its remap",
                   [&] { clearRemaps(); });
}

// The order of the cases decides: "Current Strip Index" wins over "Absolute Strip Name", and with
// neither the control belongs to the selected effect or to the bay itself. An empty strip index
// means the selected strip.
void BoundControl::bind() {
  type_ = desks_.types.lookup(narrowValue(control_, "ControlName"));
  // An unknown control type is no error: the control stays unbound. The code that uses type_
  // further on relies on this return.
  if (type_ == nullptr) return;
  const bool indexed = control_.contains("TactronixElementIndex");
  const bool withButtons = !buttons_.empty();

  if (const zelk::Attribute* position = control_.lookup("Current Strip Index")) {
    const std::string text = plat::narrowLow8(position->getValueAsString());
    if (!text.empty()) {
      // Index "3" leads to "Strip 3" of the physical bay. The control follows the assignment of
      // that position, not one particular strip.
      zelk::Attribute& source = desks_.physical.bays()
                                    .find(bay_.bayName)
                                    .strips()
                                    .find("Strip " + text)
                                    .getAttributes()
                                    .find("AssignedVirtualStrip");
      if (!withButtons && !indexed) return;
      listenTo(source);
      follow();
      return;
    }
    zelk::Attribute& selected = *bay_.selectedVirtualStrip;
    // Buttons are remapped for the strip selected at this moment, without listening; an indexed
    // control listens to the selection.
    if (withButtons) {
      remapForStrip(named(selected));
    } else if (indexed && named(selected) != nullptr) {
      listenTo(selected);
      follow();
    }
    return;
  }

  if (const zelk::Attribute* absolute = control_.lookup("Absolute Strip Name")) {
    // A strip given by name is fixed, so there is no attribute to listen to.
    virtualdesk::Strip& strip = desks_.strips.find(plat::narrowLow8(absolute->getValueAsString()));
    if (withButtons) {
      remapOnto(strip.buttons());
    } else if (indexed) {
      if (acceptsStrip(strip)) bindDestinations(strip, true);
    }
    return;
  }

  if (indexed) {
    if (zelk::GenericItem* effect = named(*bay_.selectedVirtualEffect)) bindDestinations(*effect, false);
  } else if (withButtons) {
    remapOnto(bay_.virtualBay->buttons());
  }
}

void BoundControl::listenTo(zelk::Attribute& source) {
  // Set before follow() runs, since follow() reads the strip from source_ and the constructor's
  // cleanup needs it if binding throws.
  source_ = &source;
  source_->addEventSink(this);
}

// Binds to the strip the source names now: remaps a control with buttons,
// binds the destinations of an indexed one.
void BoundControl::follow() {
  zelk::GenericItem* strip = named(*source_);
  if (!buttons_.empty()) {
    remapForStrip(strip);
  } else if (strip != nullptr && acceptsStrip(*strip)) {
    bindDestinations(*strip, true);
  }
}

// A missing restriction or a missing type accepts the strip. Otherwise the type has to occur as a
// substring: "Input Group" accepts "Input" and refuses "Aux".
bool BoundControl::acceptsStrip(const zelk::GenericItem& strip) const {
  const std::wstring& valid = control_.find("Valid Strip Type").getValueAsString();
  if (valid.empty()) return true;
  const zelk::Attribute* type = strip.getAttributes().lookup("Type");
  if (type == nullptr || type->getValueAsString().empty()) return true;
  return valid.find(type->getValueAsString()) != std::wstring::npos;
}

void BoundControl::bindDestinations(zelk::GenericItem& target, bool strip) {
  const std::string position = narrowValue(control_, "TactronixElementIndex");
  // Read at each binding and not listened to, so a new mode shows when the control is next bound.
  const std::string mode = plat::narrowLow8(bay_.elementsMode->getValueAsString());
  const zelk::Attribute* variables = control_.lookup("Variables");
  const guicontrols::TactronixElements& elements = type_->tactronixElements();
  for (std::size_t i = 0; i < elements.getCount(); ++i) {
    const guicontrols::TactronixElement& element = elements.getAt(i);
    zelk::Attribute* destination = findBelow(target, destinationPath(element.getName(), position));
    if (destination == nullptr || destination->getType() != zelk::kTypeStringArray) continue;
    // Stays empty when the element has no entry for the mode; the empty text is still written,
    // replacing what the array element held.
    std::wstring text;
    if (const guicontrols::Destination* entry = element.destinations().lookup(mode)) {
      text = entry->getAttributes().find("Value").getValueAsString();
      // Text without a percent sign skips the narrowing and keeps its wide characters unchanged.
      if (text.find(L'%') != std::wstring::npos) {
        std::string narrow = plat::narrowLow8(text);
        // An effect is no channel, so its channel placeholder is not filled here.
        if (strip) zelk::replacePlaceholder(narrow, target.getName(), zelk::kPlaceholderChannel);
        zelk::replacePlaceholder(narrow, bay_.bayNumber(), zelk::kPlaceholderBay);
        zelk::replacePlaceholder(narrow, bay_.bayName, zelk::kPlaceholderBayName);
        // A placeholder left unfilled stays in the text as it is.
        if (variables != nullptr) type_->substituteVariables(narrow, variables->getValueAsStringArray());
        text = plat::widenBytes(narrow);
      }
    }
    const auto index = static_cast<std::size_t>(bay_.index);
    // A negative index is caught by its signed value, and an index past the end is skipped rather
    // than growing the array.
    if (bay_.index < 0 || index >= destination->getValueAsStringArray().size()) continue;
    destinations_.push_back(std::make_unique<ArrayDestination>(*destination, index, text));
  }
  if (strip) {
    if (auto* virtualStrip = dynamic_cast<virtualdesk::Strip*>(&target)) remapOnto(virtualStrip->buttons());
  }
}

void BoundControl::remapForStrip(zelk::GenericItem* strip) {
  if (strip == nullptr || !acceptsStrip(*strip)) return;
  if (auto* virtualStrip = dynamic_cast<virtualdesk::Strip*>(strip)) remapOnto(virtualStrip->buttons());
}

void BoundControl::remapOnto(virtualdesk::Buttons& buttons) {
  for (const TouchButton& button : buttons_) {
    const std::wstring name = plat::widenBytes(button.name);
    for (const std::string& field : button.touchFields) {
      zelk::Attribute& remap = buttons.find(field).getAttributes().find("RemapTo");
      // Noted before the value is written, so clearRemaps() also covers a field whose write did
      // not finish.
      remapped_.push_back({&remap, name});
      remap.setValue(name);
    }
  }
}

// Empties the "RemapTo" values this control set, each unless another
// control has set it since (a later page's key on the same touch field).
void BoundControl::clearRemaps() {
  std::vector<Remap> remapped;
  // The list is emptied before the first write, so a nested call finds nothing left to clear.
  remapped.swap(remapped_);
  for (const Remap& remap : remapped) {
    if (remap.attribute->getValueAsString() == remap.name) remap.attribute->setValue(std::wstring());
  }
}

void BoundControl::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(L"TactronixMapLogic", L"a touch-screen control did not follow its strip", [&] {
    // Undoing comes before follow(): if the same strip is named again, a later cleanup would wipe
    // the values just written.
    if (!buttons_.empty()) {
      clearRemaps();
    } else {
      destinations_.clear();
    }
    follow();
  });
}

}  // namespace tactronixmaplogic
