/*
 * Implements a pool point as a pointer to a real point, stored in the "PatchPoint" attribute.
 * initialize turns a configured text into that reference and has to run before use, since it adds
 * the attributes that connect, referencedPoint and typeName look up. When "PatchPoint" was not
 * added, connecting does nothing and no point is referenced.
 */
#include "PatchPoolPatchPoint.h"

#include <stdexcept>

#include "PatchPointTypesImpl.h"
#include "PatchTrace.h"
#include "PatchTreeRoot.h"
#include "zelk/Exception.h"
#include "zelk/PathPlaceholders.h"

namespace patch {

PatchPoolPatchPointImpl::PatchPoolPatchPointImpl(const std::string& name) : ConfigurablePatchPoint(name) {}

void PatchPoolPatchPointImpl::initialize(const std::string& patchType, std::int32_t outputFlag,
                                         const std::wstring& initialValue, std::int32_t ordinal) {
  // An empty value still adds the attribute, so the place starts unconnected but can be connected
  // later; a value naming an unknown point leaves the attribute out.
  if (initialValue.empty()) {
    attributes().add("PatchPoint", zelk::ItemReference());
  } else {
    const std::string value = narrowText(initialValue);
    // Splits at the first backslash. With ordinal 3, "Mic\In %selecteditem%" gives the type "Mic"
    // and the point "In 3".
    const std::size_t split = value.find('\\');
    PatchTreeRoot* root = PatchTreeRoot::current();
    // A value without a backslash names no point.
    if (split != std::string::npos && root != nullptr) {
      std::string pointName = value.substr(split + 1);
      zelk::replacePlaceholder(pointName, std::to_string(ordinal), zelk::kPlaceholderSelectedItem);
      // This lookup also creates the type when it is missing.
      PatchPointsImpl& points = patchPointsOf(root->patchPointTypes(), value.substr(0, split));
      if (points.contains(pointName)) {
        attributes().add("PatchPoint", static_cast<const zelk::GenericItem&>(points.get(pointName)).getReference());
      }
    }
  }
  attributes().add("TypeName", wideText(patchType));
  outputFlag_ = outputFlag;
}

PatchPoint* PatchPoolPatchPointImpl::referencedPoint() const {
  const zelk::Attribute* reference = getAttributes().lookup("PatchPoint");
  if (reference == nullptr) {
    return nullptr;
  }
  return dynamic_cast<PatchPoint*>(reference->getValueAsItemReference().getItem());
}

void PatchPoolPatchPointImpl::connect(const zelk::ItemReference& point) {
  if (zelk::Attribute* reference = getAttributes().lookup("PatchPoint")) {
    reference->setValue(point);
  }
}

void PatchPoolPatchPointImpl::disconnect() { connect(zelk::ItemReference()); }

std::string PatchPoolPatchPointImpl::typeName() {
  const zelk::Attribute* type = getAttributes().lookup("TypeName");
  return type != nullptr ? narrowText(type->getValueAsString()) : std::string();
}

zelk::Attribute* PatchPoolPatchPointImpl::control(const std::string& name) {
  throw std::logic_error("the pool point '" + getName() + "' has no control '" + name + "'");
}

void PatchPoolPatchPointImpl::accept(PatchPointConfigurationInterface& visitor) {
  // The list is fetched before the visitor is called, so a failed lookup keeps poolPoint from
  // running.
  visitor.poolPoint(*this, possibleConnections());
}

const std::vector<std::wstring>& PatchPoolPatchPointImpl::possibleConnections() {
  return possibleConnectionsOf(typeName());
}

}  // namespace patch
