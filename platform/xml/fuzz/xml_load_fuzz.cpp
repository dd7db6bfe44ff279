// Fuzzes the XML layer's parser with files of any content (configuration
// files arrive on USB sticks and from peers) and with decoded text. Besides
// the sanitizers, it checks that a document that loads can be searched and
// walked, that its serialised text loads again to the same text, and that a
// load prepared for a filter walks through it as a plain load does.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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

// The elements a filtered walk selects, by their serialised text.
std::vector<std::wstring> filtered(const plat::XmlDocument& document, const plat::XmlContainsFilter& filter) {
    std::vector<std::wstring> selected;
    for (const wchar_t* path : {L"*", L"*/*", L"*/*/*"}) {
        const std::vector<plat::XmlNode> walked = *document.node().selectChildPath(path, filter);
        for (const plat::XmlNode& element : walked) {
            selected.push_back(element.name() + L"=" + element.text());
        }
    }
    return selected;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  file = zelkfuzz::scratchFolder("zelk-xml-fuzz") / "document.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelkfuzz::writeFile(file, data, size);
  plat::XmlDocument fromFile;
  if (!fromFile.loadFile(plat::fromUtf8(file.string()))) {
      walk(fromFile);
      const plat::XmlContainsFilter filter(L"a", L"b");
      plat::XmlDocument prepared;
      zelkfuzz::check(!prepared.loadFile(plat::fromUtf8(file.string()), filter));
      zelkfuzz::check(filtered(prepared, filter) == filtered(fromFile, filter));
  }

  plat::XmlDocument fromText;
  if (!fromText.loadText(plat::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)))) walk(fromText);
  return 0;
}
