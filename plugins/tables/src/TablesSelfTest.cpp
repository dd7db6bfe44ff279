// The plug-in's self test: four known tables of tables.xml, built straight
// from their elements, answer the lookups the rest of the system relies on.

#include <array>
#include <functional>
#include <memory>

#include "TableImpl.h"
#include "ZelkTablesImpl.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/SelfTest.h"

namespace {

// Owns the tables the cases run on. A null member means its element was missing; runTablesSelfTest
// then stops before testLookups or testUnitTables dereferences it.
struct KnownTables {
  std::unique_ptr<TableImpl> gain, pan, unitDouble, unitLong;
};

// One case: a title and one comparison, made after the case is open so an
// exception it raises is reported against this case.
void runCase(zelk::SelfTest& output, const std::wstring& title, const std::function<bool()>& comparison) {
  // When comparison throws, stopTest is skipped and the exception travels to the catch in
  // runTablesSelfTest, which reports it while this case is still open. The cases after it do not
  // run.
  output.startTest(title);
  output.check(comparison(), title + L" failed.");
  output.stopTest();
}

// The last child element whose Name is each of the four names.
KnownTables findKnownTables(zelk::SelfTest& output, const xml::Node& root) {
  // The positions in this list are the indexes 0 to 3 used by the checks and by build below, so
  // the order must stay the same in all three places.
  const std::array<std::string, 4> names{"Gain", "PanLR", "UnitTestsDouble", "UnitTestsLong"};
  std::array<std::unique_ptr<xml::Node>, 4> elements;
  const auto children = root.getChildNodes();
  for (std::int32_t index = 0; index < children->getCount(); ++index) {
    auto child = children->getAt(index);
    const auto attributes = child->getAttributes();
    // An element without a Name is passed over first, because the result of find below is used
    // without a check.
    if (!attributes->has(std::string("Name"))) {
      continue;
    }
    const std::string name = plat::narrowLow8(attributes->find(std::string("Name"))->getValueAsString());
    for (std::size_t which = 0; which < names.size(); ++which) {
      if (name == names[which]) {
        // The element is moved out of child, so the loop over the names ends here. A later element
        // of the same name replaces the earlier one, the same rule addTables follows for value
        // tables.
        elements[which] = std::move(child);
        break;
      }
    }
  }
  output.startTest(L"Load Tables");
  output.check(elements[0] != nullptr, L"Gain Table missing from Tables.xml.");
  output.check(elements[1] != nullptr, L"Pan Table missing from Tables.xml.");
  output.check(elements[2] != nullptr, L"Unit Tests Double Table missing from Tables.xml.");
  output.check(elements[3] != nullptr, L"Unit Tests Long Table missing from Tables.xml.");
  KnownTables known;
  // A missing element gives a null table, while an element that cannot be built throws with "Load
  // Tables" still open, so the error is reported under that title.
  auto build = [&](std::size_t which) { return elements[which] ? std::make_unique<TableImpl>(*elements[which]) : nullptr; };
  known.gain = build(0);
  known.pan = build(1);
  known.unitDouble = build(2);
  known.unitLong = build(3);
  output.stopTest();
  return known;
}

void testLookups(zelk::SelfTest& output, const KnownTables& t) {
  output.startTest(L"getName");
  output.check(t.gain->getName() == "Gain", L"Gain Table getName failed.");
  output.check(t.pan->getName() == "PanLR", L"Pan Table getName failed.");
  output.stopTest();
  // Entry 38 and -60.0 are checked in both directions: here from index to value, and in the
  // getIndex(double) case from value to index.
  runCase(output, L"getValueAsDouble", [&] { return t.gain->getValueAsDouble(38) == -60.0; });
  runCase(output, L"getValueAsLong", [&] { return t.pan->getValueAsLong(20) == -10; });
  runCase(output, L"getIndex(double)", [&] { return t.gain->getIndex(-60.0) == 38; });
  // The explicit type selects the long overload, which searches the 32-bit cells instead of the
  // doubles.
  runCase(output, L"getIndex(long)", [&] { return t.pan->getIndex(std::int32_t{-10}) == 20; });
  // For -80 the lower and upper index must differ, 0 and 1, in the double table and in the long
  // table alike.
  runCase(output, L"getLowerIndex(-80.0)", [&] { return t.unitDouble->getLowerIndex(-80.0) == 0; });
  runCase(output, L"getLowerIndex(-80L)", [&] { return t.unitLong->getLowerIndex(std::int32_t{-80}) == 0; });
  runCase(output, L"getUpperIndex(-80.0)", [&] { return t.unitDouble->getUpperIndex(-80.0) == 1; });
  runCase(output, L"getUpperIndex(-80L)", [&] { return t.unitLong->getUpperIndex(std::int32_t{-80}) == 1; });
  runCase(output, L"getMinIndex", [&] { return t.gain->getMinIndex() == 0; });
  runCase(output, L"getMaxIndex", [&] { return t.gain->getMaxIndex() == 519; });
  runCase(output, L"getImageIndex", [&] { return t.pan->getImageIndex(21) == 30; });
  runCase(output, L"getStringValue(double)", [&] { return t.gain->getStringValue(-90.0) == "Mute"; });
}

// Checks how the lower and upper index relate around neighbouring entries. In the double table
// -30.5, -30.0 and -29.0 give the same index from both sides (2, 3 and 4), while -29.7 lies
// between two entries and gives 3 and 4. In the long table -67 gives 3 twice, and -68 gives 2 and
// 3.
void testUnitTables(zelk::SelfTest& output, const KnownTables& t) {
  const TableImpl& d = *t.unitDouble;
  runCase(output, L"getLowerIndex(-30.0)", [&] { return d.getLowerIndex(-30.0) == 3; });
  runCase(output, L"getUpperIndex(-30.0)", [&] { return d.getUpperIndex(-30.0) == 3; });
  runCase(output, L"getLowerIndex(-29.7)", [&] { return d.getLowerIndex(-29.7) == 3; });
  runCase(output, L"getUpperIndex(-29.7)", [&] { return d.getUpperIndex(-29.7) == 4; });
  runCase(output, L"getLowerIndex(-30.5)", [&] { return d.getLowerIndex(-30.5) == 2; });
  runCase(output, L"getUpperIndex(-30.5)", [&] { return d.getUpperIndex(-30.5) == 2; });
  runCase(output, L"getLowerIndex(-29.0)", [&] { return d.getLowerIndex(-29.0) == 4; });
  runCase(output, L"getUpperIndex(-29.0)", [&] { return d.getUpperIndex(-29.0) == 4; });
  const TableImpl& l = *t.unitLong;
  runCase(output, L"getLowerIndex(-68L)", [&] { return l.getLowerIndex(std::int32_t{-68}) == 2; });
  runCase(output, L"getUpperIndex(-68L)", [&] { return l.getUpperIndex(std::int32_t{-68}) == 3; });
  runCase(output, L"getLowerIndex(-67L)", [&] { return l.getLowerIndex(std::int32_t{-67}) == 3; });
  runCase(output, L"getUpperIndex(-67L)", [&] { return l.getUpperIndex(std::int32_t{-67}) == 3; });
}

}  // namespace

// Builds its own tables from tables.xml, so the tables of a running service are neither used nor
// changed. The lookups run only when all four tables were found, since they dereference each of
// them; a missing one has by then been reported by findKnownTables.
void runTablesSelfTest(zelk::SelfTest& output, xml::Xml* xml, const std::wstring& mainDirectory) {
  try {
    if (xml == nullptr) {
      // No case has been started yet, so this failure has no title of its own.
      output.failed(L"Tables test failed");
      return;
    }
    output.startTest(L"Load Tables XML file");
    const auto document = xml->createDocument();
    document->load(mainDirectory + L"\\system\\tables\\tables.xml");
    const auto root = document->findNode(L"Tables");
    output.stopTest();
    const KnownTables known = findKnownTables(output, *root);
    if (!known.gain || !known.pan || !known.unitDouble || !known.unitLong) {
      return;
    }
    testLookups(output, known);
    testUnitTables(output, known);
  } catch (...) {
    // The failure counts against the case that was open when the exception came, for example
    // getValueAsDouble when the Gain table has no entries.
    output.failed(L"Tables test failed");
  }
}
