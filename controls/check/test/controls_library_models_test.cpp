// The completeness check on every model (checks of the program models_test,
// zelktest/model_checks.h): every control library the build made is
// created over the model's real controls library, recording, for each of the
// model's control types it draws (their constants fed, then the largest
// index of each picture table a property converts through) and for each
// case of its gallery table, and painted; every name asked must be the
// model's, every cell drawn within its list. The lists nobody asks for are
// told.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>

#include "controlscheck/Completeness.h"
#include "guicontrols/GuiControls.h"
#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/library.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "platform/xml_product.h"
#include "tables/Tables.h"
#include "zelk_test_env.h"
#include "zelktest/model_checks.h"

namespace controls_library_models {

namespace draw = plat::draw;

// The default sizes of a library's definitions for the model, by name; a
// name range "Name{1-32}" by the text before its brace.
std::map<std::string, draw::Size> defaultSizes(const std::wstring& folder, const std::wstring& library,
                                               const std::wstring& model) {
  std::map<std::string, draw::Size> sizes;
  plat::XmlDocument document;
  const plat::XmlProductFilter filter(model);
  // loadFile gives a true value on failure. A library without a readable definition file then has
  // an empty map, and its controls get the fallback size of sizeOf.
  if (document.loadFile(folder + L"\\" + library + L".xml", filter.elements())) return sizes;
  for (const plat::XmlNode& control : filter.select(document.node(), L"Controls/Control")) {
    const auto name = filter.first(control, L"Name");
    const auto width = filter.first(control, L"DefaultSize/Width");
    const auto height = filter.first(control, L"DefaultSize/Height");
    // A definition lacking its name or either dimension is left out, and its type falls back in
    // sizeOf too.
    if (!name || !width || !height) continue;
    std::string key = plat::toUtf8(name->text());
    // Without a brace find gives npos, and substr then keeps the whole name.
    key = key.substr(0, key.find('{'));
    // emplace keeps the first size when two definitions share a key. std::stoi throws on text that
    // does not start with a number.
    sizes.emplace(key, draw::Size{std::stoi(width->textUtf8()), std::stoi(height->textUtf8())});
  }
  return sizes;
}

// Looks for the exact name first, then for the longest key the type's name starts with. With the
// keys "Key" and "KeyWide", the type "KeyWide7" takes the size of "KeyWide"; a type that matches
// neither gets 100 x 86.
draw::Size sizeOf(const std::map<std::string, draw::Size>& sizes, const std::string& type) {
  const auto exact = sizes.find(type);
  if (exact != sizes.end()) return exact->second;
  std::size_t best = 0;
  draw::Size size{100, 86};
  // The longest match has to be sought over the whole map, as a shorter prefix sorts before a
  // longer one. The strict comparison with 0 also keeps an empty key from matching everything.
  for (const auto& [prefix, found] : sizes)
    if (prefix.size() > best && type.rfind(prefix, 0) == 0) {
      best = prefix.size();
      size = found;
    }
  return size;
}

// The largest index a property's picture table gives; -1 for no such table
// (a key's text table, KeyToStringValue, gives none).
std::int32_t largestIndex(tables::Tables& all, const std::string& name, const std::wstring& kind) {
  if (kind == L"KeyToStringValue") return -1;
  tables::Table* table = all.getTable(name);
  if (table == nullptr) return -1;
  // For this kind the index itself is the picture, so the table's highest index is the answer; for
  // the others each index is converted and the largest result kept.
  if (kind == L"ValueToIndex") return table->getMaxIndex();
  std::int32_t largest = -1;
  for (std::int32_t i = 0; i <= table->getMaxIndex(); ++i) {
    // An index the table cannot convert ends the scan, and the largest picture found up to there
    // still counts.
    try {
      largest = std::max(largest, table->getImageIndex(std::uint32_t(i)));
    } catch (...) {
      break;
    }
  }
  return largest;
}

// Paints on a surface of its own that is then dropped: what matters is the names and cells
// recorded on the way, not the pixels.
void paint(zelk::Control& control, draw::Size size) {
  draw::Surface surface(size.cx, size.cy);
  draw::DrawContext dc(surface);
  control.Paint(dc, size.cx, size.cy, false);
}

// A property's constant through the typed setter of its type.
void feedConstant(zelk::Control& control, std::int16_t id, const zelk::Attribute& constant) {
  switch (constant.getType()) {
    case zelk::kTypeLong:
      control.SetAttribute(id, constant.getValueAsLong());
      break;
    case zelk::kTypeDouble:
      control.SetAttribute(id, constant.getValueAsDouble());
      break;
    case zelk::kTypeString:
      control.SetAttribute(id, constant.getValueAsString());
      break;
    case zelk::kTypeLongArray:
      control.SetAttribute(id, constant.getValueAsLongArray());
      break;
    case zelk::kTypeDoubleArray:
      control.SetAttribute(id, constant.getValueAsDoubleArray());
      break;
    case zelk::kTypeStringArray:
      control.SetAttribute(id, constant.getValueAsStringArray());
      break;
    default:
      break;
  }
}

// Lets unique_ptr give a control back through Release, also when a failed ASSERT leaves the
// function early. unique_ptr does not call it for a null pointer.
struct Released {
  void operator()(zelk::Control* control) const { control->Release(); }
};
using Made = std::unique_ptr<zelk::Control, Released>;

// Holds one model's controls library for the check. setUp has to run first, as library_ is not
// created until then.
class ControlsLibraryOnEveryModel {
 public:
  explicit ControlsLibraryOnEveryModel(const zelktest::StartedModel& model)
      : host_(&model.host()), model_(model.model()) {}
  void setUp() {
    ASSERT_TRUE(library_.create(zelktest::shippedProgramFolder() + L"\\system\\controls\\ControlsLibrary", model_))
        << "the model's controls library does not read whole";
  }

