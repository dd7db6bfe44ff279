#pragma once

// Symbols of our shared libraries are hidden unless marked. Interfaces, their
// exception types and every function another library calls carry ZELK_EXPORT,
// so that type identity (dynamic_cast, catch) holds across dlopen'ed modules.
#define ZELK_EXPORT __attribute__((visibility("default")))
