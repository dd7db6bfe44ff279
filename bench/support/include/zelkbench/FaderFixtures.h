#pragma once

// A fader's fixtures as the core benchmarks build them: the "CoreGain" table
// and the mapping that makes the core function "Fader" follow the mixer
// function "Fader", both read through the XML service from a scratch file.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/text.h"
#include "tables/TablesService.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/XmlService.h"

namespace zelkbench {

// A document of the text, read through the XML service from the scratch file.
inline std::unique_ptr<xml::Document> documentOf(const std::string& text, const std::string& file) {
  static const std::unique_ptr<xml::XmlService> factory = xml::createXmlService();
  const auto path = std::filesystem::temp_directory_path() / file;
  std::ofstream(path) << text;
  auto document = factory->createDocument();
  document->load(plat::fromUtf8(path.string()));
  std::filesystem::remove(path);
  return document;
}

// "CoreGain": -90 dB to +20 dB in 0.1 dB steps.
inline tables::OwnedTables gainTable(const std::string& file) {
  std::string text = "<Tables><Table Name=\"CoreGain\">";
  char entry[80];
  for (int i = 0; i <= 1100; ++i) {
    std::snprintf(entry, sizeof entry, "<Entry><ValueDouble>%.1f</ValueDouble></Entry>", -90.0 + i * 0.1);
    text += entry;
  }
  text += "</Table></Tables>";
  return tables::readTables(*documentOf(text, file)->findNode(L"Tables"));
}

// The core function "Fader" follows the mixer function "Fader" of the mixer
// channel of the core channel's name: its "Gain" the "AudioValue" of "Level".
inline std::unique_ptr<xml::Document> faderMapping(const std::string& file) {
  return documentOf(
      "<CoreToMixerMapping><ChannelMappings></ChannelMappings><ParameterMappings><CoreFunction>Fader</CoreFunction>"
      "<ParameterMapping><CoreParameter>Gain</CoreParameter><MixerFunction>Fader</MixerFunction>"
      "<MixerParameter>Level</MixerParameter></ParameterMapping></ParameterMappings></CoreToMixerMapping>",
      file);
}

}  // namespace zelkbench
