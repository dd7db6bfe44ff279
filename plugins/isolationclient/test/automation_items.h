#pragma once

// The automation items the isolation client's tests write to: groups and
// items of the automation plug-in's own classes, each with its controls
// ("AutoMode" ...).

#include <string>

#include "AutomationTreeImpl.h"

namespace isolationclient_test {

// The node's child item of the name, with its controls.
template <class Node>
automation::AutomationItemImpl& child(Node& node, const std::string& name) {
  automation::AutomationItemImpl& made = node.itemsImpl().create(name);
  made.giveControls();
  return made;
}

// The item of the name in the tree's group (made with its controls on first use).
inline automation::AutomationItemImpl& item(automation::AutomationTreeImpl& tree, const std::string& group,
                                            const std::string& name) {
  automation::AutomationGroupImpl& made = tree.groupsImpl().group(group);
  made.giveControls();
  return child(made, name);
}

}  // namespace isolationclient_test
