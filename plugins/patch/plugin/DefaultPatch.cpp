/*
 * Turns the entries of an XML patch file into points and connections. readDefaultPatch goes
 * through the entries in order and hands each source or target element to defaultPatchPoint, which
 * finds the point by type and name or makes it. Label and hiding are applied next, then a target
 * is connected to the source of its own entry. That source is resolved before the targets because
 * connecting needs its reference. Points live in the shared PatchPointTypes, so two entries that
 * name the same type and name work on one point.
 */
#include "DefaultPatch.h"

#include <memory>

#include "PatchPointTypesImpl.h"
#include "SourcePatchPoint.h"
#include "TargetPatchPoint.h"
#include "xml/Document.h"
#include "xml/Xml.h"

namespace patch {

PatchPoint* defaultPatchPoint(PatchPointTypes& types, const xml::Node& element, DefaultPointKind kind) {
  if (!element.hasNode(std::string("TypeName")) || !element.hasNode(std::string("PatchName"))) {
    return nullptr;
  }
  const std::string typeName = element.findNode(std::string("TypeName"))->getTextNarrow();
  const std::string name = element.findNode(std::string("PatchName"))->getTextNarrow();
  PatchPointsImpl& points = patchPointsOf(types, typeName);
  // The enum's number doubles as the role of an I/O target: 1 for a plain target, 2 for the
  // default monitor, 3 for the headphones.
  const auto role = static_cast<std::int32_t>(kind);
  if (points.contains(name)) {
    PatchPoint& point = points.get(name);
    // A plain Target element does not reset an existing point, so one that already has role 2 or 3
    // keeps it.
    if (kind == DefaultPointKind::defaultMonitorTarget || kind == DefaultPointKind::headphoneTarget) {
      // Only an I/O target takes a role; another kind keeps its state.
      if (auto* ioTarget = dynamic_cast<IOTargetPatchPoint*>(&point)) {
        ioTarget->setRole(role);
      }
    }
    return &point;
  }
  std::unique_ptr<PatchPoint> made;
  switch (kind) {
    case DefaultPointKind::source:
      made = std::make_unique<SourcePatchPoint>(typeName, name, std::string());
      break;
    case DefaultPointKind::one2OneTarget:
      made = std::make_unique<One2OneTargetPatchPoint>(typeName, name);
      break;
    default:
      made = std::make_unique<IOTargetPatchPoint>(typeName, name, std::string(), role);
      break;
  }
  // release leaves made empty, so the reference is taken while it still owns the point.
  PatchPoint& point = *made;
  points.add(made.release());
  return &point;
}

void readDefaultPatch(xml::Xml& service, const std::wstring& folder, PatchPointTypes& types) {
  auto document = service.createDocument();
  document->load(folder + L"DefaultPatch.xml");
  auto patches = document->findNode(std::wstring(L"DefaultPatches"))->findNodes(std::string("DefaultPatch"));
  static const std::pair<const char*, DefaultPointKind> targets[] = {
      {"Target", DefaultPointKind::target},
      {"DefaultMonitorTarget", DefaultPointKind::defaultMonitorTarget},
      {"HeadphoneTarget", DefaultPointKind::headphoneTarget},
      {"One2OneTarget", DefaultPointKind::one2OneTarget}};
  for (std::int32_t i = 0; i < patches->getCount(); ++i) {
    auto patch = patches->getAt(i);
    auto apply = [](PatchPoint& point, const xml::Node& element) {
      if (element.hasNode(std::string("Label"))) {
        if (auto* impl = dynamic_cast<PatchPointImpl*>(&point)) {
          impl->setLabel(element.findNode(std::string("Label"))->getTextNarrow());
        }
      }
      // The element's presence is enough; its text is not read.
      if (element.hasNode(std::string("HidePatch"))) {
        point.setHidden(true);
      }
    };
    PatchPoint* source = nullptr;
    if (patch->hasNode(std::string("Source"))) {
      auto element = patch->findNode(std::string("Source"));
      source = defaultPatchPoint(types, *element, DefaultPointKind::source);
      if (source != nullptr) {
        apply(*source, *element);
      }
    }
    // One entry can feed up to four targets, one of each kind. Without a usable source they are
    // still made and labelled, but not connected.
    for (const auto& [name, kind] : targets) {
      if (!patch->hasNode(std::string(name))) {
        continue;
      }
      auto element = patch->findNode(std::string(name));
      PatchPoint* target = defaultPatchPoint(types, *element, kind);
      if (target == nullptr) {
        continue;
      }
      apply(*target, *element);
      if (source != nullptr) {
        target->connect(static_cast<const zelk::GenericItem&>(*source).getReference());
      }
    }
  }
}

}  // namespace patch
