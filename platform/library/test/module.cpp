// The smallest library the loader tests load: one plain exported function.

#include "platform/api.h"

extern "C" ZELK_EXPORT int zelkTestSum(int a, int b) { return a + b; }
