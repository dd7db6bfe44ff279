#pragma once

// Core parameters: one bit field of one parameter word each, converting the
// value of a source attribute into "CoreValue". ParameterImpl is also the
// base of every node that drives a bit field (assign, feed, selector and bus
// nodes, effect-engine parameters): a node calls the base constructor,
// creates its own "AudioValue", "Resolution" and "Offset" (and may name the
// first and the last with madeOwnAttributes), and may replace
// the binding operations, bindToMapping and attributeChanged. A node has one
// sink for all its subscriptions and tells them apart by the attribute
// passed in. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "CoreCollection.h"
#include "core/Conversion.h"
#include "core/Core.h"
#include "zelk/Attribute.h"
#include "zelk/SharedName.h"

namespace core {

// The name a core parameter or node is made with: a text, found in the
// process's name table, or a name the layout holds for the many nodes of
// one name (every stereo-matrix mix bus makes the same three per input
// channel), shared without that look-up. It refers to the text or the held
// name, which outlive the construction.
class NodeName {
 public:
  NodeName(const std::string& text) : text_(text) {}
  NodeName(const char* text) : text_(text) {}
  NodeName(const zelk::detail::SharedName& held) : held_(&held) {}

  // One more user of the name's entry, for the item made with it to adopt.
  const zelk::detail::SharedName::Entry* entry() const {
    return held_ != nullptr ? held_->share() : zelk::detail::SharedName(text_).take();
  }

 private:
  std::string_view text_;
  const zelk::detail::SharedName* held_ = nullptr;
};

class ParameterImpl : public LeafItemImpl<Parameter, ParameterReference, 1>, public zelk::AttributeEventSink {
 public:
  ParameterImpl(const NodeName& name, CoreContext& context);
  ~ParameterImpl() override;

  std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width) override;
  std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width, zelk::Attribute* source) override;
  std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width, mixer::Functions* functions,
                    const ParameterMapping* table) override;
  void update() override;
  void setSource(zelk::Attribute& source) override;
  void unbind() override;

  // Follows the mixer attribute the table names for this parameter; the own
  // "AudioValue" when there is no entry or no functions. An entry naming an
  // item the mixer lacks is posted to the message log with the missing name,
  // and the parameter follows its own "AudioValue".
  virtual void bindToMapping(mixer::Functions* functions, const ParameterMapping* table);

  // Converts the changed attribute's value.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // Converts the attribute's value by the source type recorded at binding.
  void calculate(const zelk::Attribute& attribute);
  // "CoreValue" := the float's single-precision bit pattern.
  void setCoreValue(float value);
  // No table for an empty name, else the value table of that name.
  void setTable(const std::string& name);
  // Carries the own "AudioValue" (a table index) back to the source as the
  // table's value at that index; only with a table and a foreign source.
  void writeBack();

  // The field's width as "Resolution" has it; the item tree's not-found
  // exception without one.
  std::int32_t resolution() const;
  const BitField& field() const { return field_; }
  const zelk::Attribute* source() const { return source_; }
  std::int32_t sourceType() const { return sourceType_; }
  const ValueTable* table() const { return table_; }
  CoreContext& context() const { return context_; }
  // Adds an attribute of one of the layout's names (names::made()).
  zelk::Attribute& addOwn(const zelk::detail::SharedName& name, std::int32_t value) {
    return attributes().add(name, value);
  }
  zelk::Attribute& addOwn(const zelk::detail::SharedName& name, double value) { return attributes().add(name, value); }

 protected:
  // Subscribes to the attribute and records it and its type as the source.
  void follow(zelk::Attribute& source);
  // Takes the table the parameter's "Table" attribute names, when it has one.
  void takeConfiguredTable();
  // Sets the own long attribute, adding it when missing.
  zelk::Attribute& writeOwnLong(const zelk::detail::SharedName& name, std::int32_t value);
  // A node that made its own attributes names its "AudioValue",
  // "Resolution" and "Offset": packing reads the width and binding takes the
  // other two without a search, and binding adds "CoreValue" without looking
  // for one (a node makes none itself).
  void madeOwnAttributes(zelk::Attribute& audioValue, zelk::Attribute& resolution, zelk::Attribute& offset) {
    ownAudioValue_ = &audioValue;
    ownResolution_ = &resolution;
    ownOffset_ = &offset;
  }

  BitField field_;
  const ValueTable* table_ = nullptr;
  zelk::Attribute* source_ = nullptr;
  zelk::Attribute* coreValue_ = nullptr;
  std::int32_t sourceType_ = 0;
  zelk::Attribute* audioValue_ = nullptr;

 private:
  // "Offset" := the word, and "CoreValue" := the value, each added when
  // missing.
  void writeWordAndCoreValue(std::int32_t word, std::int32_t coreValue);
  zelk::Attribute& ownAudioValue();

  CoreContext& context_;
  zelk::Attribute* ownAudioValue_ = nullptr;
  zelk::Attribute* ownResolution_ = nullptr;
  zelk::Attribute* ownOffset_ = nullptr;
};

class ParametersImpl : public CoreCollectionImpl<Parameters, Parameter, ParameterImpl, "Parameters"> {
 public:
  void updateCoreValues() override;
  // Appends a node made elsewhere; the collection owns it.
  virtual ParameterImpl& append(std::unique_ptr<ParameterImpl> parameter) { return appendOwned(std::move(parameter)); }
  // Packs with sources from the mixer system module the table names per
  // parameter ("core par more than 32 bit" for a width above 32); the word
  // itself for an empty collection.
  virtual std::int32_t allocateAndLinkSystemModuleWords(std::int32_t word, const ParameterMapping* table);
  // A collection that takes no words of its own.
  virtual std::int32_t keepWord(std::int32_t word) { return word; }
  // Packs, each parameter bound through the mapping to the mixer functions;
  // the word itself for an empty collection.
  virtual std::int32_t allocateAndLinkParameterWords(std::int32_t word, mixer::Functions* functions,
                                                     const ParameterMapping* table);
  // Packs with the own "AudioValue" as source; the word itself when empty.
  std::int32_t assignOffsets(std::int32_t word);

 private:
  std::int32_t widthAt(std::size_t index) const;
};

}  // namespace core
