#pragma once

// The control-bay layout of the emulation, system/emulation/buttons.xml (the
// Xml service prefers the model's variant, buttons_Ke1.xml on the Ke1): the
// areas "TopLeft", "TopRight", "BottomLeft" and "BottomRightBusses", each a
// list of buttons of the control bay with their activation word and their
// cells in the grid of EmulationGeometry.h.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xml {
class Xml;
}

namespace tactronixemulation {

struct LayoutButton {
  std::string name;
  std::string activate;  // "RovudivadoScreen", "RovudivadoFaders", "Nothing" or empty
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::int32_t width = 1;

  // The action code of the activation word: 1 screens, 2 faders, else 0.
  std::int32_t actionCode() const;
};

struct LayoutArea {
  std::string name;
  std::vector<LayoutButton> buttons;

  // The first button, in file order, whose cell holds the client point; null
  // when none does.
  const LayoutButton* buttonAt(std::int32_t x, std::int32_t y) const;
};

class EmulationLayout {
 public:
  // Reads the file. A file that cannot be opened, or an area that cannot be
  // read, is reported (the text of each fault) and the areas read before it
  // are kept.
  void read(xml::Xml& xml, const std::wstring& path, const std::function<void(const std::wstring&)>& reportFault);

  // Null when the file has no such area.
  const LayoutArea* area(const std::string& name) const;
  const std::vector<LayoutArea>& areas() const { return areas_; }

 private:
  std::vector<LayoutArea> areas_;
};

}  // namespace tactronixemulation
