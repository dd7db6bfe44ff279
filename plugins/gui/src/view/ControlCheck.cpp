#include "guiview/ControlCheck.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text.h"
#include "zelk/ImageList.h"

namespace guiview {

namespace draw = plat::draw;

namespace {

// A name or a text on one line of the file: tabs and line breaks as blanks.
std::string field(const std::wstring& text) {
  // The replaced characters are single bytes in UTF-8 and never occur inside a longer sequence, so
  // going byte by byte cannot damage other characters.
  std::string utf8 = plat::toUtf8(text);
  for (char& c : utf8)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return utf8;
}

}  // namespace

// One control's view of the controls library: every look-up and every cell
// drawn written down, the answers the library's.
class ControlCheck::Library final : public zelk::ControlsLibrary {
 public:
  Library(ControlCheck& check, std::string label, zelk::ControlsLibrary& library)
      : check_(check), label_(std::move(label)), library_(library) {}

  // The real library is asked every time, so its null answer reaches the control unchanged. The
  // wrapper is made once per name and kept, which gives the control a stable pointer and lets the
  // set of cells already seen survive between calls.
  zelk::ImageList* GetImageList(const std::wstring& name) override {
    check_.write(label_ + "\tlist\t" + field(name));
    zelk::ImageList* held = library_.GetImageList(name);
    if (held == nullptr) return nullptr;
    std::unique_ptr<List>& list = lists_[name];
    if (!list) list = std::make_unique<List>(*this, field(name), *held);
    return list.get();
  }
  draw::Colour GetColor(const std::wstring& name) override {
    check_.write(label_ + "\tcolour\t" + field(name));
    return library_.GetColor(name);
  }
  const draw::Font* GetFont(const std::wstring& name) override {
    check_.write(label_ + "\tfont\t" + field(name));
    return library_.GetFont(name);
  }

 private:
  // Forwards to the real list, to which it holds only a reference, so that list must outlive the
  // wrapper.
  class List final : public zelk::ImageList {
   public:
    List(Library& owner, std::string name, zelk::ImageList& list)
        : owner_(owner), name_(std::move(name)), list_(list) {}
    void Draw(draw::DrawContext& target, int cell, const draw::Point& at, int style) override {
      drawn(cell);
      list_.Draw(target, cell, at, style);
    }
    void DrawEx(draw::DrawContext& target, int cell, const draw::Point& at, draw::Colour background,
                draw::Colour foreground, int style) override {
      drawn(cell);
      list_.DrawEx(target, cell, at, background, foreground, style);
    }
    void DrawAlpha(draw::DrawContext& target, int cell, const draw::Point& at) override {
      drawn(cell);
      list_.DrawAlpha(target, cell, at);
    }
    bool HasAlpha() override { return list_.HasAlpha(); }
    int Width() override { return list_.Width(); }
    int Height() override { return list_.Height(); }

   private:
    // A cell is reported on its first drawing only, whichever of the three draw calls it came
    // through; repeated paints cost one set look-up and build no string.
    void drawn(int cell) {
      if (cells_.insert(cell).second)
        owner_.check_.write(owner_.label_ + "\tcell\t" + name_ + "\t" + std::to_string(cell));
    }
    Library& owner_;
    std::string name_;
    zelk::ImageList& list_;
    std::set<int> cells_;
  };

  ControlCheck& check_;
  std::string label_;
  zelk::ControlsLibrary& library_;
  std::map<std::wstring, std::unique_ptr<List>> lists_;
};

// A null result means that checking is off: the variable is unset or empty, or the file did not
// open. Callers test the pointer and hand out the plain library instead.
std::unique_ptr<ControlCheck> ControlCheck::fromEnvironment() {
  const char* file = std::getenv("ZELK_CONTROLS_CHECK");
  if (file == nullptr || *file == '\0') return nullptr;
  auto check = std::make_unique<ControlCheck>(file);
  if (!check->open()) return nullptr;
  return check;
}

// Append mode keeps the lines of earlier runs; written_ knows only this object's lines, so a new
// run can repeat them.
ControlCheck::ControlCheck(const std::string& file) : out_(file, std::ios::app | std::ios::binary) {}

// Defined here because the owned Library objects can only be destroyed where that class is
// complete.
ControlCheck::~ControlCheck() = default;

// One recorder per label, made on first use. Later calls with the same label return it with the
// library it was first given. The reference stays valid for as long as this object lives.
zelk::ControlsLibrary& ControlCheck::libraryFor(const std::string& label, zelk::ControlsLibrary& library) {
  std::unique_ptr<Library>& own = libraries_[label];
  if (!own) own = std::make_unique<Library>(*this, label, library);
  return *own;
}

void ControlCheck::textDrawn(const std::string& label, const std::wstring& text, const draw::Rect& rect,
                             std::uint32_t format, const draw::Font& font, draw::Size size) {
  namespace flag = draw::text;
  if (text.empty()) return;
  // Where the lines lie: their extent placed in the rectangle as the
  // format places it (a single line centred or at the bottom, the block
  // centred or right-aligned across).
  measure_.selectFont(font);
  // Measured on a copy, since CalcRect overwrites the rectangle and the original is still needed
  // for placing.
  draw::Rect extent = rect;
  measure_.drawText(text, extent, format | flag::CalcRect);
  const int width = extent.width(), height = extent.height();
  int left = rect.left, top = rect.top;
  if ((format & flag::Center) != 0)
    left += (rect.width() - width) / 2;
  else if ((format & flag::Right) != 0)
    left = rect.right - width;
  if ((format & flag::SingleLine) != 0 && (format & flag::VCenter) != 0)
    top += (rect.height() - height) / 2;
  else if ((format & flag::SingleLine) != 0 && (format & flag::Bottom) != 0)
    top = rect.bottom - height;
  // Without NoClip the rectangle cuts what lies beyond it: only the part
  // inside it can reach past the control's edges.
  draw::Rect lines{left, top, left + width, top + height};
  if ((format & flag::NoClip) == 0)
    lines = {std::max(lines.left, rect.left), std::max(lines.top, rect.top), std::min(lines.right, rect.right),
             std::min(lines.bottom, rect.bottom)};
  // Clipping can leave nothing, and text that is not visible cannot reach past an edge.
  if (lines.right <= lines.left || lines.bottom <= lines.top) return;
  if (lines.left >= 0 && lines.top >= 0 && lines.right <= size.cx && lines.bottom <= size.cy) return;
  write(label + "\ttext\t" + field(text) + "\t" + std::to_string(lines.left) + "," + std::to_string(lines.top) + "," +
        std::to_string(lines.right) + "," + std::to_string(lines.bottom) + "\t" + std::to_string(size.cx) + "x" +
        std::to_string(size.cy));
}

void ControlCheck::paintedBlank(const std::string& label) { write(label + "\tblank"); }

void ControlCheck::write(const std::string& line) {
  // Paints repeat the same lines constantly; the set keeps the file to one of each.
  if (!written_.insert(line).second) return;
  // Flushed line by line so that what was written survives a crash in a control.
  out_ << line << '\n' << std::flush;
}

}  // namespace guiview
