// Fuzzes the XML service as the plug-ins read their configuration through it:
// a document of any content, loaded for one of the console models, walked
// node by node with every value read as text, long and double. Besides the
// sanitizers, it checks that a value read as a number is the one its text
// holds, and that the number readers take exactly what they promise.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ValueText.h"
#include "XmlImpl.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "zelk/Exception.h"
#include "zelk_fuzz.h"

namespace {

std::filesystem::path file;

template <class Value>
void readValues(const Value& value) {
  const std::wstring text = value.getValueAsString();
  const auto asLong = xml::detail::parseLong(text);
  try {
    const std::int32_t number = value.getValueAsLong();
    zelkfuzz::check(asLong && number == *asLong);
  } catch (const xml::BadTypeException&) {
    zelkfuzz::check(!asLong);
  }
  const auto asDouble = xml::detail::parseDouble(text);
  try {
    const double number = value.getValueAsDouble();
    zelkfuzz::check(asDouble && std::isfinite(number) && number == *asDouble);
  } catch (const xml::BadTypeException&) {
    zelkfuzz::check(!asDouble);
  }
}

void walk(const xml::Node& node, int depth) {
  (void)node.getName();
  (void)node.getNameNarrow();
  (void)node.getText();
  readValues(node);
  const auto attributes = node.getAttributes();
  for (const wchar_t* name : {L"Name", L"Long", L"Double", L"ProductName"}) {
    if (attributes->has(name)) readValues(*attributes->find(name));
  }
  if (depth == 0) return;
  const auto children = node.getChildNodes();
  for (std::int32_t i = 0; i < children->getCount(); ++i) walk(*children->getAt(i), depth - 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  file = zelkfuzz::scratchFolder("zelk-xml-service-fuzz") / "document.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::wstring model = input.PickValueInArray(zelkfuzz::kModels);
  const std::string content = input.ConsumeRemainingBytesAsString();

  // The number readers on the raw text.
  const std::wstring text = plat::fromUtf8(content);
  if (const auto number = xml::detail::parseDouble(text)) zelkfuzz::check(std::isfinite(*number));
  (void)xml::detail::parseLong(text);

  zelkfuzz::writeFile(file, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
  xml::XmlImpl factory;
  factory.setProduct(model);
  const auto document = factory.createDocument();
  try {
    document->load(plat::fromUtf8(file.string()));
  } catch (const xml::OpenFailedException&) {
    return 0;
  }
  (void)document->hash();
  const auto roots = document->findNodes(L"*");
  for (std::int32_t i = 0; i < roots->getCount(); ++i) walk(*roots->getAt(i), 8);
  (void)document->hasNode(L"*/*", L"@Long > 0");
  try {
    walk(*document->findNode(L"Items/Item"), 0);
  } catch (const xml::NotFoundException&) {
  }
  return 0;
}
