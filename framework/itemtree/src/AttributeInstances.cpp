// The one instantiation of every typed attribute class; AttributeImpl.h
// declares them extern for every other file.
#define ZELK_ATTRIBUTE_INSTANCES
#include "zelk/AttributeImpl.h"

ZELK_ATTRIBUTE_CLASSES(, 0)
ZELK_ATTRIBUTE_CLASSES(, 1)
ZELK_CONTEXT_ATTRIBUTE_CLASSES()
