/*
 * Records which colours, fonts, image lists and cells a control asks for, and turns that record
 * into fault lines. RecordingLibrary writes names into an Asked, and its List wrappers add the
 * cell numbers as they are drawn; faultsOf and unasked then hold the record against the library.
 * On the input side, readCases and controlLibraries parse tab-separated tables, and feed turns a
 * type word and a text into one typed SetAttribute call. The recorder keeps references to the
 * library and the Asked, so both must outlive it.
 */
#include "controlscheck/Completeness.h"

#include <climits>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <fstream>
#include <locale>
#include <sstream>

#include "platform/text.h"

namespace controlscheck {

namespace draw = plat::draw;

// --- RecordingLibrary ---

class RecordingLibrary::List final : public zelk::ImageList {
 public:
  // The set is an element of Asked::cells; std::map does not move its elements, so the reference
  // holds while other lists are added.
  List(zelk::ImageList* list, std::set<int>& cells) : list_(list), cells_(cells) {}
  void Draw(draw::DrawContext& target, int cell, const draw::Point& at, int style) override {
    // Noted before the forward, so the number is on record whatever the real list does with it.
    cells_.insert(cell);
    if (list_ != nullptr) list_->Draw(target, cell, at, style);
  }
  void DrawEx(draw::DrawContext& target, int cell, const draw::Point& at, draw::Colour background,
              draw::Colour foreground, int style) override {
    cells_.insert(cell);
    if (list_ != nullptr) list_->DrawEx(target, cell, at, background, foreground, style);
  }
  void DrawAlpha(draw::DrawContext& target, int cell, const draw::Point& at) override {
    cells_.insert(cell);
    if (list_ != nullptr) list_->DrawAlpha(target, cell, at);
  }
  bool HasAlpha() override { return list_ != nullptr && list_->HasAlpha(); }
  int Width() override { return list_ != nullptr ? list_->Width() : 0; }
  int Height() override { return list_ != nullptr ? list_->Height() : 0; }

 private:
  zelk::ImageList* list_;
  std::set<int>& cells_;
};

RecordingLibrary::RecordingLibrary(const controlslibrary::Library& library, Asked& asked)
    : library_(library), asked_(asked) {}

// Defaulted here, not in the header, because destroying the unique_ptr members needs the complete
// List.
RecordingLibrary::~RecordingLibrary() = default;

zelk::ImageList* RecordingLibrary::GetImageList(const std::wstring& name) {
  // Recorded before the look-up, so a name the library lacks still reaches faultsOf. Such a name
  // gets no wrapper and no cells entry, and so yields one fault for the name and none for cells.
  asked_.lists.insert(name);
  zelk::ImageList* held = library_.imageList(name);
  if (held == nullptr) return nullptr;
  // One wrapper per name: a repeated request returns the same pointer, which this map owns and
  // which dies with the recorder.
  std::unique_ptr<List>& list = lists_[name];
  if (!list) list = std::make_unique<List>(held, asked_.cells[name]);
  return list.get();
}

draw::Colour RecordingLibrary::GetColor(const std::wstring& name) {
  asked_.colours.insert(name);
  return library_.colour(name);
}

const draw::Font* RecordingLibrary::GetFont(const std::wstring& name) {
  asked_.fonts.insert(name);
  return library_.font(name);
}

// --- faults ---

std::vector<std::string> faultsOf(const Asked& asked, const controlslibrary::Library& library, const std::string& who) {
  std::vector<std::string> faults;
  const std::string model = plat::toUtf8(library.productName());
  // Colours are checked by name against the library's table, since a returned Colour has no null
  // to test as fonts and lists do.
  std::set<std::wstring> colours;
  for (const auto& [name, colour] : library.colours())
    colours.insert(name);
  for (const std::wstring& name : asked.colours)
    if (!colours.contains(name))
      faults.push_back(who + " asks for the colour '" + plat::toUtf8(name) + "', which the " + model + " lacks");
  for (const std::wstring& name : asked.fonts)
    if (library.font(name) == nullptr)
      faults.push_back(who + " asks for the font '" + plat::toUtf8(name) + "', which the " + model + " lacks");
  for (const std::wstring& name : asked.lists)
    if (library.imageList(name) == nullptr)
      faults.push_back(who + " asks for the image list '" + plat::toUtf8(name) + "', which the " + model + " lacks");
  for (const auto& [name, cells] : asked.cells) {
    const controlslibrary::ImageListImpl* list = library.imageList(name);
    // Cells count from 0: with a count of 4, cell 3 passes and cell 4 is a fault.
    const int count = list != nullptr ? list->count() : 0;
    for (int cell : cells)
      if (cell >= count)
        faults.push_back(who + " draws cell " + std::to_string(cell) + " of '" + plat::toUtf8(name) + "', which has " +
                         std::to_string(count) + " on the " + model);
  }
  return faults;
}

std::vector<std::wstring> unasked(const std::vector<Asked>& asked, const controlslibrary::Library& library) {
  // The union over all askers, so one request from one control is enough to keep a list out of the
  // result.
  std::set<std::wstring> all;
  for (const Asked& each : asked)
    all.insert(each.lists.begin(), each.lists.end());
  std::vector<std::wstring> left;
  for (const controlslibrary::ImageListEntry& entry : library.imageListEntries())
    if (!all.contains(entry.name)) left.push_back(entry.name);
  return left;
}

// --- values ---

namespace {

// Splits at each bar after removing one outer pair of braces: "{1|2|3}" gives three elements and
// "{}" none. Empty elements are kept, so "a||b" gives three and "1|" gives two.
std::vector<std::wstring> elements(std::wstring text) {
  if (text.size() >= 2 && text.front() == L'{' && text.back() == L'}') text = text.substr(1, text.size() - 2);
  std::vector<std::wstring> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find(L'|', start);
    parts.push_back(text.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
    if (bar == std::wstring::npos) return parts;
    start = bar + 1;
  }
}

bool longOf(const std::wstring& text, std::int32_t& value) {
  wchar_t* end = nullptr;
  // Read wider than the result so that 3000000000 is seen as out of range. Text without digits
  // leaves end at the start, and "12x" leaves it on the x; both are refused, with value untouched.
  const long long read = std::wcstoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != L'\0' || read < INT32_MIN || read > INT32_MAX) return false;
  value = std::int32_t(read);
  return true;
}

bool doubleOf(const std::wstring& text, double& value) {
  std::wistringstream in(text);
  // The stream would otherwise take the global locale, where the decimal sign may be a comma.
  in.imbue(std::locale::classic());
  in >> value;
  // Reaching the end proves the whole text was read: "1.5" passes, "1.5x" does not.
  return !in.fail() && in.eof();
}

}  // namespace

