/*
 * Turns XML definition nodes into runnable scripts and walks a bay through them. The collection's
 * constructor hands each node to a reader, which resolves names to attribute pointers of the
 * virtual desk and throws a reason at the first part it cannot resolve; that node is then reported
 * and the loop goes on. A later run reads the bay's state attribute afresh for each guard, so its
 * path depends on what the earlier presses did. The pointers are borrowed, so the desk must
 * outlive the definitions.
 */
#include "FunctionKeyDefinitions.h"

#include <utility>

#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "zelk/Exception.h"

namespace functionkeysetup {

bool FunctionKeyEvent::fire() const {
  // The conditions are alternatives: the first one that holds causes a single press and ends the
  // loop, so two matching guards cannot press twice.
  for (const KeyEventCondition& condition : conditions) {
    if (condition.holds()) {
      button->setValue(std::int32_t{1});
      // The button goes back to 0 so that the next press is again a change from 0 to 1.
      button->setValue(std::int32_t{0});
      return true;
    }
  }
  return false;
}

FunctionKeyDefinition::FunctionKeyDefinition(std::string name, std::string bayName,
                                             std::vector<FunctionKeyEvent> events, KeyEventCondition place,
                                             std::vector<AttributeCondition> placeAttributes)
    : name_(std::move(name)),
      bayName_(std::move(bayName)),
      events_(std::move(events)),
      place_(std::move(place)),
      placeAttributes_(std::move(placeAttributes)) {}

bool FunctionKeyDefinition::reached() const {
  // The state is tested first, so the attribute values are compared only when the bay shows the
  // right screen.
  if (!place_.holds()) return false;
  for (const AttributeCondition& condition : placeAttributes_) {
    if (!condition.holds()) return false;
  }
  return true;
}

bool FunctionKeyDefinition::run() const {
  if (reached()) return true;
  bool all = true;
  for (const FunctionKeyEvent& event : events_) {
    // fire() must stay on the left of &&, or the first step that does not fire would keep the
    // later ones from being tried. With three steps of which the second does not fire, all goes
    // true, false, false, yet the third is still pressed.
    all = event.fire() && all;
  }
  return all;
}

// Reads one definition node; what it lacks ends the reading with the reason.
class FunctionKeyDefinitionReader {
 public:
  // Thrown by the helpers below and caught in the FunctionKeyDefinitions constructor. It does not
  // derive from zelk::Exception, so it needs its own catch there.
  struct LeftOut {
    std::wstring reason;
  };

  explicit FunctionKeyDefinitionReader(virtualdesk::VirtualDesk& desk) : desk_(desk) {}

  // Called after a read has failed, perhaps for want of this very node, so a missing Name gives an
  // empty string here instead of another LeftOut.
  static std::string nameOf(const xml::Node& definition) {
    return definition.hasNode("Name") ? definition.findNode("Name")->getValueAsStringNarrow() : std::string();
  }

  std::unique_ptr<FunctionKeyDefinition> read(const xml::Node& definition) const {
    std::string name = child(definition, "Name")->getValueAsStringNarrow();
    std::string bayName = child(definition, "BayName")->getValueAsStringNarrow();
    virtualdesk::Bay* bay = desk_.bays().lookup(bayName);
    if (bay == nullptr) throw LeftOut{L"the virtual desk has no bay \"" + plat::widenBytes(bayName) + L"\""};
    // One state attribute serves all guards of the definition, those of the steps as well as the
    // end state.
    zelk::Attribute* state = bayAttribute(*bay, kStateAttribute);

    std::vector<FunctionKeyEvent> events;
    const std::unique_ptr<xml::Nodes> eventNodes = child(definition, "KeyEvents")->findNodes("KeyEvent");
    for (std::int32_t i = 0; i < eventNodes->getCount(); ++i) {
      events.push_back(readEvent(*eventNodes->getAt(i), *bay, *state));
    }

    const std::unique_ptr<xml::Node> post = child(definition, "PostEventConditions");
    KeyEventCondition place{state, child(*post, "StateName")->getValueAsString(), true};
    std::vector<AttributeCondition> placeAttributes;
    // This node is optional, unlike the others read here; without it the end state alone decides
    // whether the place is reached.
    if (post->hasNode("AttributeConditions")) {
      const std::unique_ptr<xml::Nodes> nodes = post->findNode("AttributeConditions")->findNodes("AttributeCondition");
      for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
        placeAttributes.push_back(readAttributeCondition(*nodes->getAt(i), *bay));
      }
    }
    return std::make_unique<FunctionKeyDefinition>(std::move(name), std::move(bayName), std::move(events),
                                                   std::move(place), std::move(placeAttributes));
  }

