#include "zelktest/control_kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "controlslibrary/ImageListImpl.h"
#include "controlslibrary/Library.h"
#include "platform/draw/image_strip.h"
#include "platform/text.h"

namespace zelktest {

namespace draw = plat::draw;
namespace stdfs = std::filesystem;

namespace {

stdfs::path builtFolder() {
  const char* folder = std::getenv("ZELK_OUT_DIR");
  if (folder == nullptr || *folder == '\0') throw std::runtime_error("ZELK_OUT_DIR is not set");
  return folder;
}

std::string hex(draw::Colour colour) {
  return "RGB(" + std::to_string(draw::redOf(colour)) + ", " + std::to_string(draw::greenOf(colour)) + ", " +
         std::to_string(draw::blueOf(colour)) + ")";
}

}  // namespace

void PrintTo(const DrawnCell& cell, std::ostream* out) {
  static const char* const kModes[] = {"plain", "ex", "alpha"};
  *out << "'" << plat::toUtf8(cell.list) << "' cell " << cell.cell << " at (" << cell.at.x << ", " << cell.at.y << ") "
       << kModes[int(cell.mode)];
  if (cell.style != 0) *out << " style " << cell.style;
}

// --- RecordingControlsLibrary ---

// A list of the table (owned) or of the model's library, writing down each
// cell it is asked to draw before drawing it.
class RecordingControlsLibrary::List final : public zelk::ImageList {
 public:
  List(RecordingControlsLibrary& owner, std::wstring name, zelk::ImageList* held,
       std::unique_ptr<controlslibrary::ImageListImpl> own = nullptr)
      : owner_(owner), name_(std::move(name)), own_(std::move(own)), held_(own_ ? own_.get() : held) {}

  void Draw(draw::DrawContext& target, int cell, const draw::Point& at, int style) override {
    owner_.cells_.push_back({name_, cell, at, DrawnCell::Mode::Plain, style});
    held_->Draw(target, cell, at, style);
  }
  void DrawEx(draw::DrawContext& target, int cell, const draw::Point& at, draw::Colour background,
              draw::Colour foreground, int style) override {
    owner_.cells_.push_back({name_, cell, at, DrawnCell::Mode::Ex, style});
    held_->DrawEx(target, cell, at, background, foreground, style);
  }
  void DrawAlpha(draw::DrawContext& target, int cell, const draw::Point& at) override {
    owner_.cells_.push_back({name_, cell, at, DrawnCell::Mode::Alpha, 0});
    held_->DrawAlpha(target, cell, at);
  }
  bool HasAlpha() override { return held_->HasAlpha(); }
  int Width() override { return held_->Width(); }
  int Height() override { return held_->Height(); }

