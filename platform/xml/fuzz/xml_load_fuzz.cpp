// Fuzzes the XML layer's parser with files of any content (configuration
// files arrive on USB sticks and from peers) and with decoded text. Besides
// the sanitizers, it checks that a document that loads can be searched and
// walked, and that its serialised text loads again to the same text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text.h"
#include "platform/xml.h"
#include "zelk_fuzz.h"

namespace {

std::filesystem::path file;

void walk(const plat::XmlDocument& document) {
  const auto root = document.documentElement();
  if (!root) return;
  for (const plat::XmlNode& element : document.node().selectAll(L"//*")) {
    (void)element.name();
    (void)element.text();
    for (const plat::XmlNode& attribute : element.attributes()) (void)attribute.text();
  }
  const std::wstring text = document.xml();
  plat::XmlDocument again;
  zelkfuzz::check(!again.loadText(text));
  zelkfuzz::check(again.xml() == text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  file = zelkfuzz::scratchFolder("zelk-xml-fuzz") / "document.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelkfuzz::writeFile(file, data, size);
  plat::XmlDocument fromFile;
  if (!fromFile.loadFile(plat::fromUtf8(file.string()))) walk(fromFile);

  plat::XmlDocument fromText;
  if (!fromText.loadText(plat::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)))) walk(fromText);
  return 0;
}