bool feed(zelk::Control& control, const Value& value, const Place& place) {
  std::wstring type;
  for (wchar_t c : value.type)
    type += wchar_t(std::towlower(c));
  if (type == L"long") {
    std::int32_t number = 0;
    return longOf(value.text, number) && control.SetAttribute(value.id, number);
  }
  if (type == L"double") {
    double number = 0;
    return doubleOf(value.text, number) && control.SetAttribute(value.id, number);
  }
  if (type == L"string") return control.SetAttribute(value.id, value.text);
  // This type word and the next ignore the value's own text and take the string from place.
  if (type == L"programfolder") return control.SetAttribute(value.id, place.programFolder);
  if (type == L"productname") return control.SetAttribute(value.id, place.productName);
  if (type == L"longarray") {
    // Each element is parsed straight into its new slot; one that does not read refuses the whole
    // array before the control is touched.
    std::vector<std::int32_t> numbers;
    for (const std::wstring& element : elements(value.text))
      if (!longOf(element, numbers.emplace_back())) return false;
    return control.SetAttribute(value.id, numbers);
  }
  if (type == L"doublearray") {
    std::vector<double> numbers;
    for (const std::wstring& element : elements(value.text))
      if (!doubleOf(element, numbers.emplace_back())) return false;
    return control.SetAttribute(value.id, numbers);
  }
  if (type == L"stringarray") return control.SetAttribute(value.id, elements(value.text));
  return false;
}

std::vector<Case> readCases(const std::filesystem::path& table) {
  std::vector<Case> cases;
  std::ifstream in(table, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');)
      fields.push_back(field);
    // getline gives no field after a trailing tab, so an empty value arrives as three fields; it
    // is accepted and its text becomes empty below.
    if (fields.size() < 3) continue;
    const std::wstring name = plat::fromUtf8(fields[0]);
    // Only the last case is compared, so lines of a case must stand together; a name that returns
    // after another one starts a new case.
    if (cases.empty() || cases.back().name != name) cases.push_back({name, {}});
    // Handled before the id is parsed, so the id field of a size line may hold anything. A size
    // that does not read or is not positive leaves the earlier one in place.
    if (fields[2] == "size") {
      int width = 0, height = 0;
      if (fields.size() > 3 && std::sscanf(fields[3].c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
        cases.back().size = {width, height};
      continue;
    }
    std::int32_t id = 0;
    if (!longOf(plat::fromUtf8(fields[1]), id)) continue;
    cases.back().values.push_back(
        {std::int16_t(id), plat::fromUtf8(fields[2]), fields.size() > 3 ? plat::fromUtf8(fields[3]) : L""});
  }
  return cases;
}

std::vector<BuiltLibrary> controlLibraries(const std::filesystem::path& index) {
  std::vector<BuiltLibrary> libraries;
  std::ifstream in(index, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');)
      fields.push_back(field);
    // The third field must match exactly; other lines are passed over.
    if (fields.size() < 3 || fields[2] != "CreateControl") continue;
    BuiltLibrary library{plat::fromUtf8(fields[0]), fields[1], {}};
    if (fields.size() > 3) {
      std::istringstream tables(fields[3]);
      // Comma-separated paths; empty pieces are dropped, so "a,,b" gives two tables.
      for (std::string table; std::getline(tables, table, ',');)
        if (!table.empty()) library.tables.emplace_back(table);
    }
    libraries.push_back(std::move(library));
  }
  return libraries;
}

}  // namespace controlscheck
