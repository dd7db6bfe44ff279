/*
 * Keeps signaling ports in a map by name and mirrors them into the status columns, one array
 * element per port. Each publish rebuilds a whole column in map order, so a row number is a
 * position among the names and can mean another port after one is added or removed. Edits travel
 * the other way: the selected row gives a name in "Pin", the name gives the port, and its control
 * is written; the port then calls back to publish the column. The selection and the screen
 * attribute decide which row is copied to the edit row and whether this list may use it.
 */
#include "SignalingPorts.h"

#include "SignalingDefinition.h"
#include "platform/text.h"
#include "signaling/ZelkSignaling.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/HandlerGuard.h"

namespace signaling {

namespace {

constexpr char kControlBay[] = "Rovudivado 1";

zelk::Attribute& keyValue(virtualdesk::Bay& bay, const std::string& name) {
  return bay.buttons().find(name).getAttributes().find("Value");
}

}  // namespace

SignalingPorts::SignalingPorts(status::Status& status, virtualdesk::VirtualDesk& desk, events::Events& events,
                               events::StandardEvent& timeout, const SignalingDefinition& definition,
                               const std::string& kind, const std::string& location)
    : AutoScroll(events), kind_(kind), location_(location), definition_(definition), timeout_(timeout) {
  // For kind "GPI" and location "Stagebox" this is the parameter "GPI Stagebox".
  zelk::Attributes& columns = status.categories().find("GPIO").parameters().find(kind + " " + location).getAttributes();
  onOff_ = &columns.find("On/Off");
  function_ = &columns.find("Function");
  parameter_ = &columns.find("Parameter");
  polarity_ = &columns.find("Polarity");
  time_ = &columns.find("Time");
  edge_ = &columns.find("Edge");
  pin_ = &columns.find("Pin");
  status_ = &columns.find("Status");
  selection_ = &columns.find("CurrentSelection");
  virtualdesk::Bay& bay = desk.bays().find(kControlBay);
  screen_ = &bay.getAttributes().find("CurrentMenuGPIOScreen");
  upKey_ = &keyValue(bay, kind + " " + location + " Up");
  downKey_ = &keyValue(bay, kind + " " + location + " Down");
  controlLogic_ = std::make_unique<SignalingControlLogic>(status, kind, *this);
  // Subscribing comes after every lookup and after the control logic is built, since those can
  // throw and the destructor would then not run to unsubscribe.
  for (zelk::Attribute* attribute : {selection_, screen_, upKey_, downKey_})
    attribute->addEventSink(this);
  // With no ports yet, this empties the columns of whatever they held before.
  publishAll();
}

// The subscriptions go first, so that clearing the columns cannot come back into handle.
SignalingPorts::~SignalingPorts() {
  for (zelk::Attribute* attribute : {selection_, screen_, upKey_, downKey_})
    attribute->removeEventSink(this);
  // A port without an owner no longer publishes, so nothing calls into the list while its map is
  // being emptied.
  for (auto& [name, port] : ports_)
    port->setOwner(nullptr);
  ports_.clear();
  // With the map empty this writes empty columns. It runs guarded because an exception must not
  // leave a destructor.
  zelk::runGuarded(ZelkSignaling::pluginName, L"the GPIO lists were not cleared", [&] { publishAll(); });
  controlLogic_.reset();
}

// Any kind other than "GPI" makes a GPO.
void SignalingPorts::addPort(const std::string& name, gpio::GPIOPort& port) {
  auto signalingPort = kind_ == "GPI" ? std::unique_ptr<SignalingPort>(new GPI(timeout_, definition_, port))
                                      : std::unique_ptr<SignalingPort>(new GPO(timeout_, definition_, port));
  // Resolving may already write a GPO's contact. The owner is set afterwards, so that write
  // publishes nothing for a port not yet in the map; publishAll below shows the result.
  signalingPort->resolveTarget();
  signalingPort->setOwner(this);
  ports_[name] = std::move(signalingPort);
  publishAll();
}

void SignalingPorts::removePort(const std::string& name) {
  const auto found = ports_.find(name);
  if (found != ports_.end()) {
    // The port is taken out of the map before it is destroyed, and it is gone by the time
    // publishAll runs.
    std::unique_ptr<SignalingPort> port = std::move(found->second);
    ports_.erase(found);
    port->setOwner(nullptr);
  }
  publishAll();
}

// With three ports and a selection of 5, the selection is set to 2 and 2 is returned. A negative
// selection, or any selection in an empty list, comes back unchanged, so callers still check the
// range.
std::int32_t SignalingPorts::selectedRow() {
  const std::int32_t row = selection_->getValueAsLong();
  const std::int32_t last = static_cast<std::int32_t>(ports_.size()) - 1;
  if (!ports_.empty() && row > last) {
    selection_->setValue(last);
    return last;
  }
  return row;
}

// The screen text must equal the location exactly; any other text hides the list.
bool SignalingPorts::shown() const { return plat::narrowLow8(screen_->getValueAsString()) == location_; }

// Walks the map in the same order as the other columns, so element i belongs to the same port
// everywhere.
template <class F>
void SignalingPorts::publishLongs(zelk::Attribute& column, F&& value) {
  zelk::LongArray values;
  values.reserve(ports_.size());
  for (const auto& [name, port] : ports_)
    values.push_back(value(*port));
  column.setValue(values);
}

// Publishes the column and, through the member pointer show, the selected row's text in the edit
// row. The text is caught while the values are collected: with row 1, the second port's text is
// kept.
template <class F>
void SignalingPorts::publishTexts(zelk::Attribute& column, F&& text,
                                  void (SignalingControlLogic::*show)(const std::string&)) {
  zelk::StringArray values;
  values.reserve(ports_.size());
  std::string selected;
  const std::int32_t row = selectedRow();
  std::int32_t index = 0;
  for (const auto& [name, port] : ports_) {
    std::string value = text(*port);
    if (index++ == row) selected = value;
    values.push_back(plat::widenBytes(value));
  }
  column.setValue(values);
  // Both lists of a kind share the edit row: only the list on the screen writes its texts.
  if (shown() && row >= 0 && row < static_cast<std::int32_t>(ports_.size())) (controlLogic_.get()->*show)(selected);
}

void SignalingPorts::publishOnOff() {
  publishLongs(*onOff_, [](const SignalingPort& port) { return port.onOff(); });
}

void SignalingPorts::publishFunctions() {
  publishTexts(
      *function_, [this](const SignalingPort& port) { return definition_.functionName(port.function()); },
      &SignalingControlLogic::setFunctionString);
}

void SignalingPorts::publishParameters() {
  publishTexts(
      *parameter_,
      [this](const SignalingPort& port) { return definition_.parameterName(port.function(), port.parameter()); },
      &SignalingControlLogic::setParameterString);
}

// The name depends on the edge as well as on the polarity, so a change of either can change this
// column.
void SignalingPorts::publishPolarities() {
  publishTexts(
      *polarity_, [this](const SignalingPort& port) { return definition_.polarityName(port.edge(), port.polarity()); },
      &SignalingControlLogic::setPolarityString);
}

void SignalingPorts::publishTimes() {
  publishLongs(*time_, [](const SignalingPort& port) { return port.time(); });
}

void SignalingPorts::publishEdges() {
  publishTexts(
      *edge_, [this](const SignalingPort& port) { return definition_.edgeName(port.edge()); },
      &SignalingControlLogic::setEdgeString);
  // The polarity names are looked up by edge, so they would be stale after an edge change without
  // this.
  publishPolarities();
}

void SignalingPorts::publishContacts() {
  publishLongs(*status_, [](const SignalingPort& port) { return port.contact(); });
}

// "Pin" is written here and nowhere else in the list, so adding or removing a port needs the full
// publish: a single column would leave the rows and the names out of step.
void SignalingPorts::publishAll() {
  zelk::StringArray pins;
  pins.reserve(ports_.size());
  for (const auto& [name, port] : ports_)
    pins.push_back(plat::widenBytes(name));
  pin_->setValue(pins);
  publishContacts();
  publishOnOff();
  publishFunctions();
  publishParameters();
  publishPolarities();
  publishTimes();
  publishEdges();
}

// Fills the edit row from the selected row. The texts, on/off and time come from the published
// columns, the function, parameter, polarity and edge numbers from the port itself.
void SignalingPorts::copySelectedRow() {
  const std::int32_t row = selectedRow();
  const zelk::StringArray& pins = pin_->getValueAsStringArray();
  if (row < 0 || static_cast<std::size_t>(row) >= pins.size()) return;
  const std::size_t r = static_cast<std::size_t>(row);
  const auto textAt = [r](const zelk::Attribute& column) {
    const zelk::StringArray& values = column.getValueAsStringArray();
    // A column shorter than "Pin" gives an empty text, and longAt gives 0.
    return r < values.size() ? plat::narrowLow8(values[r]) : std::string();
  };
  const auto longAt = [r](const zelk::Attribute& column) {
    const zelk::LongArray& values = column.getValueAsLongArray();
    return r < values.size() ? values[r] : 0;
  };
  // These are copies, taken before the edit row is written, because such a write can come back as
  // an edit and publish the columns again.
  const std::int32_t onOff = longAt(*onOff_);
  const std::string function = textAt(*function_);
  const std::string parameter = textAt(*parameter_);
  const std::string polarity = textAt(*polarity_);
  const std::int32_t time = longAt(*time_);
  const std::string edge = textAt(*edge_);
  const std::string pin = plat::narrowLow8(pins[r]);
  const auto found = ports_.find(pin);
  if (found != ports_.end()) {
    // Read first: the new function resets the port's parameter on the way.
    const SignalingPort& port = *found->second;
    const std::int32_t values[] = {port.function(), port.parameter(), port.polarity(), port.edge()};
    // The function has to go before the parameter. For function 1 with parameter 3, the other
    // order could lose the 3 when the function change sets the parameter to 0.
    controlLogic_->setFunction(values[0]);
    controlLogic_->setParameter(values[1]);
    controlLogic_->setPolarity(values[2]);
    controlLogic_->setEdge(values[3]);
  }
  controlLogic_->setOnOff(onOff);
  // The texts follow the numbers, so the edit row ends with the copied texts whatever the number
  // writes have published.
  controlLogic_->setFunctionString(function);
  controlLogic_->setParameterString(parameter);
  controlLogic_->setPolarityString(polarity);
  controlLogic_->setTime(time);
  controlLogic_->setEdgeString(edge);
  controlLogic_->setPinString(pin);
}

// Two lists of a kind share one edit row; the test of shown() keeps an edit from reaching the
// hidden list's port. A selection of 5 with three pins gives null, and the edit is dropped.
SignalingPort* SignalingPorts::editedPort() const {
  if (!shown()) return nullptr;
  const std::int32_t row = selection_->getValueAsLong();
  const zelk::StringArray& pins = pin_->getValueAsStringArray();
  if (row < 0 || static_cast<std::size_t>(row) >= pins.size()) return nullptr;
  const auto found = ports_.find(plat::narrowLow8(pins[static_cast<std::size_t>(row)]));
  return found == ports_.end() ? nullptr : found->second.get();
}

// Like the other edit handlers, this writes just the port's control. The port's own change
// handling then publishes the column, so nothing is published here.
void SignalingPorts::onOffEdited(std::int32_t value) {
  if (SignalingPort* port = editedPort()) port->onOffControl().setValue(value);
}

void SignalingPorts::functionEdited(std::int32_t value) {
  if (SignalingPort* port = editedPort()) port->functionControl().setValue(value);
}

// Takes the attribute and not its value, because a value out of range is also corrected in the
// edit row. If clampParameter turns 9 into 4, the port gets 4 and the edit row is set from 9 to 4.
void SignalingPorts::parameterEdited(zelk::Attribute& parameter) {
  SignalingPort* port = editedPort();
  if (port == nullptr) return;
  const std::int32_t value = parameter.getValueAsLong();
  // The limit depends on the function the port holds now, so a new function must reach the port
  // before its parameter.
  const std::int32_t limited = definition_.clampParameter(port->function(), value);
  port->parameterControl().setValue(limited);
  if (limited != value) parameter.setValue(limited);
}

void SignalingPorts::polarityEdited(std::int32_t value) {
  if (SignalingPort* port = editedPort()) port->polarityControl().setValue(value);
}

void SignalingPorts::timeEdited(std::int32_t value) {
  if (SignalingPort* port = editedPort()) port->timeControl().setValue(value);
}

void SignalingPorts::edgeEdited(std::int32_t value) {
  if (SignalingPort* port = editedPort()) port->edgeControl().setValue(value);
}

void SignalingPorts::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(ZelkSignaling::pluginName, L"a GPIO list change was not handled", [&] { handle(attribute); });
}

void SignalingPorts::handle(zelk::Attribute& attribute) {
  if (&attribute == selection_ || &attribute == screen_) {
    // A list that comes onto the screen must take over the edit row, just as a new selection does.
    // An empty list leaves the edit row as it is.
    if (shown() && !ports_.empty()) copySelectedRow();
  } else if (&attribute == upKey_) {
    scrollKeyChanged(Direction::up, attribute.getValueAsLong());
  } else if (&attribute == downKey_) {
    scrollKeyChanged(Direction::down, attribute.getValueAsLong());
  }
}

// Moves one row and stops at the top. With three ports and a selection of 7, selectedRow first
// brings it to 2, and the move then sets 1.
void SignalingPorts::scrollUp() {
  const std::int32_t row = selectedRow();
  if (row > 0) selection_->setValue(row - 1);
}

void SignalingPorts::scrollDown() {
  const std::int32_t row = selectedRow();
  // The size is made signed before 1 is taken off: an empty list gives -1 and no move, where an
  // unsigned size would wrap to a huge number.
  if (row < static_cast<std::int32_t>(ports_.size()) - 1) selection_->setValue(row + 1);
}

}  // namespace signaling
