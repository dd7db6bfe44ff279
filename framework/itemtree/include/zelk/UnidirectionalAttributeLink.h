#pragma once

// Keeps a target attribute equal to a source attribute of the same value type.
// Made, the link copies the source into the target at once; afterwards every
// change of the source is copied on. In mode 1 the target is locked as well: a
// write to it is answered, inside the same notification, by copying the source
// back, so the target cannot drift. Any other mode passes source changes on
// and leaves direct writes to the target standing until the source changes.
//
// The link owns neither attribute; its creator destroys it before either of
// them goes, and once destroyed it hears from neither. Main thread only, as
// the attributes are. Equal-value sets end the exchange (change policy 1).

#include <cstdint>

#include "zelk/Attribute.h"

namespace zelk {

// The common base of the links between attributes.
class AttributeLink {
 protected:
  ~AttributeLink() = default;
};

class UnidirectionalAttributeLink : public AttributeLink, public AttributeEventSink {
 public:
  UnidirectionalAttributeLink(Attribute& source, Attribute& target, std::uint8_t mode)
      : source_(source), target_(target), mode_(mode) {
    target_.assign(source_);
    source_.addEventSink(this);
    if (locked()) {
      target_.addEventSink(this);
    }
  }
  UnidirectionalAttributeLink(const UnidirectionalAttributeLink&) = delete;
  UnidirectionalAttributeLink& operator=(const UnidirectionalAttributeLink&) = delete;
  virtual ~UnidirectionalAttributeLink() {
    source_.removeEventSink(this);
    if (locked()) {
      target_.removeEventSink(this);
    }
  }

  void attributeChanged(Attribute& attribute, const Attribute&) override {
    target_.assign(locked() ? source_ : attribute);
  }

  Attribute& source() const { return source_; }
  Attribute& target() const { return target_; }
  std::uint8_t mode() const { return mode_; }

 private:
  bool locked() const { return mode_ == 1; }

  Attribute& source_;
  Attribute& target_;
  std::uint8_t mode_;
};

}  // namespace zelk
