#pragma once

// The start of "GraphicalUI": one bay per physical-desk bay with its strips,
// then the folder system/graphicalui (system/graphicalui_<model> where that
// exists): "GraphicalUI.xml" gives the bays' and strips' attributes and the
// Tactronix control positions per bay type, each other "*.xml" file with the
// root "Screens" the screens, read for every bay in turn.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GraphicalUITree.h"
#include "physicaldesk/PhysicalDesk.h"
#include "xml/Node.h"
#include "xml/Xml.h"

namespace graphicalui {

// One cell of a bay type's Tactronix control positions.
struct TactronixPosition {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::wstring elementIndex;
};
using TactronixPositions = std::map<std::string, std::vector<TactronixPosition>>;

// Where the load stands: the file and the element being read, for the report
// of the error that ends it.
struct LoadPlace {
  std::wstring file;
  std::wstring element;
};

// Everything the load needs of the host.
struct LoadSources {
  physicaldesk::PhysicalDesk* desk = nullptr;
  xml::Xml* xml = nullptr;
  std::wstring mainDirectory;
  std::wstring productName;
};

// Builds the model into root. A fault ends the load: report gets the fault's
// text with the file and element it was met in, and the answer is false;
// what was built before it stays.
bool loadGraphicalUI(GraphicalUIImpl& root, const LoadSources& sources,
                     const std::function<void(const std::wstring&)>& report);

// The graphical-UI folder for the model: below mainDirectory,
// "system\graphicalui_<model>" when that folder exists, else
// "system\graphicalui".
std::wstring graphicalUIFolder(const std::wstring& mainDirectory, const std::wstring& productName);

// The positions of every "GraphicalUI/Bays/Bay" of the document, by bay type;
// the first "Bay" of a type gives its list.
TactronixPositions readTactronixPositions(const xml::Node& bays, LoadPlace& place);

// Reads the screens of a "Screens" element that apply to the bay (by the
// physical bay's "Bay Type") into the bay.
void readScreens(const xml::Node& screens, BayImpl& bay, const physicaldesk::Bay& physical,
                 const TactronixPositions& positions, LoadPlace& place);

}  // namespace graphicalui
