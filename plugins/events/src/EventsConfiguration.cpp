/*
 * Fills the event root from an XML document and then connects the one-shot timers to their polling
 * event. createEvents hands each kind of element to createEach, whose callback creates the event
 * in the matching collection. The two caught XML exceptions become a line on standard error and a
 * false result; others pass to the caller.
 */
#include "EventsConfiguration.h"

#include <cstdint>
#include <memory>

#include "EventsImpl.h"
#include "platform/standard_error.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Xml.h"

namespace {

// The callback gets the node besides its name because timer events also read Time from it. Without
// matching elements it is never called.
template <class Create>
void createEach(const xml::Node& root, const wchar_t* element, Create&& create) {
  const std::unique_ptr<xml::Nodes> nodes = root.findNodes(element);
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    create(*node, node->findNode(L"Name")->getValueAsStringNarrow());
  }
}

void createEvents(const xml::Node& root, EventsImpl& events) {
  createEach(root, L"StandardEvent",
             [&events](const xml::Node&, const std::string& name) { events.standardEvents().create(name); });
  createEach(root, L"DataEvent",
             [&events](const xml::Node&, const std::string& name) { events.dataEvents().create(name); });
  createEach(root, L"TimerEvent", [&events](const xml::Node& node, const std::string& name) {
    const std::int32_t period = node.findNode(L"Time")->getValueAsLong();
    events.timerEvents().create(name, period);
  });
}

void reportFailure(const std::wstring& text) { plat::standardErrorLine(plat::toUtf8(text)); }

}  // namespace

bool loadEventsConfiguration(xml::Xml* service, const std::wstring& mainDirectory, EventsImpl& root) {
  if (service == nullptr) {
    return false;
  }
  const std::wstring path = mainDirectory + L"\\system\\events\\events.xml";
  try {
    const std::unique_ptr<xml::Document> document = service->createDocument();
    document->load(path);
    createEvents(*document->findNode(L"Events"), root);
  } catch (const xml::OpenFailedException& error) {
    // The start fails later for want of its events; this says why, with the
    // file and the line the parser stopped at.
    reportFailure(L"Events: " + error.getMessage());
    return false;
  } catch (const xml::NotFoundException& error) {
    // The path is put in here because this message, unlike the one above, does not bring the file
    // along.
    reportFailure(L"Events: " + path + L": " + error.getMessage());
    return false;
  }
  // Reached only when the whole document was read, as the lookup needs the timer events created
  // from it.
  root.oneShots().bind(root.timerEvents().find("OneTimeTimerEvents"));
  return true;
}
