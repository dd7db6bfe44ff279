#pragma once

// What the isolation tests share: small configuration files of their own
// written into a scratch program folder, read through the real XML service
// for a chosen model.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text.h"
#include "xml/Document.h"
#include "xml/XmlService.h"
#include "zelktest/scratch_folder.h"

namespace isolationtest {

// A tree element with the given children; Channels, Scopes and Effects are
// left to the caller.
inline std::string tree(const std::string& name, const std::string& body) {
  return "<Tree>" + body + "<Name>" + name + "</Name></Tree>";
}

inline std::string document(const std::string& trees) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Isolation><Trees>" + trees + "</Trees></Isolation>\n";
}

class ConfigurationFolder {
 public:
  // Writes system/isolation/isolation.xml (or another name) below the folder.
  void write(const std::string& text, const std::string& name = "isolation.xml") {
    std::filesystem::create_directories(area());
    std::ofstream(area() / name) << text;
  }
  std::filesystem::path area() const { return scratch_.path() / "system" / "isolation"; }
  std::wstring mainDirectory() const { return plat::fromUtf8(scratch_.path().string()); }

 private:
  zelktest::ScratchFolder scratch_{"isolation"};
};

}  // namespace isolationtest
