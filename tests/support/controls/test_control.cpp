// The test control module: one control class written to the control
// contract, which draws with the controls library and records every call
// (zelktest/test_controls.h).

#include <cstdlib>
#include <list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/Control.h"
#include "zelk/ControlsLibrary.h"
#include "zelktest/test_controls.h"

namespace {

namespace draw = plat::draw;

zelktest::TestControlLog& log() {
  static zelktest::TestControlLog theLog;
  return theLog;
}

// A library name the environment gives in place of the test's own, so a
// test may draw with names of the real controls library.
std::wstring nameFrom(const char* variable, const wchar_t* otherwise) {
  const char* name = std::getenv(variable);
  if (name == nullptr || *name == '\0') return otherwise;
  std::wstring wide;
  for (const char* c = name; *c != '\0'; ++c)
    wide += wchar_t(static_cast<unsigned char>(*c));
  return wide;
}

std::wstring text(std::int32_t value) { return std::to_wstring(value); }
std::wstring text(const double& value) {
  std::wostringstream out;
  out << value;
  return out.str();
}
std::wstring text(const std::wstring& value) { return value; }
template <class Sequence>
std::wstring text(const Sequence& values) {
  std::wstring joined = L"{";
  for (const auto& value : values) {
    if (joined.size() > 1) joined += L"|";
    joined += text(value);
  }
  return joined + L"}";
}

class TestControl final : public zelk::Control {
 public:
  explicit TestControl(zelk::ControlsLibrary* library) : library_(library), number_(log().created(L"create")) {}

  void Initialize(int width, int height) override {
    log().add(number_, L"initialize " + std::to_wstring(width) + L" " + std::to_wstring(height));
  }

  void Paint(draw::DrawContext& target, int width, int height, bool showStatistics) override {
    log().add(number_, L"paint " + std::to_wstring(width) + L" " + std::to_wstring(height) +
                           (showStatistics ? L" statistics" : L""));
    const draw::Rect all{0, 0, width, height};
    draw::MemoryDC memory(target, all);
    draw::DrawContext& dc = memory.dc();
    const std::wstring background = nameFrom("ZELK_TEST_CONTROL_BACKGROUND", L"");
    const std::wstring ink = nameFrom("ZELK_TEST_CONTROL_TEXT", L"Test Text");
    dc.fillRect(all, !background.empty() ? library_->GetColor(background)
                     : colour_           ? draw::Colour(*colour_)
                                         : library_->GetColor(L"Test Background"));
    if (zelk::ImageList* strip = library_->GetImageList(L"Test Strip"))
      strip->Draw(dc, 0, {width - strip->Width(), 0}, 0);
    const std::wstring fontName = nameFrom("ZELK_TEST_CONTROL_FONT", L"");
    const draw::Font* font = library_->GetFont(fontName.empty() ? ink : fontName);
    if (font != nullptr) dc.selectFont(*font);
    if (!fontName.empty())
      log().add(number_, font == nullptr ? L"font none"
                                         : L"font " + font->face() + L" " + std::to_wstring(font->height()) + L" " +
                                               std::to_wstring(font->weight()));
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(library_->GetColor(ink));
    draw::Rect line{2, 2, width - 2, height};
    for (const auto& [id, value] : strings_) {
      draw::Rect box = line;
      line.top += dc.drawText(value, box, draw::text::SingleLine | draw::text::NoPrefix | draw::text::EndEllipsis);
    }
    if (showStatistics) dc.frameRect(all, library_->GetColor(L"Test Statistics"), 2);
  }

  bool SetAttribute(std::int16_t id, std::int32_t value) override {
    if (id == 1) colour_ = value;
    return record(id, value);
  }
  bool SetAttribute(std::int16_t id, const double& value) override { return record(id, value); }
  bool SetAttribute(std::int16_t id, const std::wstring& value) override {
    strings_[id] = value;
    return record(id, value);
  }
  bool SetAttribute(std::int16_t id, const std::vector<std::int32_t>& value) override { return record(id, value); }
  bool SetAttribute(std::int16_t id, const std::vector<double>& value) override { return record(id, value); }
  bool SetAttribute(std::int16_t id, const std::vector<std::wstring>& value) override { return record(id, value); }
  bool SetAttribute(std::int16_t id, const std::list<std::int32_t>& value) override { return record(id, value); }
  bool SetAttribute(std::int16_t id, const std::list<double>& value) override { return record(id, value); }
  bool SetAttribute(std::int16_t id, const std::list<std::wstring>& value) override { return record(id, value); }

  bool BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<std::int32_t>& values) override {
    return bulk(ids, values);
  }
  bool BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<double>& values) override {
    return bulk(ids, values);
  }
  bool BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<std::wstring>& values) override {
    return bulk(ids, values);
  }

  void Release() override {
    log().released(number_);
    delete this;
  }

 private:
  ~TestControl() = default;

  template <class T>
  bool record(std::int16_t id, const T& value) {
    log().add(number_, L"set " + std::to_wstring(id) + L" " + text(value));
    return true;
  }
  template <class T>
  bool bulk(const std::vector<std::int16_t>& ids, const std::vector<T>& values) {
    log().add(number_, L"bulk " + std::to_wstring(ids.size()));
    bool all = !values.empty();
    for (std::size_t i = 0; i < ids.size() && i < values.size(); ++i)
      all = SetAttribute(ids[i], values[i]) && all;
    return all;
  }

  zelk::ControlsLibrary* library_;
  int number_;
  std::optional<std::int32_t> colour_;
  std::map<std::int16_t, std::wstring> strings_;
};

}  // namespace

ZELK_CONTROL_EXPORT zelk::Control* CreateControl(zelk::ControlsLibrary* library) {
  if (library == nullptr) return nullptr;
  return new TestControl(library);
}

ZELK_CONTROL_EXPORT zelktest::TestControlLog* ZelkTestControlLog() { return &log(); }
