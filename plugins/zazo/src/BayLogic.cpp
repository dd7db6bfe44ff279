/*
 * Registers one listener per bay on two of its attributes and passes both current values to the
 * owner's callback whenever either changes.
 */
#include "BayLogic.h"

#include "zelk/HandlerGuard.h"

namespace zazo {

class BayLogic::Bay final : public zelk::AttributeEventSink {
 public:
  // Both lookups come before the first registration, so a missing attribute throws with no sink
  // left behind.
  Bay(virtualdesk::Bay& bay, BayLogic& owner)
      : mode_(bay.getAttributes().find("TactronixMode")),
        stripIndex_(bay.getAttributes().find("SelectedStripIndex")),
        owner_(owner) {
    mode_.addEventSink(this);
    stripIndex_.addEventSink(this);
  }
  // The attributes must outlive this object, which still calls them here.
  ~Bay() {
    mode_.removeEventSink(this);
    stripIndex_.removeEventSink(this);
  }
  Bay(const Bay&) = delete;
  Bay& operator=(const Bay&) = delete;

  // Which attribute changed doesn't matter, as both are read again. Without a callback the change
  // is dropped.
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {
    zelk::runGuarded(L"ZAZO", L"a bay's change was not followed", [&] {
      if (owner_.callback_) owner_.callback_(mode_.getValueAsString(), stripIndex_.getValueAsLong());
    });
  }

 private:
  zelk::Attribute& mode_;
  zelk::Attribute& stripIndex_;
  BayLogic& owner_;
};

BayLogic::BayLogic(virtualdesk::Bays& bays) {
  for (std::size_t i = 0; i < bays.getCount(); ++i)
    bays_.push_back(std::make_unique<Bay>(bays.getAt(i), *this));
}

// Defined here because destroying the vector needs the complete Bay type, which the header only
// declares.
BayLogic::~BayLogic() = default;

}  // namespace zazo
