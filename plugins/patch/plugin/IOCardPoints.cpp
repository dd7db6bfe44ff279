/*
 * Ties the ports of I/O cards to patch points for as long as each card is present. IOCardWatcher
 * listens to the card collection and keeps one IOCardPatchPoints per card name; that object binds
 * the card's ports when constructed and unbinds their points when destroyed. The points themselves
 * belong to the shared PatchPointTypes and are found again by type and port name, so no handler
 * stores a pointer to them. Page release and refresh are wrapped around a removal through
 * IOCardEvents.
 */
#include "IOCardPoints.h"

#include "PatchPointTypesImpl.h"
#include "PatchTrace.h"
#include "SourcePatchPoint.h"
#include "TargetPatchPoint.h"
#include "zelk/Exception.h"

namespace patch {

namespace iocardpoints {

zelk::Attribute& attributeOf(zelk::GenericItem& item, const char* name) { return item.getAttributes().find(name); }

}  // namespace iocardpoints

// Any direction other than "Source" counts as an output. MADI is decided before the port's name is
// looked at; otherwise ":LOC" in the name separates local from stage box, so a non-MADI source
// port with ":LOC" gives "Input Local".
std::string portTypeName(const io::IOPort& port) {
  const zelk::Attribute* direction = port.getAttributes().lookup("Direction");
  const zelk::Attribute* typeName = port.getAttributes().lookup("TypeName");
  if (direction == nullptr || typeName == nullptr) {
    return "Invalid Port Type";
  }
  std::string name = direction->getValueAsString() == L"Source" ? "Input " : "Output ";
  if (typeName->getValueAsString() == L"MADI") {
    return name + "MADI";
  }
  return name + (port.getName().find(":LOC") != std::string::npos ? "Local" : "StageBox");
}

IOCardPatchPoints::IOCardPatchPoints(io::IOCard& card, PatchPointTypes& types) : card_(card), types_(types) {
  for (std::size_t i = 0; i < card_.ports().getCount(); ++i) {
    bindPort(card_.ports().getAt(i));
  }
}

// Finds each point again by the same type and name that bindPort used, so the card must still have
// its ports, with "Direction" and "TypeName" unchanged, when the handler is destroyed.
IOCardPatchPoints::~IOCardPatchPoints() {
  for (std::size_t i = 0; i < card_.ports().getCount(); ++i) {
    io::IOPort& port = card_.ports().getAt(i);
    PatchPointsImpl& points = patchPointsOf(types_, portTypeName(port));
    if (points.contains(port.getName())) {
      if (auto* point = dynamic_cast<PatchPointImpl*>(&points.get(port.getName()))) {
        point->unbind();
      }
    }
  }
}

// Binds one port, reusing the point of that name if there is one. All required attributes are
// fetched before an existing point is touched: attributeOf can throw NotFoundException, which is
// traced below and ends the work for this port only, so the card's other ports are still bound.
void IOCardPatchPoints::bindPort(io::IOPort& port) {
  using iocardpoints::attributeOf;
  const zelk::Attribute* direction = port.getAttributes().lookup("Direction");
  if (direction == nullptr) {
    return;
  }
  const bool input = direction->getValueAsString() == L"Source";
  const std::string typeName = portTypeName(port);
  const std::string& name = port.getName();
  try {
    PatchPointsImpl& points = patchPointsOf(types_, typeName);
    // The controls' values first: a control without one leaves the port unbound.
    std::vector<std::pair<std::string, zelk::Attribute*>> controls;
    for (std::size_t c = 0; c < port.controls().getCount(); ++c) {
      io::IOControl& control = port.controls().getAt(c);
      controls.emplace_back(control.getName(), &attributeOf(control, "AudioValue"));
    }
    zelk::Attribute* label = port.getAttributes().lookup("Label");
    std::unique_ptr<PatchPointImpl> made;
    PatchPointImpl* point = points.contains(name) ? dynamic_cast<PatchPointImpl*>(&points.get(name)) : nullptr;
    if (input) {
      zelk::Attribute& audioValue = attributeOf(port, "AudioValue");
      zelk::Attribute& connectedLabel = attributeOf(port, "Connected Label");
      zelk::Attribute& connectedType = attributeOf(port, "Connected Type Name");
      zelk::Attribute& connectedDevice = attributeOf(port, "Connected Device Name");
      if (point == nullptr) {
        made = std::make_unique<SourcePatchPoint>(typeName, name, name);
        point = made.get();
      }
      auto* source = dynamic_cast<SourcePatchPoint*>(point);
      if (source == nullptr) {
        tracePatch(L"the port '" + wideText(name) + L"' has a point that is no source");
        return;
      }
      for (const auto& [controlName, value] : controls) {
        source->addControl(controlName, *value);
      }
      if (label != nullptr) {
        source->bindLabel(*label);
      }
      source->bindSource(&audioValue, &connectedLabel, &connectedType, &connectedDevice);
    } else {
      zelk::Attribute& autoMode = attributeOf(port, "AutoMode");
      zelk::Attribute& value = attributeOf(port, "Value");
      zelk::Attribute& value61 = attributeOf(port, "Value61");
      zelk::Attribute& audioValue = attributeOf(port, "AudioValue");
      zelk::Attribute& connectedLabel = attributeOf(port, "Connected Label");
      zelk::Attribute& connectedType = attributeOf(port, "Connected Type Name");
      zelk::Attribute& connectedDevice = attributeOf(port, "Connected Device Name");
      if (point == nullptr) {
        // Role 1 is the plain target role; a reused point is not given a role here and keeps the
        // one it has.
        made = std::make_unique<IOTargetPatchPoint>(typeName, name, name, 1);
        point = made.get();
      }
      auto* target = dynamic_cast<IOTargetPatchPoint*>(point);
      if (target == nullptr) {
        tracePatch(L"the port '" + wideText(name) + L"' has a point that is no I/O target");
        return;
      }
      for (const auto& [controlName, control] : controls) {
        target->addControl(controlName, *control);
      }
      if (label != nullptr) {
        target->bindLabel(*label);
      }
      target->bindIOTarget(&autoMode, &value, &value61, &audioValue, &connectedLabel, &connectedType, &connectedDevice);
      if (port.isSurplus()) {
        target->setHidden(true);
      }
    }
    // A new point joins the collection only after it is bound. If an exception comes earlier, made
    // destroys it and no half-bound point is left behind.
    if (made) {
      points.add(made.release());
    }
  } catch (const zelk::NotFoundException&) {
    tracePatch(L"the port '" + wideText(name) + L"' is not bound: " + currentFailureText());
  }
}

void IOCardWatcher::start(io::IOCards& cards) {
  cards_ = &cards;
  cards_->addEventSink(this);
  std::unique_ptr<zelk::DynamicCollectionIterator<io::IOCard>> walk(cards_->iterator());
  for (; !walk->atEnd(); walk->next()) {
    io::IOCard* card = walk->current();
    handlers_[card->getName()] = std::make_unique<IOCardPatchPoints>(*card, types_);
  }
}

// The sink goes first, so no card event arrives while the handlers are being destroyed. Clearing
// them unbinds the points of all followed cards. The destructor calls this too; after an explicit
// stop it finds nothing left to do.
void IOCardWatcher::stop() {
  if (cards_ != nullptr) {
    cards_->removeEventSink(this);
    cards_ = nullptr;
  }
  handlers_.clear();
}

void IOCardWatcher::added(io::IOCard* card) {
  try {
    // A handler left under this name has to go before the new one is made. Plain assignment would
    // destroy the old one last, and its destructor would unbind the very points the new one had
    // just bound.
    if (handlers_.contains(card->getName())) {
      removing(card);
    }
    handlers_[card->getName()] = std::make_unique<IOCardPatchPoints>(*card, types_);
    events_.refreshPatchPages();
    events_.ioCardAdded();
  } catch (...) {
    tracePatch(L"the card '" + wideText(card->getName()) + L"' was not followed: " + currentFailureText());
  }
}

void IOCardWatcher::removing(io::IOCard* card) {
  try {
    // Pages are released while the points are still bound, and refreshed only once the handler's
    // destructor has unbound them.
    events_.releasePatchPages();
    handlers_.erase(card->getName());
    events_.refreshPatchPages();
  } catch (...) {
    tracePatch(L"the removal of the card '" + wideText(card->getName()) + L"' was not followed: " +
               currentFailureText());
  }
}

}  // namespace patch
