#pragma once

// The checking mode of the hosted controls: with ZELK_CONTROLS_CHECK naming
// a file, every control the loader makes asks the controls library through a
// library of its own that writes down, as lines of that file, each colour,
// font and image-list name it asks for and each cell it draws; its paints
// write each text whose lines, placed in its rectangle as the drawing places
// them, leave the control's, and a hosted control
// without a control object (its library missing or refusing) writes that it
// painted blank. Each line once, UTF-8, tab-separated, the control's label
// first ("BAY/CONTROL (DEFINITION)"):
//   LABEL  colour|font|list  NAME
//   LABEL  cell  LIST  CELL
//   LABEL  text  TEXT  LEFT,TOP,RIGHT,BOTTOM  WIDTHxHEIGHT   (where its lines lie, the control's size)
//   LABEL  blank
// The gallery judges the names against the model's library, which only it
// reads. Made by the loader's init on the main thread; afterwards only the
// GUI thread, which owns the loader, calls it, and the lines are flushed as
// they are written so a reader on another process sees each one whole.

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/draw/context.h"
#include "platform/draw/font.h"
#include "platform/draw/surface.h"
#include "platform/draw/types.h"
#include "zelk/ControlsLibrary.h"

namespace guiview {

class ControlCheck {
 public:
  // The file ZELK_CONTROLS_CHECK names, appended to; null when it is unset or
  // the file cannot be opened.
  static std::unique_ptr<ControlCheck> fromEnvironment();
  explicit ControlCheck(const std::string& file);
  ~ControlCheck();
  ControlCheck(const ControlCheck&) = delete;
  ControlCheck& operator=(const ControlCheck&) = delete;

  bool open() const { return out_.is_open(); }
  // The library the control of that label asks, forwarding to library; kept
  // for the life of the check (past every control's).
  zelk::ControlsLibrary& libraryFor(const std::string& label, zelk::ControlsLibrary& library);
  // A text drawn into rect with the format and font by a control of the
  // size given; written when its lines leave the control.
  void textDrawn(const std::string& label, const std::wstring& text, const plat::draw::Rect& rect, std::uint32_t format,
                 const plat::draw::Font& font, plat::draw::Size size);
  void paintedBlank(const std::string& label);

  void write(const std::string& line);

 private:
  class Library;
  std::ofstream out_;
  plat::draw::Surface scratch_{1, 1};  // where the texts are measured
  plat::draw::DrawContext measure_{scratch_};
  std::set<std::string> written_;
  std::map<std::string, std::unique_ptr<Library>> libraries_;
};

}  // namespace guiview
