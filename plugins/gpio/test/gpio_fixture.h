/*
 * Supplies each test with a new root, filled through useDefinitions instead of init, so no pins
 * are read unless the test does so itself. The XML service is made once and shared, while the
 * definitions and the scratch folder belong to the single test object.
 */
#pragma once

// The shipped GPIO definitions (build/out/system/gpio) read with the XML
// service into a root of the test's own, and a scratch folder for files
// that show one rule each.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GPIODefinitions.h"
#include "GPIOImpl.h"
#include "platform/text.h"
#include "xml/XmlService.h"
#include "zelktest/scratch_folder.h"

namespace gpiotest {

inline std::wstring shippedFolder(const char* area) {
  // Without the variable the folder is looked up below the current directory.
  const char* out = std::getenv("ZELK_OUT_DIR");
  return plat::fromUtf8(out != nullptr ? out : ".") + L"\\system\\" + plat::fromUtf8(area) + L"\\";
}

inline xml::Xml& xmlService() {
  static std::unique_ptr<xml::XmlService> service = xml::createXmlService(L"Ke7k");
  return *service;
}

inline std::unique_ptr<gpio::GPIODefinitions> shippedDefinitions() {
  auto definitions = std::make_unique<gpio::GPIODefinitions>();
  definitions->readFolder(xmlService(), shippedFolder("gpio"));
  return definitions;
}

inline std::vector<std::string> portNames(const gpio::GPIOPorts& ports) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < ports.getCount(); ++i)
    names.push_back(ports.getAt(i).getName());
  return names;
}

class GPIOFixture : public testing::Test {
 protected:
  explicit GPIOFixture(zelk::Plugins* host = nullptr) { root_.useDefinitions(shippedDefinitions(), host); }

  std::wstring write(const std::string& name, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so it
    // is complete before its path is returned.
    std::ofstream(scratch_.path() / name) << text;
    return plat::fromUtf8((scratch_.path() / name).string());
  }

  zelktest::ScratchFolder scratch_{"gpio-test"};
  gpio::GPIOImpl root_;
};

}  // namespace gpiotest
