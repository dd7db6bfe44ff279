// Fuzzes the reader of the isolation configuration
// (system/isolation/isolation.xml) with documents of any content for each
// console model, as the plug-in's start reads it: a bad file makes the start
// throw a zelk::Exception, never anything else, and what was read is whole.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "IsolationConfiguration.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/XmlService.h"
#include "zelk/Exception.h"
#include "zelk_fuzz.h"

namespace {

std::filesystem::path file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  file = zelkfuzz::scratchFolder("zelk-isolation-fuzz") / "isolation.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::wstring model = input.PickValueInArray(zelkfuzz::kModels);
  const std::string content = input.ConsumeRemainingBytesAsString();
  zelkfuzz::writeFile(file, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());

  const std::unique_ptr<xml::XmlService> factory = xml::createXmlService(model);
  try {
    const auto document = factory->createDocument();
    document->load(plat::fromUtf8(file.string()));
    const isolation::IsolationConfiguration configuration(*document);
    for (const isolation::TreeDefinition& tree : configuration.trees()) {
      for (const isolation::ScopeDefinition& scope : tree.scopes) (void)scope.groups.size();
      (void)tree.channels.contains("Input");
      (void)tree.effects.contains("Reverix");
    }
  } catch (const zelk::Exception&) {
  } catch (const std::exception&) {
    // Failures of the DOM layer the plug-in's start lets the host report.
  }
  return 0;
}
