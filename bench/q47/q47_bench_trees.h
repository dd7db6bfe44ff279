#pragma once

// The shipped IO and GPIO trees of a Ke7k (system/io, system/gpio and the
// "CoreGain" table), for the I/O system's benchmarks.

#include <memory>
#include <string>

#include "gpio/GPIOService.h"
#include "io/IOService.h"
#include "platform/text.h"
#include "tables/TablesService.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/XmlService.h"
#include "zelk_test_env.h"

struct Q47BenchTrees {
  Q47BenchTrees() {
    auto document = xml->createDocument();
    document->load(systemFolder() + L"\\tables\\CoreTables.xml");
    tables = tables::readTables(*document->findNode(L"Tables"));
    io = io::createIORoot(*xml, tables->getTable("CoreGain"), systemFolder() + L"\\io\\");
    gpio = gpio::createGPIORoot(*xml, systemFolder() + L"\\gpio\\");
  }
  static std::wstring systemFolder() { return plat::fromUtf8(zelktest::declared("ZELK_SYSTEM_DIR")); }

  std::unique_ptr<xml::XmlService> xml = xml::createXmlService(L"Ke7k");
  tables::OwnedTables tables;
  io::OwnedIO io;
  gpio::OwnedGPIO gpio;
};
