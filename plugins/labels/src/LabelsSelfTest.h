#pragma once

#include "zelk/SelfTest.h"

namespace labels {

// "Testing Input Channel Labels" and "Testing VCA Channel Labels": the
// defaults an input channel "10" and a VCA "2 VCA" get, on stand-alone items;
// anything thrown fails with "Testing Channel Labels failed".
void runLabelsSelfTest(zelk::SelfTest& output);

}  // namespace labels