 private:
  RecordingControlsLibrary& owner_;
  std::wstring name_;
  std::unique_ptr<controlslibrary::ImageListImpl> own_;
  zelk::ImageList* held_;
};

RecordingControlsLibrary::RecordingControlsLibrary() = default;

RecordingControlsLibrary::~RecordingControlsLibrary() = default;

std::unique_ptr<RecordingControlsLibrary> RecordingControlsLibrary::ofModel(const std::wstring& model) {
  auto library = std::make_unique<RecordingControlsLibrary>();
  library->model_ = std::make_unique<controlslibrary::Library>();
  const std::wstring folder = plat::fromUtf8((builtFolder() / "system" / "controls" / "ControlsLibrary").string());
  if (!library->model_->create(folder, model))
    throw std::runtime_error("the controls library of " + plat::toUtf8(model) + " does not read whole");
  return library;
}

void RecordingControlsLibrary::addColour(const std::wstring& name, draw::Colour colour) { colourTable_[name] = colour; }

void RecordingControlsLibrary::addFont(const std::wstring& name, const draw::Font& font) {
  fontTable_.insert_or_assign(name, font);
}

void RecordingControlsLibrary::addList(const std::wstring& name, int width, int height, int count, bool alpha,
                                       draw::Colour colour) {
  draw::Surface strip(width * count, height);
  strip.fill(colour);
  auto own = std::make_unique<controlslibrary::ImageListImpl>(
      alpha ? draw::ImageStrip::alpha(std::move(strip), width, height, count)
            : draw::ImageStrip::plain(std::move(strip), width, height, count),
      alpha);
  listTable_[name] = std::make_unique<List>(*this, name, nullptr, std::move(own));
}

zelk::ImageList* RecordingControlsLibrary::GetImageList(const std::wstring& name) {
  lists_.push_back(name);
  if (const auto found = listTable_.find(name); found != listTable_.end()) return found->second.get();
  if (model_ == nullptr) return nullptr;
  zelk::ImageList* held = model_->imageList(name);
  if (held == nullptr) return nullptr;
  std::unique_ptr<List>& list = listTable_[name];
  list = std::make_unique<List>(*this, name, held);
  return list.get();
}

draw::Colour RecordingControlsLibrary::GetColor(const std::wstring& name) {
  colours_.push_back(name);
  if (const auto found = colourTable_.find(name); found != colourTable_.end()) return found->second;
  return model_ != nullptr ? model_->colour(name) : draw::rgb(0, 0, 0);
}

const draw::Font* RecordingControlsLibrary::GetFont(const std::wstring& name) {
  fonts_.push_back(name);
  if (const auto found = fontTable_.find(name); found != fontTable_.end()) return &found->second;
  return model_ != nullptr ? model_->font(name) : nullptr;
}

std::vector<DrawnCell> RecordingControlsLibrary::cellsOf(const std::wstring& list) const {
  std::vector<DrawnCell> found;
  for (const DrawnCell& cell : cells_)
    if (cell.list == list) found.push_back(cell);
  return found;
}

void RecordingControlsLibrary::clear() {
  colours_.clear();
  fonts_.clear();
  lists_.clear();
  cells_.clear();
}

std::wstring RecordingControlsLibrary::fontName(const draw::Font& font) const {
  for (const auto& [name, held] : fontTable_)
    if (held == font) return name;
  if (model_ != nullptr)
    for (const auto& [name, held] : model_->fonts())
      if (held == font) return name;
  return L"";
}

// --- ControlUnderTest ---

stdfs::path ControlUnderTest::modulePath(const std::string& library) {
  return builtFolder() / "controls" / "bin_release" / (library + ".so");
}

ControlUnderTest::ControlUnderTest(const std::string& library, zelk::ControlsLibrary& controls) {
  module_ = plat::Library::load(plat::fromUtf8(modulePath(library).string()));
  if (!module_) throw std::runtime_error(library + " does not load: " + plat::toUtf8(plat::Library::lastError()));
  auto* create = module_.function<CreateControlFunction>("CreateControl");
  if (create == nullptr) throw std::runtime_error(library + " exports no CreateControl");
  control_ = create(&controls);
  if (control_ == nullptr) throw std::runtime_error(library + " made no control");
}

ControlUnderTest::~ControlUnderTest() {
  if (control_ != nullptr) control_->Release();
}

void ControlUnderTest::initialize(int width, int height) {
  size_ = {width, height};
  control_->Initialize(width, height);
}

const draw::Surface& ControlUnderTest::paint() {
  picture_ = std::make_unique<draw::Surface>(size_.cx, size_.cy);
  picture_->fill(draw::rgb(0, 0, 0));
  draw::DrawContext dc(*picture_);
  draw::TextRecording recording;
  control_->Paint(dc, size_.cx, size_.cy, false);
  texts_ = recording.texts();
  return *picture_;
}

const draw::DrawnText* ControlUnderTest::textDrawn(const std::wstring& text) const {
  for (const draw::DrawnText& drawn : texts_)
    if (drawn.text == text) return &drawn;
  return nullptr;
}

// --- pixels ---

void expectPixel(const draw::Surface& picture, int x, int y, draw::Colour colour, std::source_location where) {
  const draw::Colour found = picture.pixel(x, y) & 0xFFFFFF;
  if (found == colour) return;
  ADD_FAILURE_AT(where.file_name(), int(where.line()))
      << "pixel (" << x << ", " << y << ") is " << hex(found) << ", not " << hex(colour);
}

int pixelsOf(const draw::Surface& picture, const draw::Rect& rect, draw::Colour colour) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      count += (picture.pixel(x, y) & 0xFFFFFF) == colour;
  return count;
}

bool samePicture(const draw::Surface& a, const draw::Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

void expectFilled(const draw::Surface& picture, const draw::Rect& rect, draw::Colour colour,
                  std::source_location where) {
  int wrong = 0;
  std::ostringstream first;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const draw::Colour found = picture.pixel(x, y) & 0xFFFFFF;
      if (found == colour) continue;
      if (wrong++ == 0) first << "(" << x << ", " << y << ") is " << hex(found);
    }
  if (wrong == 0) return;
  ADD_FAILURE_AT(where.file_name(), int(where.line()))
      << wrong << " pixels of (" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
      << ") are not " << hex(colour) << "; the first, " << first.str();
}

}  // namespace zelktest
