/*
 * Keeps two attributes equal by listening to both and copying whichever changed onto the other,
 * unless a lock attribute makes the first one win. Each notice runs through copyChange, which the
 * gain variant replaces, and then goes on to an optional further sink.
 */
#include "zelk/BidirectionalAttributeLink.h"

#include <string>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Exception.h"

namespace zelk {

BidirectionalAttributeLink::BidirectionalAttributeLink(Attribute& first, Attribute& second, Attribute* lock,
                                                       bool copyToFirst, AttributeEventSink* further)
    : first_(first), second_(second), lock_(lock), further_(further) {
  // The first copy comes before registration, so it does not call back into this link, and a throw
  // from it leaves no sink behind.
  if (copyToFirst) {
    first_.assign(second_);
  } else {
    second_.assign(first_);
  }
  first_.addEventSink(this);
  second_.addEventSink(this);
}

BidirectionalAttributeLink::~BidirectionalAttributeLink() {
  // Both attributes are touched here, so they have to outlive the link.
  first_.removeEventSink(this);
  second_.removeEventSink(this);
}

bool BidirectionalAttributeLink::locked() const { return lock_ != nullptr && lock_->getValueAsLong() == 1; }

void BidirectionalAttributeLink::attributeChanged(Attribute& changed, const Attribute& context) {
  // A failed copy is traced and swallowed, so the further sink still hears of the change.
  try {
    copyChange(changed, context);
  } catch (...) {
    plat::debugOutput(L"Attribute link between '" + plat::fromUtf8(first_.getName()) + L"' and '" +
                      plat::fromUtf8(second_.getName()) + L"' cannot copy: " + currentExceptionText() + L"\n");
  }
  tellFurther(changed, context);
}

void BidirectionalAttributeLink::copyChange(Attribute& changed, const Attribute&) {
  if (&changed == &first_) {
    second_.assign(first_);
  } else if (locked()) {
    // While locked, a change of the second attribute is undone by writing the first one's value
    // back over it.
    second_.assign(first_);
  } else {
    first_.assign(second_);
  }
}

void BidirectionalAttributeLink::tellFurther(Attribute& changed, const Attribute& context) {
  if (further_ != nullptr) {
    further_->attributeChanged(changed, context);
  }
}

bool BidirectionalGainAttributeLink::isMarked(const Attribute& context) const {
  return context.getType() == kTypeLong && context.getValueAsLong() == marker_;
}

void BidirectionalGainAttributeLink::copyChange(Attribute& changed, const Attribute& context) {
  if (&changed == &first_) {
    if (!isMarked(context)) {
      second_.assign(first_);
    }
  } else if (locked()) {
    second_.assign(first_);
  } else if (isMarked(context) && first_.getType() == kTypeDouble) {
    // The marker travels as the context of this write; a notice for the first attribute that
    // carries it is not copied back to the second.
    first_.setValue(second_.getValueAsDouble(), Attribute::Value(marker_));
  } else {
    first_.assign(second_);
  }
}

}  // namespace zelk
