#pragma once

// The shipped I/O definitions (build/out/system/io) read with the XML
// service, the shipped "CoreGain" table, and a root that builds cards from
// them; plus I/O-system attributes for a card to bind to.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IODefinitions.h"
#include "IOImpl.h"
#include "tables/TablesService.h"
#include "xml/XmlService.h"
#include "zelk/Attribute.h"
#include "zelk/CollectionImpl.h"

namespace iotest {

// The folder of the built program (build/out), with a separator at its end.
std::wstring programFolder();

// The XML service and the shipped tables, shared by every test.
struct ShippedServices {
  std::unique_ptr<xml::XmlService> xml;
  tables::OwnedTables tables;
  const tables::Table* coreGain = nullptr;
};
ShippedServices& shippedServices();

// The shipped definitions, read afresh.
std::unique_ptr<io::IODefinitions> shippedDefinitions();

// Attributes of the I/O system's side, owned by the test.
class SystemAttributes {
 public:
  // count long attributes holding value.
  std::vector<zelk::Attribute*> longs(std::size_t count, std::int32_t value = 0);

 private:
  AttributesImpl<1> attributes_;
};

class IOFixture : public testing::Test {
 protected:
  IOFixture() { root_.useDefinitions(shippedDefinitions()); }

  io::IOCard* add(const std::string& type, std::int32_t unit, std::int32_t slot, std::size_t inputs,
                  std::size_t outputs, bool plus = false) {
    return root_.addCard(type, unit, slot, system_.longs(inputs), system_.longs(outputs), system_.longs(outputs),
                         static_cast<std::uint32_t>(outputs), plus);
  }
  static std::vector<std::string> portNames(const io::IOCard& card);

  SystemAttributes system_;
  io::IOImpl root_;
};

}  // namespace iotest
