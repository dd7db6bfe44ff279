#include "EmulationLayout.h"

#include "tactronixemulation/EmulationGeometry.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"

namespace tactronixemulation {

std::int32_t LayoutButton::actionCode() const {
  if (activate == "RovudivadoScreen") return 1;
  if (activate == "RovudivadoFaders") return 2;
  return 0;
}

const LayoutButton* LayoutArea::buttonAt(std::int32_t x, std::int32_t y) const {
  for (const LayoutButton& button : buttons) {
    if (geometry::cellContains(geometry::gridCell(button.column, button.row, button.width), x, y)) return &button;
  }
  return nullptr;
}

namespace {

LayoutArea readArea(const xml::Node& node) {
  LayoutArea area;
  area.name = node.findNode("Name")->getTextNarrow();
  std::unique_ptr<xml::Nodes> buttons = node.findNodes("Buttons/Button");
  for (std::int32_t i = 0; i < buttons->getCount(); ++i) {
    std::unique_ptr<xml::Node> button = buttons->getAt(i);
    LayoutButton read;
    read.name = button->findNode("Name")->getTextNarrow();
    if (button->hasNode("Activate")) read.activate = button->findNode("Activate")->getTextNarrow();
    read.column = button->findNode("Position/X")->getValueAsLong();
    read.row = button->findNode("Position/Y")->getValueAsLong();
    if (button->hasNode("Position/Width") && !button->findNode("Position/Width")->getText().empty())
      read.width = button->findNode("Position/Width")->getValueAsLong();
    if (read.width == 0) read.width = 1;
    area.buttons.push_back(std::move(read));
  }
  return area;
}

}  // namespace

void EmulationLayout::read(xml::Xml& xml, const std::wstring& path,
                           const std::function<void(const std::wstring&)>& reportFault) {
  std::unique_ptr<xml::Document> document = xml.createDocument();
  try {
    document->load(path);
  } catch (const xml::OpenFailedException& failure) {
    reportFault(failure.getMessage());
    return;
  }
  std::unique_ptr<xml::Nodes> areas;
  try {
    areas = document->findNodes(L"Areas/Area");
  } catch (const xml::NotFoundException& failure) {
    reportFault(failure.getMessage());
    return;
  }
  for (std::int32_t i = 0; i < areas->getCount(); ++i) {
    try {
      areas_.push_back(readArea(*areas->getAt(i)));
    } catch (const xml::NotFoundException& failure) {
      reportFault(failure.getMessage());
      return;
    } catch (const xml::BadTypeException& failure) {
      reportFault(failure.getMessage());
      return;
    }
  }
}

const LayoutArea* EmulationLayout::area(const std::string& name) const {
  for (const LayoutArea& candidate : areas_) {
    if (candidate.name == name) return &candidate;
  }
  return nullptr;
}

}  // namespace tactronixemulation
