#include "NotificationDepth.h"

#include <algorithm>

namespace miraksolo {

namespace {

std::size_t gDepth = 0;
std::size_t gDeepest = 0;

}  // namespace

NotificationDepth::NotificationDepth() {
  ++gDepth;
  gDeepest = std::max(gDeepest, gDepth);
}

NotificationDepth::~NotificationDepth() { --gDepth; }

bool NotificationDepth::tooDeep() const { return gDepth > kMost; }

std::size_t NotificationDepth::deepest() { return gDeepest; }

void NotificationDepth::resetDeepest() { gDeepest = gDepth; }

}  // namespace miraksolo
