#include "EventsConfiguration.h"

#include <cstdint>
#include <memory>

#include "EventsImpl.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Xml.h"

namespace {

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

}  // namespace

bool loadEventsConfiguration(xml::Xml* service, const std::wstring& mainDirectory, EventsImpl& root) {
  if (service == nullptr) {
    return false;
  }
  try {
    const std::unique_ptr<xml::Document> document = service->createDocument();
    document->load(mainDirectory + L"\\system\\events\\events.xml");
    createEvents(*document->findNode(L"Events"), root);
  } catch (const xml::OpenFailedException&) {
    return false;
  } catch (const xml::NotFoundException&) {
    return false;
  }
  root.oneShots().bind(root.timerEvents().find("OneTimeTimerEvents"));
  return true;
}
