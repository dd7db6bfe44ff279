#pragma once

// The two ends of the messages the tests build: this node and the node it
// talks to.

#include "lumnet/Address.h"

namespace lumnettest {

inline const lumnetlibrary::LumnetAddressImpl kOwn(1, 0, 0);
inline const lumnetlibrary::LumnetAddressImpl kRemote(12, 0, 0);

}  // namespace lumnettest
