#pragma once

// The driver object of "CoreDriverTCP": it owns the parameter table over the
// core's layout, the link's context with its word image (which the table
// feeds) and the core connection, and starts the parameters once the link
// thread reports through the core root's "ComThreadStatus". Main thread only.

#include <memory>

#include "CoreConnection.h"
#include "LinkContext.h"
#include "coredriver/Words.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace core {
class Core;
}

namespace coredrivertcp {

class CoreDriverImpl final : public zelk::AttributeEventSink {
 public:
  // Reads the hardware settings, builds the table, the image and the
  // connection and starts it. Exceptions of the settings, the status tree
  // and the thread leave it.
  CoreDriverImpl(zelk::Plugins& host, core::Core& core, LinkContext::Poster poster);
  // Leaves "ComThreadStatus"; the table's parameters leave their "CoreValue".
  ~CoreDriverImpl();

  // Stops the connection within its bound and deletes it; a thread that did
  // not end keeps its connection (it is left, not destroyed under it).
  void stop();
  // Once every plug-in has started (and after a resume): "SendCoreStatus" and
  // "SendQ47mCommand" of "Core" / "Parameter Communication" become 1 when they still hold -1.
  void releaseSendSwitch();
  // "ComThreadStatus" changed: every parameter delivers its value, then follows it.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  coredriver::CoreParameterTable& table() { return *table_; }

 private:
  std::unique_ptr<StatusWriter> writer_;
  std::unique_ptr<LinkContext> context_;
  std::unique_ptr<coredriver::TraceCoreChanges> traceChanges_;
  std::unique_ptr<coredriver::CoreParameterTable> table_;
  std::unique_ptr<CoreConnection> connection_;
  zelk::Attribute* threadStatus_ = nullptr;
  zelk::Attribute* sendCoreStatus_ = nullptr;
  zelk::Attribute* sendQ47mCommand_ = nullptr;
  bool started_ = false;
};

}  // namespace coredrivertcp
