// The one instantiation of every typed attribute class; AttributeImpl.h
// declares them extern for every other file.
#define ZELK_ATTRIBUTE_INSTANCES
#include "zelk/AttributeImpl.h"

ZELK_ATTRIBUTE_CLASSES(, 0)
ZELK_ATTRIBUTE_CLASSES(, 1)
ZELK_CONTEXT_ATTRIBUTE_CLASSES()

// The objects a tree holds most fill their size classes of the attribute
// store (8 bytes apart) exactly: a long or a double attribute is a table
// pointer, one word for its name or listeners, and its value.
static_assert(sizeof(AttributeLongImpl<0>) == 24 && sizeof(AttributeLongImpl<1>) == 24);
static_assert(sizeof(AttributeDoubleImpl<0>) == 24 && sizeof(AttributeDoubleImpl<1>) == 24);
