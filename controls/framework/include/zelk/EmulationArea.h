#pragma once

// One area of the on-screen desk emulation's button layout: the buttons and
// the printed labels of one panel part ("TopLeft", "BottomRightFKeys", ...)
// as the layout files system/emulation/buttons.xml and labels.xml below the
// program folder place them on the emulation's grid, read for one model
// (an element whose "ProductName" list does not contain the model's name is
// left out, on every step below the area).
//
// The controls of the fader bays, the control bay and the master section
// read their areas once, when they are initialised, and only walk the
// records while drawing. GUI thread only, like every control.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/draw/types.h"
#include "platform/xml.h"

namespace zelk {

// A button of the layout: its shape ("TYPE_ROUND", ...), its grid cell, its
// caption ("%n%" breaks it into two lines), the name "LED_<N>" of the lamp
// that lights it and the image-cell names of its unlit and its lit state.
struct EmulationButton {
  std::wstring shape;
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::wstring caption;
  std::wstring ledIndex;
  std::wstring inactiveLed;
  std::wstring activeLed;
};

// A printed label: its shape ("TYPE_LABEL_1", ...), grid cell and text.
struct EmulationLabel {
  std::wstring shape;
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::wstring text;
};

// The cell of the grid at a column and a row counted from 0: 46 by 46
// pixels, 54 pixels from one column to the next and 47 from one row to the
// next, the first at (13, 1). The emulation's mouse finds a button in the
// same cell.
ZELK_EXPORT plat::draw::Rect GridRectangle(std::int32_t column, std::int32_t row);

class ZELK_EXPORT Area {
 public:
  // An area without name and records, read for the model.
  explicit Area(std::wstring modelName);
  virtual ~Area();
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;

  const std::wstring& name() const { return name_; }
  const std::wstring& modelName() const { return modelName_; }
  const std::vector<EmulationButton>& buttons() const { return buttons_; }
  const std::vector<EmulationLabel>& labels() const { return labels_; }

  // The area's name from the area element's "Name", and its buttons
  // ("Buttons/Button") or labels ("Labels/Label") the model sees, appended
  // in file order. A record lacking one of its children keeps that field
  // empty (a position 0); the answer is how many records lacked one.
  std::int32_t ReadButtons(const plat::XmlNode& area);
  std::int32_t ReadLabels(const plat::XmlNode& area);

  // The relative path with the model filter after every step:
  // "Buttons/Button" becomes "Buttons[filter]/Button[filter]".
  std::wstring FilterPath(const std::wstring& path) const;

 private:
  std::wstring name_;
  std::wstring modelName_;
  std::vector<EmulationButton> buttons_;
  std::vector<EmulationLabel> labels_;
};

// The layout file of the program folder: the folder, "\system\emulation\"
// and the file's name.
ZELK_EXPORT std::wstring EmulationLayoutPath(const std::wstring& programFolder, const std::wstring& file);
// The model's variant of a layout file ("buttons.xml" of "Ke1":
// buttons_Ke1.xml) when the folder holds one in any case of its name, else
// the plain file.
ZELK_EXPORT std::wstring EmulationModelLayoutPath(const std::wstring& programFolder, const std::wstring& file,
                                                  const std::wstring& modelName);

// A layout file read whole, or none when it is missing or not well-formed
// (traced with its reason).
ZELK_EXPORT std::optional<plat::XmlDocument> LoadEmulationLayout(const std::wstring& path);
// The "Areas/Area" elements of a layout, in file order, unfiltered.
ZELK_EXPORT std::vector<plat::XmlNode> EmulationLayoutAreas(const plat::XmlDocument& layout);
// The text of an area element's "Name" (empty when it has none).
ZELK_EXPORT std::wstring EmulationAreaName(const plat::XmlNode& area);
// Traces, once for the file, that records of it lacked children.
ZELK_EXPORT void TraceIncompleteRecords(const std::wstring& path, std::int32_t count);

}  // namespace zelk
