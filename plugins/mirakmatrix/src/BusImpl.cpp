/*
 * Turns changes of a bus's type and width into requests to the matrix pool behind the mediator.
 * Both kinds of event enter through attributeChanged and are judged against state_, which
 * remembers the outcome of the last change. Since setType raises a type event of its own,
 * typeChanged can run again inside either handler, and the order of writing state_ and the type
 * matters.
 */
#include "BusImpl.h"

#include "zelk/HandlerGuard.h"

namespace mirakmatrix {

namespace {

zelk::Attribute* busType(mixer::Channel& channel) {
  mixer::Function* bus = channel.functions().lookup("Bus");
  mixer::Parameter* type = bus != nullptr ? bus->parameters().lookup("Type") : nullptr;
  return type != nullptr ? type->getAttributes().lookup("AudioValue") : nullptr;
}

}  // namespace

BusImpl::BusImpl(mixer::Channel& channel, BusMatrixMediator& mediator, zelk::Attribute* expandedMode)
    : channel_(channel), mediator_(mediator), expandedMode_(expandedMode) {
  type_ = busType(channel);
  if (type_ != nullptr) {
    // A bus that already has type 2 starts in the holding state without a request to the pool.
    state_ = type_->getValueAsLong();
    type_->addEventSink(this);
  }
  width_ = channel.getAttributes().lookup("Width");
  if (width_ != nullptr) width_->addEventSink(this);
}

BusImpl::~BusImpl() {
  if (type_ != nullptr) type_->removeEventSink(this);
  if (width_ != nullptr) width_->removeEventSink(this);
}

void BusImpl::setType(std::int32_t value) {
  if (type_ != nullptr) type_->setValue(value);
}

void BusImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(L"MirakMatrix", L"a bus's matrix did not follow its type or width", [&] {
    if (type_ == nullptr || width_ == nullptr) return;
    if (&attribute == type_)
      typeChanged(attribute.getValueAsLong(), isSystemChange(context));
    else if (&attribute == width_)
      widthChanged(attribute.getValueAsLong(), isSystemChange(context));
  });
}

void BusImpl::typeChanged(std::int32_t type, bool byContext) {
  if (type == kHoldsMatrix) {
    if (width() != 0) {
      if (!mediator_.assignMatrix(*this, byContext)) {
        // This write comes back as a change to type 1 and sets state_ to 1, so kRefused has to be
        // stored after it.
        setType(1);
        state_ = kRefused;
        return;
      }
    } else {
      // The second channel of a linked pair: its first channel holds the
      // matrix; this one waits until the pair is split.
      wantsMatrix_ = true;
      if (state_ == kHoldsMatrix)
        mediator_.releaseMatrix(*this, byContext);
      else
        mediator_.hideMatrixSend(*this);
    }
    state_ = kHoldsMatrix;
    return;
  }
  if (state_ == kHoldsMatrix) {
    mediator_.releaseMatrix(*this, byContext);
    mediator_.routeBusInputs(channel_, channel_);
    wantsMatrix_ = false;
  }
  state_ = type;
}

void BusImpl::widthChanged(std::int32_t width, bool byContext) {
  // For any other bus type the width has no bearing on a matrix.
  if (state_ != kHoldsMatrix && state_ != kRefused) return;
  if (width == 0) {
    mediator_.releaseMatrix(*this, byContext);
    mediator_.hideMatrixSend(*this);
    wantsMatrix_ = true;
    if (state_ == kRefused) {
      // Linked behind a first channel: take that channel's bus type.
      const zelk::Attribute* last = channel_.getAttributes().lookup("Last Attached Channel");
      auto* first = last != nullptr && last->getType() == zelk::kTypeItemReference
                        ? dynamic_cast<mixer::Channel*>(last->getValueAsItemReference().getItem())
                        : nullptr;
      // If the first channel has type 2, this re-enters typeChanged with width 0: the bus hides
      // its send, waits, and its state goes from 7 to 2.
      if (zelk::Attribute* firstType = first != nullptr ? busType(*first) : nullptr)
        setType(firstType->getValueAsLong());
    }
    return;
  }
  const bool expanded = expandedMode_ != nullptr && expandedMode_->getValueAsLong() != 0;
  if (width == 1 && wantsMatrix_ && !expanded) {
    if (mediator_.assignMatrix(*this, byContext)) return;
    // Stored before setType, so that the nested typeChanged does not see a held matrix and release
    // one the bus never got.
    state_ = 1;
    setType(1);
    mediator_.showMatrixSend(*this);
    mediator_.routeBusInputs(channel_, channel_);
    wantsMatrix_ = false;
  }
}

}  // namespace mirakmatrix
