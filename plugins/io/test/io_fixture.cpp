/*
 * Loads the shipped tables and I/O definitions from the built program folder for the tests. The
 * XML service and tables are made once, on first use, and shared from then on, while each call for
 * definitions reads the folder again so that tests cannot affect each other through them. The
 * definitions refer to the shared gain table.
 */
#include "io_fixture.h"

#include <cstdlib>

#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"

namespace iotest {

std::wstring programFolder() {
  const char* out = std::getenv("ZELK_OUT_DIR");
  return plat::fromUtf8(out != nullptr ? out : ".") + L"\\";
}

ShippedServices& shippedServices() {
  static ShippedServices services = [] {
    ShippedServices made;
    made.xml = xml::createXmlService(L"Ke7k");
    auto document = made.xml->createDocument();
    document->load(programFolder() + L"system\\tables\\CoreTables.xml");
    made.tables = tables::readTables(*document->findNode(L"Tables"));
    made.coreGain = made.tables->getTable("CoreGain");
    return made;
  }();
  return services;
}

std::unique_ptr<io::IODefinitions> shippedDefinitions() {
  auto definitions = std::make_unique<io::IODefinitions>(shippedServices().coreGain);
  definitions->readFolder(*shippedServices().xml, programFolder() + L"system\\io\\");
  return definitions;
}

// The pointers belong to attributes_, so they are valid only while this object lives, and cards
// bound to them must not be used after it.
std::vector<zelk::Attribute*> SystemAttributes::longs(std::size_t count, std::int32_t value) {
  std::vector<zelk::Attribute*> made;
  for (std::size_t i = 0; i < count; ++i)
    made.push_back(&attributes_.add("channel", value));
  return made;
}

std::vector<std::string> IOFixture::portNames(const io::IOCard& card) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < card.ports().getCount(); ++i)
    names.push_back(card.ports().getAt(i).getName());
  return names;
}

}  // namespace iotest
