#pragma once

// The dependency description and version record a plug-in hands the host,
// defined by the item-tree library.

#include "zelk/PluginDependency.h"
#include "zelk/PluginVersion.h"
