#include "ZelkStatusImpl.h"

#include <memory>

#include "StatusConfiguration.h"
#include "platform/standard_error.h"
#include "platform/text.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"
#include "zelk/Search.h"
#include "zelk/SelfTest.h"

namespace {

void trace(const std::string& text) { plat::standardErrorLine("Status: " + text); }

// Reads the configuration into the categories; the reason of a failure, or
// an empty text.
std::string loadConfiguration(zelk::Plugins& host, status::Categories& categories) {
  xml::Xml* xml = xml::findXml(host);
  if (xml == nullptr) {
    return "the plug-in Xml is not loaded";
  }
  const std::wstring path = statusConfigurationPath(host.getValue(L"MainDirectory"));
  try {
    std::unique_ptr<xml::Document> document = xml->createDocument();
    document->load(path);
    readStatusConfiguration(*document, categories);
    return {};
  } catch (const zelk::Exception& error) {
    return plat::toUtf8(path) + ": " + plat::toUtf8(error.getMessage());
  } catch (const std::exception& error) {
    // Configuration faults and failures of the DOM layer alike: the plug-in
    // fails its start instead of taking the host down.
    return plat::toUtf8(path) + ": " + error.what();
  }
}

}  // namespace

std::wstring statusConfigurationPath(const std::wstring& mainDirectory) {
  return mainDirectory + L"\\system\\status\\Status.xml";
}

bool ZelkStatusImpl::start(zelk::Plugins& host) {
  const std::string failure = loadConfiguration(host, root_.categories());
  if (!failure.empty()) {
    trace("cannot build the status tree: " + failure);
    return false;
  }
  return true;
}

// The configuration is read into a scratch tree, so the live tree and its
// listeners are untouched.
void ZelkStatusImpl::selfTest(zelk::SelfTest& output, zelk::Plugins& host) {
  CategoriesImpl scratch;
  output.startTest(L"reading the status configuration");
  const std::string failure = loadConfiguration(host, scratch);
  output.check(failure.empty(), plat::fromUtf8(failure));
  output.stopTest();
}

ZELK_EXPORT_PLUGIN(ZelkStatusImpl)
