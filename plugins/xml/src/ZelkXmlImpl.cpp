#include "ZelkXmlImpl.h"

#include <cstdio>
#include <string>

#include "XmlSelfTest.h"
#include "platform/text.h"
#include "zelk/Plugins.h"

namespace xml {
namespace {

bool isControl(wchar_t unit) {
  return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

// The name with every control character shown as \xNN, for the trace.
std::string visible(const std::wstring& name) {
  std::wstring shown;
  for (wchar_t unit : name) {
    if (isControl(unit)) {
      wchar_t code[8];
      std::swprintf(code, 8, L"\\x%02X", static_cast<unsigned>(unit));
      shown += code;
    } else {
      shown += unit;
    }
  }
  return plat::toUtf8(shown);
}

}  // namespace

// libxml2 needs no preparation per thread: the XML layer initialises the
// parser once on first use and keeps it for the life of the process, because
// nodes handed out stay valid after their documents and after this stop.
//
// The product name goes into every search's filter, where a control character
// cannot stand (and no configuration file can mark an element for it): such a
// name is refused, and so is the start.
bool ZelkXmlImpl::start(zelk::Plugins& host) {
  const std::wstring product = host.getSystemInformation().productName;
  for (wchar_t unit : product) {
    if (isControl(unit)) {
      // Developer trace; narrow on purpose, so stderr never turns wide-oriented.
      std::fputs(("Xml: the product name '" + visible(product) +
                  "' holds a control character; no configuration can be read for it\n")
                     .c_str(),
                 stderr);
      return false;
    }
  }
  xml_.setProduct(product);
  xml_.setXmlFolder(xmlFolderOf(host.getValue(L"MainDirectory")));
  return true;
}

void ZelkXmlImpl::selfTest(zelk::SelfTest& output, zelk::Plugins& host) {
  runSelfTest(output, xml_, host.getValue(L"MainDirectory"));
}

}  // namespace xml

ZELK_EXPORT_PLUGIN(xml::ZelkXmlImpl)
