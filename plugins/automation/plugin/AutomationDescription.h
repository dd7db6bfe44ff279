#pragma once

// The automation description (system/automation/AutomationDescription.xml,
// or the running model's own file beside it) read into the root: one
// automation tree per Tree, in file order, its groups filled from the
// items of the other plug-ins' trees that its Paths find.

#include <string>

#include "AutomationTreeImpl.h"

namespace xml {
class Document;
}
namespace zelk {
class Plugins;
}

namespace automation {

// The description file below the main folder.
std::wstring descriptionPath(const std::wstring& mainDirectory);

// Builds the trees of the document into the root, whose trees are empty.
// xml::NotFoundException for a missing FileStructure, tree Name or GroupName;
// zelk::InvalidSearchString for a DynamicRoot of a plug-in that is not
// there; the item tree's zelk::NotFoundException for a declared attribute a
// found item lacks; the tables' connect's exceptions.
void buildAutomation(zelk::Plugins& host, const xml::Document& document, AutomationImpl& root);

}  // namespace automation
