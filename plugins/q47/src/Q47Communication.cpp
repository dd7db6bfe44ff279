/*
 * Turns one element of the module array into connected and disconnected calls. Attribute changes
 * and setListener all lead to evaluate, which compares the element with the stored state, so a
 * repeated value causes no second call.
 */
#include "Q47Communication.h"

#include <exception>

#include "platform/debug_output.h"
#include "platform/text.h"

namespace q47 {

Q47Communication::Q47Communication(std::uint8_t module, zelk::Attribute& communication,
                                   zelk::Attribute& q47Communication, zelk::Attribute& firstSnapshotApplied)
    : module_(module),
      communication_(communication),
      q47Communication_(q47Communication),
      firstSnapshotApplied_(firstSnapshotApplied) {
  q47Communication_.addEventSink(this);
  firstSnapshotApplied_.addEventSink(this);
}

Q47Communication::~Q47Communication() {
  firstSnapshotApplied_.removeEventSink(this);
  q47Communication_.removeEventSink(this);
}

void Q47Communication::setListener(Q47CommunicationEvents* listener) {
  listener_ = listener;
  evaluate();
}

void Q47Communication::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  try {
    evaluate();
  } catch (const std::exception& e) {
    plat::debugOutput(L"Q47Communication: " + plat::fromUtf8(e.what()) + L"\n");
  }
}

void Q47Communication::evaluate() {
  // Leaves the state untouched, so a connection that comes up meanwhile is still reported by a
  // later evaluation.
  if (listener_ == nullptr || firstSnapshotApplied_.getValueAsLong() == 0) return;
  const auto& modules = q47Communication_.getValueAsLongArray();
  // An array too short for this module counts as down, as does any value but 1.
  const bool up = module_ < modules.size() && modules[module_] == 1;
  if (up && state_ != State::Connected) {
    // Stored before the calls out, so a nested evaluation finds nothing left to report.
    state_ = State::Connected;
    communication_.setValue(std::int32_t{1});
    listener_->connected(module_);
  } else if (!up && state_ == State::Connected) {
    state_ = State::Disconnected;
    communication_.setValue(std::int32_t{0});
    listener_->disconnected(module_);
  }
}

}  // namespace q47
