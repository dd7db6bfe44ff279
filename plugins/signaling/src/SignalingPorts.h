#pragma once

// One list of the GPIO screen: the GPI or GPO ports of the local I/O or of
// the stage boxes, in the order of their names. The list publishes its ports
// into the status parameter kind + " " + location of the category "GPIO"
// ("GPI Local I/O": the columns "On/Off", "Function", "Parameter",
// "Polarity", "Time", "Edge", "Pin", "Status" and the row "CurrentSelection"),
// copies the selected row into the edit row ("GPI Controls") while the
// control bay's "CurrentMenuGPIOScreen" shows its location, writes the edit
// row's changes back to the selected port, and moves the selection with the
// control bay's keys kind + " " + location + " Up" and " Down" (held: 1, 2, 2,
// 3, 3, ... rows per tick of "AutoScroll::Update"). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "SignalingControlLogic.h"
#include "SignalingPort.h"
#include "events/AutoScroll.h"
#include "zelk/Attribute.h"

namespace events {
class Events;
class StandardEvent;
}  // namespace events
namespace gpio {
class GPIOPort;
}
namespace status {
class Status;
}
namespace virtualdesk {
class VirtualDesk;
}

namespace signaling {

class SignalingDefinition;

class SignalingPorts final : public SignalingPortEventSink,
                             public zelk::AttributeEventSink,
                             public SignalingControlLogicEventSink,
                             public util::AutoScroll {
 public:
  // kind "GPI" or "GPO", location "Local I/O" or "Stagebox".
  // zelk::NotFoundException when the status parameter, the edit row, the bay
  // "Rovudivado 1" or one of its keys or attributes is missing.
  SignalingPorts(status::Status& status, virtualdesk::VirtualDesk& desk, events::Events& events,
                 events::StandardEvent& timeout, const SignalingDefinition& definition, const std::string& kind,
                 const std::string& location);
  ~SignalingPorts() override;

  // A signaling port for the GPIO port under its name (an equal name
  // replaces the port held), then every column published.
  void addPort(const std::string& name, gpio::GPIOPort& port);
  // Drops the port of that name (none: nothing); every column published.
  void removePort(const std::string& name);
  std::size_t size() const { return ports_.size(); }

  void publishOnOff() override;
  void publishFunctions() override;
  void publishParameters() override;
  void publishPolarities() override;
  void publishTimes() override;
  void publishEdges() override;
  void publishContacts() override;
  void publishAll();

  void onOffEdited(std::int32_t value) override;
  void functionEdited(std::int32_t value) override;
  void parameterEdited(zelk::Attribute& parameter) override;
  void polarityEdited(std::int32_t value) override;
  void timeEdited(std::int32_t value) override;
  void edgeEdited(std::int32_t value) override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 protected:
  void scrollUp() override;
  void scrollDown() override;

 private:
  void handle(zelk::Attribute& attribute);
  // "CurrentSelection" limited to the last row (written back when it was beyond).
  std::int32_t selectedRow();
  bool shown() const;
  void copySelectedRow();
  // The port of the edit row while this list is shown and the selection is a
  // row of "Pin"; null otherwise.
  SignalingPort* editedPort() const;
  template <class F>
  void publishTexts(zelk::Attribute& column, F&& text, void (SignalingControlLogic::*show)(const std::string&));
  template <class F>
  void publishLongs(zelk::Attribute& column, F&& value);

  const std::string kind_;
  const std::string location_;
  const SignalingDefinition& definition_;
  events::StandardEvent& timeout_;
  std::map<std::string, std::unique_ptr<SignalingPort>> ports_;
  zelk::Attribute* onOff_;
  zelk::Attribute* function_;
  zelk::Attribute* parameter_;
  zelk::Attribute* polarity_;
  zelk::Attribute* time_;
  zelk::Attribute* edge_;
  zelk::Attribute* pin_;
  zelk::Attribute* status_;
  zelk::Attribute* selection_;
  zelk::Attribute* screen_;
  zelk::Attribute* upKey_;
  zelk::Attribute* downKey_;
  std::unique_ptr<SignalingControlLogic> controlLogic_;
};

}  // namespace signaling
