#pragma once

// The driver object of "CoreDriverUSB": it owns the core settings, the core
// links' status, the parameter table over the core tree, the USB word image with the ring the table feeds it by (the
// SPI link's, in its environment) and the links, and starts the parameters once the SPI link reports through the
// core root's "ComThreadStatus". Main thread only.

#include <cstdint>
#include <memory>

#include "CoreLinks.h"
#include "coredriver/LinkWords.h"
#include "coredriver/Words.h"
#include "zelk/Attribute.h"

namespace core {
class Core;
}
namespace xml {
class Xml;
}
namespace events {
class Events;
}

namespace coredriverusb {

class CoreDriverImpl final : public zelk::AttributeEventSink {
 public:
  // Adds "ComThreadStatus" (0) to the core root, reads the core settings,
  // builds the table and the image; the environment's settings and status
  // become the driver's own. Exceptions of the settings and the
  // status tree leave it.
  // The serial links use the events of `events` (may be null).
  CoreDriverImpl(core::Core& core, SpiLinkEnvironment environment, xml::Xml& xml, events::Events* events);
  ~CoreDriverImpl();
  CoreDriverImpl(const CoreDriverImpl&) = delete;
  CoreDriverImpl& operator=(const CoreDriverImpl&) = delete;

  // Creates and starts the links, then follows "ComThreadStatus".
  bool start();
  // Stops the links and deletes them; links whose thread did not end are
  // left alive rather than destroyed under it.
  void stop();
  void prepareHibernate(std::int32_t phase);
  void resume();
  // Once every plug-in has started: "SendCoreStatus" and "SendQ47mCommand" become 1 when they still hold -1.
  void releaseSendSwitch();

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  coredriver::CoreParameterTable& table() { return *table_; }
  CoreLinks* links() { return links_.get(); }

 private:
  SpiLinkEnvironment env_;
  events::Events* events_;
  std::unique_ptr<CoreSettings> settings_ = std::make_unique<CoreSettings>();
  std::unique_ptr<coredriver::CoreStatus> status_ = std::make_unique<coredriver::CoreStatus>();
  std::unique_ptr<coredriver::LinkWords> words_;
  std::unique_ptr<coredriver::CoreParameterTable> table_;
  std::unique_ptr<CoreLinks> links_;
  zelk::Attribute* threadStatus_ = nullptr;
  zelk::Attribute* sendCoreStatus_ = nullptr;
  zelk::Attribute* sendQ47mCommand_ = nullptr;
  bool started_ = false;
};

}  // namespace coredriverusb