  void everyControlFindsWhatItAsksFor() {
    zelk::Plugins& host = host_->plugins();
    guicontrols::GuiControls* definitions = guicontrols::findGuiControls(host);
    ASSERT_NE(definitions, nullptr);
    tables::Tables* tables = tables::findTables(host);
    ASSERT_NE(tables, nullptr);
    const std::wstring controls = zelktest::shippedProgramFolder() + L"\\system\\controls";
    // One record for each library, kept to the end because unasked needs them all together.
    std::vector<controlscheck::Asked> everyone;
    std::size_t painted = 0;
    for (const controlscheck::BuiltLibrary& built :
         controlscheck::controlLibraries(zelktest::declared("ZELK_CONTROL_LIBRARY_INDEX"))) {
      SCOPED_TRACE(plat::toUtf8(built.name));
      // A module lives for one turn of the loop and is declared before the controls made from it,
      // so they are released first.
      plat::Library module = plat::Library::load(plat::fromUtf8(built.module.string()));
      ASSERT_TRUE(module) << plat::toUtf8(plat::Library::lastError());
      auto* create = module.function<CreateControlFunction>("CreateControl");
      ASSERT_NE(create, nullptr);
      // This reference into the vector holds until the next emplace_back, which comes in the next
      // turn, when the recording library using it is gone. Adding a record inside the turn would
      // leave it dangling.
      controlscheck::Asked& asked = everyone.emplace_back();
      controlscheck::RecordingLibrary recording(library_, asked);
      const auto sizes = defaultSizes(controls, built.name, model_);
      for (std::size_t t = 0; t < definitions->controlTypes().getCount(); ++t) {
        const guicontrols::ControlType& type = definitions->controlTypes().getAt(t);
        // The attribute "Type" names the library that draws the control type, so each type is
        // checked with one module.
        if (type.getAttributes().find("Type").getValueAsString() != built.name) continue;
        const draw::Size size = sizeOf(sizes, type.getName());
        Made control(create(&recording));
        ASSERT_NE(control, nullptr) << type.getName();
        // Indexes are gathered here and set after the first paint, so the control is painted once
        // with its constants alone and once with its highest pictures.
        std::vector<std::pair<std::int16_t, std::int32_t>> largest;
        for (std::size_t p = 0; p < type.properties().getCount(); ++p) {
          const zelk::Attributes& attributes = type.properties().getAt(p).getAttributes();
          const auto id = std::int16_t(attributes.find("Id").getValueAsLong());
          // lookup gives null for a missing attribute, so properties without a constant are passed
          // over.
          if (const zelk::Attribute* constant = attributes.lookup("Constant")) feedConstant(*control, id, *constant);
          const zelk::Attribute* table = attributes.lookup("ConversionTable");
          const zelk::Attribute* kind = attributes.lookup("ConversionType");
          if (table != nullptr && kind != nullptr) {
            const std::int32_t index =
                largestIndex(*tables, plat::toUtf8(table->getValueAsString()), kind->getValueAsString());
            // Index 0 is a real picture and is kept; -1 means that there is none to try.
            if (index >= 0) largest.emplace_back(id, index);
          }
        }
        control->Initialize(size.cx, size.cy);
        paint(*control, size);
        // The largest index makes the control draw the furthest cell it can be sent to. If a table
        // gives 9 and the list has nine cells, 0 to 8, faultsOf reports it.
        for (const auto& [id, index] : largest)
          control->SetAttribute(id, index);
        paint(*control, size);
        ++painted;
      }
      for (const std::filesystem::path& table : built.tables) {
        // A library's tables may include other files, such as ids.py; the cases are read from the
        // gallery table alone.
        if (table.filename() != "cases.tsv") continue;
        for (const controlscheck::Case& each : controlscheck::readCases(table)) {
          // A new control for each case, so values from one case do not carry over into the next.
          Made control(create(&recording));
          ASSERT_NE(control, nullptr);
          for (const controlscheck::Value& value : each.values)
            EXPECT_TRUE(controlscheck::feed(*control, value, {zelktest::shippedProgramFolder(), model_}))
                << plat::toUtf8(each.name) << ": id " << value.id;
          control->Initialize(each.size.cx, each.size.cy);
          paint(*control, each.size);
          ++painted;
        }
      }
      // Read once the library's types and cases have all been painted, as they share one record.
      // ADD_FAILURE does not stop the test, so each fault is told and the next library is still
      // checked.
      for (const std::string& fault : controlscheck::faultsOf(asked, library_, plat::toUtf8(built.name)))
        ADD_FAILURE() << fault;
    }
    // A list counts as asked for if at least one library wanted it. What is left is printed and
    // does not fail the check.
    const std::vector<std::wstring> left = controlscheck::unasked(everyone, library_);
    std::cout << "[ ControlsLibrary ] " << everyone.size() << " control libraries, " << painted << " controls painted; "
              << left.size() << " of " << library_.imageListEntries().size() << " image lists asked for by none\n";
  }

 private:
  // Not owned: the started model has to outlive this object.
  zelkhost::InProcessHost* host_;
  std::wstring model_;
  controlslibrary::Library library_;
};

const zelktest::ModelChecks<ControlsLibraryOnEveryModel> kControlsLibraryChecks{
    "ControlsLibrary",
    {{"EveryControlFindsWhatItAsksFor", &ControlsLibraryOnEveryModel::everyControlFindsWhatItAsksFor}}};

}  // namespace controls_library_models
