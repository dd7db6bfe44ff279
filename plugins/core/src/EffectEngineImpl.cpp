/*
 * Drives one effect engine of the core from one effect of the mixer. The word pass creates the
 * engine's parameters, gives them words, binds them to mixer attributes and subscribes to the
 * mixer effect's "Algorithm" attribute. From then on a change of algorithm refills the numbered
 * slots, each an address parameter paired with a value parameter, and passes the algorithm's tempo
 * to the tap object. The pass must run before any algorithm can be selected, since it sets the
 * mixer effect, the tables, the slots and the tap that the selection uses.
 */
#include "EffectEngineImpl.h"

#include "AttributeNames.h"
#include "core/Equalizers.h"
#include "platform/text.h"

namespace core {

// Creates the attributes itself, as these parameters are made during the word pass.
EffectParameter::EffectParameter(const std::string& name, CoreContext& context) : ParameterImpl(name, context) {
  zelk::Attributes& attributes = getAttributes();
  attributes.add("AudioValue", std::int32_t{0});
  attributes.add("Resolution", std::int32_t{16});
  attributes.add("Offset", std::int32_t{0});
  tableName_ = &attributes.add("Table", std::wstring());
  // Subscribed to its own "Table" attribute, so that writing a table name is enough to switch the
  // conversion.
  tableName_->addEventSink(this);
}

EffectParameter::~EffectParameter() { tableName_->removeEventSink(this); }

// Two kinds of event arrive here: a new table name replaces the conversion table, and any other
// attribute is taken as a value to be calculated.
void EffectParameter::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == tableName_) {
    setTable(plat::narrowLow8(attribute.getValueAsString()));
  } else {
    calculate(attribute);
  }
}

EffectIdParameter::EffectIdParameter(const std::string& name, CoreContext& context) : ParameterImpl(name, context) {
  zelk::Attributes& attributes = getAttributes();
  attributes.add("AudioValue", std::int32_t{0});
  attributes.add("Resolution", std::int32_t{16});
  attributes.add("Offset", std::int32_t{0});
}

// No conversion takes place: an address or id of 5 becomes the core value 5, whatever "Resolution"
// and "Offset" hold.
void EffectIdParameter::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  writeOwnLong(names::made().coreValue, attribute.getValueAsLong());
}

// One algorithm slot over its two parameters.
class EffectEngineImpl::Slot final : public EffectSlot {
 public:
  Slot(EffectIdParameter& address, EffectParameter& value) : address_(address), value_(value) {}
  void setAddress(std::int32_t address) override {
    address_.getAttributes().find("AudioValue").setValue(address);
  }
  void selectTable(const std::string& name) override {
    value_.getAttributes().find("Table").setValue(plat::widenBytes(name));
  }
  // The table has to be selected before this call, so that the update made here already finds the
  // conversion belonging to the new source.
  void follow(zelk::Attribute& source) override {
    value_.setSource(source);
    value_.update();
    value_.writeBack();
  }
  void release() override { value_.unbind(); }
  // Having a source is the only mark of a slot in use; updateCoreValues() relies on it.
  bool bound() const { return value_.source() != nullptr; }
  EffectParameter& value() { return value_; }

 private:
  EffectIdParameter& address_;
  EffectParameter& value_;
};

// Effect numbers come from a counter in the shared context, so they follow the order in which
// engines are constructed. The number later picks the mixer effect at that position: the engine
// built third gets number 2 if the counter started at 0.
EffectEngineImpl::EffectEngineImpl(const std::string& name, CoreContext& context)
    : TreeItemImpl(name), context_(context), effectNumber_(context.effectCounter++) {
  shareContext(*this, context);
}

EffectEngineImpl::~EffectEngineImpl() {
  if (algorithm_ != nullptr) algorithm_->removeEventSink(this);
}

// Turns a missing parameter into a not-found exception, so callers can use the result without a
// check.
ParameterImpl& EffectEngineImpl::own(const std::string& name) {
  auto* parameter = parameterItems().findElement(name);
  if (parameter == nullptr) zelk::detail::throwNotFound(name);
  return *parameter;
}

namespace {
zelk::Attribute& effectValue(mixer::Effect& effect, const std::string& function, const std::string& parameter) {
  return effect.functions().find(function).parameters().find(parameter).getAttributes().find("AudioValue");
}
}  // namespace

