// Fuzzes the reader of the status configuration (system/status/Status.xml)
// with documents of any content for each console model, as the plug-in's
// start reads it: a bad file makes the start fail with a reason, never takes
// the host down. The tree built from what was read is then searched through.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "StatusConfiguration.h"
#include "StatusTree.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/XmlService.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelk_fuzz.h"

namespace {

std::filesystem::path file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  file = zelkfuzz::scratchFolder("zelk-status-fuzz") / "Status.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::wstring model = input.PickValueInArray(zelkfuzz::kModels);
  const std::string content = input.ConsumeRemainingBytesAsString();
  zelkfuzz::writeFile(file, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());

  const std::unique_ptr<xml::XmlService> factory = xml::createXmlService(model);
  StatusImpl status;
  // The failures the plug-in's start turns into its reason.
  try {
    const auto document = factory->createDocument();
    document->load(plat::fromUtf8(file.string()));
    readStatusConfiguration(*document, status.categories());
  } catch (const zelk::Exception&) {
  } catch (const std::exception&) {
  }

  ConstSearchImpl search("Status\\Categories\\*\\Parameters\\*\\Attributes\\*");
  static_cast<const StatusImpl&>(status).search(search);
  for (const zelk::Attribute* attribute : search.getResults()) {
    (void)attribute->getName();
    (void)attribute->getType();
  }
  return 0;
}