 private:
  // Tests before it fetches, so that the reason can name both the parent node and the child it
  // lacks.
  static std::unique_ptr<xml::Node> child(const xml::Node& node, const char* path) {
    if (!node.hasNode(path)) {
      throw LeftOut{L"its " + node.getName() + L" has no " + plat::widenBytes(path)};
    }
    return node.findNode(path);
  }

  static zelk::Attribute* bayAttribute(virtualdesk::Bay& bay, const std::string& name) {
    zelk::Attribute* attribute = bay.getAttributes().lookup(name);
    if (attribute == nullptr) {
      throw LeftOut{L"the bay \"" + plat::widenBytes(bay.getName()) + L"\" has no attribute \"" +
                    plat::widenBytes(name) + L"\""};
    }
    return attribute;
  }

  static FunctionKeyEvent readEvent(const xml::Node& node, virtualdesk::Bay& bay, zelk::Attribute& state) {
    FunctionKeyEvent event;
    event.buttonName = child(node, "ButtonEventName")->getValueAsStringNarrow();
    virtualdesk::Button* button = bay.buttons().lookup(event.buttonName);
    // A missing button and a button without a "Value" attribute both end as null and share one
    // reason.
    event.button = button != nullptr ? button->getAttributes().lookup("Value") : nullptr;
    if (event.button == nullptr) {
      throw LeftOut{L"the bay \"" + plat::widenBytes(bay.getName()) + L"\" has no button \"" +
                    plat::widenBytes(event.buttonName) + L"\" with a value"};
    }
    const std::unique_ptr<xml::Nodes> conditions = child(node, "Conditions")->findNodes("Condition");
    for (std::int32_t i = 0; i < conditions->getCount(); ++i) {
      const std::unique_ptr<xml::Node> condition = conditions->getAt(i);
      const std::unique_ptr<xml::Attributes> attributes = condition->getAttributes();
      // Just the exact text "NotEqual" inverts the guard; a missing StateCheck or any other text
      // means the state must be equal.
      const bool notEqual = attributes->has("StateCheck") && attributes->find("StateCheck")->getText() == L"NotEqual";
      event.conditions.push_back(KeyEventCondition{&state, condition->getValueAsString(), !notEqual});
    }
    return event;
  }

  static AttributeCondition readAttributeCondition(const xml::Node& node, virtualdesk::Bay& bay) {
    AttributeCondition condition;
    condition.attribute = bayAttribute(bay, child(node, "AttributeName")->getValueAsStringNarrow());
    const std::wstring text = child(node, "AttributeValue")->getValueAsString();
    // The text is converted to the attribute's own type once, at load, so a value that does not
    // fit shows up here and not during a run.
    condition.expected = util::createAttributeValue(condition.attribute->getType(), text);
    if (!condition.expected) {
      throw LeftOut{L"\"" + text + L"\" is no value of the attribute \"" +
                    plat::widenBytes(condition.attribute->getName()) + L"\""};
    }
    return condition;
  }

  virtualdesk::VirtualDesk& desk_;
};

FunctionKeyDefinitions::FunctionKeyDefinitions(const xml::Node& root, virtualdesk::VirtualDesk& desk,
                                               const std::wstring& fileName, const FaultReporter& report) {
  const FunctionKeyDefinitionReader reader(desk);
  const std::unique_ptr<xml::Nodes> nodes = root.findNodes("FunctionKeyDefinition");
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    std::wstring reason;
    try {
      // The definition is added after read() has returned it whole; a throw halfway discards the
      // steps collected so far. Exceptions other than the two caught below leave the constructor.
      definitions_.push_back(reader.read(*node));
      continue;
    } catch (const FunctionKeyDefinitionReader::LeftOut& leftOut) {
      reason = leftOut.reason;
    } catch (const zelk::Exception& exception) {
      reason = exception.getMessage();
    }
    const std::string name = FunctionKeyDefinitionReader::nameOf(*node);
    // A definition without a name is identified by its position counted from 1, so the third node
    // is reported as "number 3".
    report(fileName + L": the function-key definition " +
           (name.empty() ? L"number " + std::to_wstring(i + 1) : L"\"" + plat::widenBytes(name) + L"\"") +
           L" is left out: " + reason);
  }
}

const FunctionKeyDefinition* FunctionKeyDefinitions::find(const std::string& name) const {
  // With duplicate names the first one wins; the later ones still count in size() and can be
  // reached through at(). The returned pointer is owned by this object.
  for (const auto& definition : definitions_) {
    if (definition->name() == name) return definition.get();
  }
  return nullptr;
}

}  // namespace functionkeysetup
