#pragma once

// For the fuzzers of a plug-in's configuration file: the input picks a
// console model (its first bytes) and is the file (the rest), which is loaded
// through that model's XML service as the plug-in's start loads it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/text.h"
#include "xml/Document.h"
#include "xml/XmlService.h"
#include "zelk/Exception.h"
#include "zelk_fuzz.h"

namespace zelkfuzz {

// Writes the input to file and hands the loaded document to read; a bad file
// may make the load or read throw a zelk::Exception or, from the DOM layer,
// another std::exception (the start lets the host report those), nothing else.
template <class Read>
void readModelFile(const std::uint8_t* data, std::size_t size, const std::filesystem::path& file, Read&& read) {
  FuzzedDataProvider input(data, size);
  const std::wstring model = input.PickValueInArray(kModels);
  const std::string content = input.ConsumeRemainingBytesAsString();
  writeFile(file, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());

  const std::unique_ptr<xml::XmlService> factory = xml::createXmlService(model);
  try {
    const auto document = factory->createDocument();
    document->load(plat::fromUtf8(file.string()));
    read(*document);
  } catch (const zelk::Exception&) {
  } catch (const std::exception&) {
  }
}

}  // namespace zelkfuzz
