#pragma once

// The dependency description and version record a plug-in hands the host.
// Their definitions belong to the item-tree library; the host interface only
// names them.

struct PluginDependencies;
struct PluginVersion;