std::int32_t EffectEngineImpl::allocateParameterWords(std::int32_t word, mixer::Effects& effects,
                                                      events::TimerEvents& timerEvents, tables::Tables& tables) {
  mixerEffect_ = &effects.getAt(static_cast<std::size_t>(effectNumber_));
  tables_ = &tables;
  ParametersImpl& parameters = parameterItems();
  // Each name yields a pair, for instance "Mix Address" and "Mix". The order of appending matters,
  // because the words are assigned over the collection as a whole below.
  for (const char* name : {"Mode", "Effect ID", "Effect Bypass", "Mix"}) {
    parameters.append(std::make_unique<EffectIdParameter>(std::string(name) + " Address", context_));
    parameters.append(std::make_unique<EffectParameter>(name, context_));
  }
  for (std::size_t i = 0; i < effectSlotCount; ++i) {
    const std::string name = std::to_string(i);
    // The slot keeps references to both parameters, while the collection owns them.
    auto& address = static_cast<EffectIdParameter&>(
        parameters.append(std::make_unique<EffectIdParameter>(name + " Address", context_)));
    auto& value = static_cast<EffectParameter&>(parameters.append(std::make_unique<EffectParameter>(name, context_)));
    slots_[i] = std::make_unique<Slot>(address, value);
  }
  word = parameters.assignOffsets(word);

  // The two targets are not created here, so they must already be in the collection or own()
  // throws.
  own("Target left").setSource(effectValue(*mixerEffect_, "Effect Inputs", "Left"));
  own("Target right").setSource(effectValue(*mixerEffect_, "Effect Inputs", "Right"));
  ParameterImpl& bypass = own("Effect Bypass");
  bypass.getAttributes().find("Table").setValue(std::wstring(L"Effect Bypass"));
  bypass.setSource(mixerEffect_->getAttributes().find("On/Off"));
  ParameterImpl& mix = own("Mix");
  mix.getAttributes().find("Table").setValue(std::wstring(L"Mix Wet"));
  mix.setSource(mixerEffect_->getAttributes().find("Mix/Wet"));

  // Must come before the selection at the end, which reads the "Effect ID" written here back from
  // the algorithm's mixer function.
  writeEffectIds(*mixerEffect_, tables);
  const tables::Table& fixed = *tables.getTable("Effect Parameter");
  // The table's strings name parameters of this engine and its numbers are their values; a name
  // without a parameter throws. A maximum index of -1 gives no pass through the loop.
  for (std::int32_t i = 0; i <= fixed.getMaxIndex(); ++i) {
    const auto entry = static_cast<std::uint32_t>(i);
    own(fixed.getStringValueAt(entry)).getAttributes().find("AudioValue").setValue(fixed.getValueAsLong(entry));
  }

  // The tap side first, so an algorithm with a tempo selected below hands
  // its tempo to an indication that already exists.
  tap_ = std::make_unique<EngineTap>(*mixerEffect_, timerEvents, createTapTimer());
  zelk::Attribute& algorithm = mixerEffect_->getAttributes().find("Algorithm");
  algorithm.addEventSink(this);
  // Stored before the first selection: should that throw, the destructor still finds the attribute
  // and removes the subscription.
  algorithm_ = &algorithm;
  selectAlgorithm(algorithm);
  return word;
}

void EffectEngineImpl::selectAlgorithm(const zelk::Attribute& algorithm) {
  // The old tempo is let go first, so if choosing the algorithm throws, the tap is not left on a
  // tempo of the previous one.
  tap_->selectTempo(nullptr, nullptr);
  std::array<EffectSlot*, effectSlotCount> slots{};
  for (std::size_t i = 0; i < effectSlotCount; ++i) slots[i] = slots_[i].get();
  const AlgorithmChoice choice =
      chooseAlgorithm(slots, plat::narrowLow8(algorithm.getValueAsString()), *mixerEffect_, *tables_);
  // Without an algorithm there is no id, and the parameter keeps its last value.
  if (choice.effectId) own("Effect ID").getAttributes().find("AudioValue").setValue(*choice.effectId);
  tap_->selectTempo(choice.tempo, choice.tempoTable);
}

void EffectEngineImpl::updateCoreValues() {
  ParametersImpl& parameters = parameterItems();
  for (std::size_t i = 0; i < parameters.count(); ++i) {
    ParameterImpl& parameter = parameters.item(i);
    bool emptySlot = false;
    for (const auto& slot : slots_)
      if (slot && &slot->value() == &parameter && !slot->bound()) emptySlot = true;
    // The value parameter of an unused slot has no source to update from. Address parameters are
    // updated in either case.
    if (!emptySlot) parameter.update();
  }
}

void EffectEngineImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == algorithm_) selectAlgorithm(attribute);
}

std::int32_t EffectEnginesImpl::allocateParameterWords(std::int32_t word, mixer::Effects& effects,
                                                       events::TimerEvents& timerEvents, tables::Tables& tables) {
  for (std::size_t i = 0; i < count(); ++i) word = item(i).allocateParameterWords(word, effects, timerEvents, tables);
  return word;
}

void EffectEnginesImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

}  // namespace core
