#include "ParameterImpl.h"

#include <bit>
#include <variant>

#include "AttributeNames.h"
#include "MixerLinks.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace core {
namespace {

// Where a mapped parameter's mixer functions belong, for the message of an
// entry the mixer lacks.
const std::string kMixerFunctions = "the mixer functions";

// The parameter's own attribute of one of the layout's names, found by the
// name held (no text compared); the item tree's not-found exception without
// one, as a search by text gives.
template <class Attributes>
auto& ownNamed(Attributes& attributes, const zelk::detail::SharedName& name) {
  auto* found = attributes.lookup(name);
  if (found == nullptr) zelk::detail::throwNotFound(name.str());
  return *found;
}

}  // namespace

ParameterImpl::ParameterImpl(const NodeName& name, CoreContext& context)
    : LeafItemImpl(zelk::detail::SharedName::Adopted{}, name.entry()), context_(context) {}

ParameterImpl::~ParameterImpl() {
  if (source_ != nullptr) source_->removeEventSink(this);
}

void ParameterImpl::follow(zelk::Attribute& source) {
  if (source_ != nullptr) source_->removeEventSink(this);
  source_ = &source;
  sourceType_ = source.getType();
  source.addEventSink(this);
}

void ParameterImpl::takeConfiguredTable() {
  if (const zelk::Attribute* name = attributes().lookup(names::made().table))
    setTable(plat::narrowLow8(name->getValueAsString()));
}

zelk::Attribute& ParameterImpl::writeOwnLong(const zelk::detail::SharedName& name, std::int32_t value) {
  if (zelk::Attribute* found = attributes().lookup(name)) {
    found->setValue(value);
    return *found;
  }
  return addOwn(name, value);
}

std::int32_t ParameterImpl::resolution() const {
  if (ownResolution_ != nullptr) return ownResolution_->getValueAsLong();
  return ownNamed(attributes(), names::made().resolution).getValueAsLong();
}

zelk::Attribute& ParameterImpl::ownAudioValue() {
  return ownAudioValue_ != nullptr ? *ownAudioValue_ : ownNamed(attributes(), names::made().audioValue);
}

void ParameterImpl::writeWordAndCoreValue(std::int32_t word, std::int32_t coreValue) {
  if (ownOffset_ == nullptr) {
    writeOwnLong(names::made().offset, word);
    coreValue_ = &writeOwnLong(names::made().coreValue, coreValue);
    return;
  }
  ownOffset_->setValue(word);
  if (coreValue_ != nullptr) {
    coreValue_->setValue(coreValue);
  } else {
    coreValue_ = &addOwn(names::made().coreValue, coreValue);
  }
}

std::int32_t ParameterImpl::bind(std::int32_t word, std::int32_t shift, std::int32_t width) {
  return bind(word, shift, width, static_cast<zelk::Attribute*>(nullptr));
}

std::int32_t ParameterImpl::bind(std::int32_t word, std::int32_t shift, std::int32_t width, zelk::Attribute* source) {
  field_ = makeBitField(word, shift, width);
  context_.place(*this, field_);
  zelk::Attribute* own = nullptr;
  if (source != nullptr) {
    takeConfiguredTable();
    follow(*source);
  } else {
    own = &ownAudioValue();
    follow(*own);
  }
  audioValue_ = own != nullptr ? own : &ownAudioValue();
  writeWordAndCoreValue(word, 0);
  context_.placeCoreValue(*this, *coreValue_);
  return 0;
}

std::int32_t ParameterImpl::bind(std::int32_t word, std::int32_t shift, std::int32_t width,
                                 mixer::Functions* functions, const ParameterMapping* table) {
  field_ = makeBitField(word, shift, width);
  context_.place(*this, field_);
  bindToMapping(functions, table);
  audioValue_ = &ownAudioValue();
  writeWordAndCoreValue(word, audioValue_->getType() == zelk::kTypeLong ? audioValue_->getValueAsLong() : 0);
  context_.placeCoreValue(*this, *coreValue_);
  return 0;
}

void ParameterImpl::bindToMapping(mixer::Functions* functions, const ParameterMapping* table) {
  const MixerLink* link = entryOf(table, getName());
  if (link != nullptr && functions != nullptr) {
    try {
      follow(linkedAttribute(context_.channelSources.function(*functions, link->function), getName(), *link,
                             link->attribute, kMixerFunctions));
      takeConfiguredTable();
      return;
    } catch (const zelk::NotFoundException& error) {
      // The parameter still drives its field from its own value; the fault
      // in the mapping is reported, not hidden.
      context_.logError(L"core parameter '" + plat::widenBytes(getName()) + L"' keeps its own value: " +
                        error.getMessage());
    }
  }
  follow(ownNamed(attributes(), names::made().audioValue));
}

void ParameterImpl::update() {
  if (sourceType_ == 0 || source_ == nullptr) throw NotInitialized();
  calculate(*source_);
}

void ParameterImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) { calculate(attribute); }

void ParameterImpl::calculate(const zelk::Attribute& attribute) {
  const auto converted = convert(
      sourceType_, table_, [&] { return attribute.getValueAsLong(); }, [&] { return attribute.getValueAsDouble(); });
  if (!converted) return;
  const auto writeAudio = [&] {
    std::visit([&](const auto& value) { audioValue_->setValue(value); }, converted->audioValue);
  };
  if (converted->audioFirst) {
    writeAudio();
    coreValue_->setValue(converted->coreValue);
  } else {
    coreValue_->setValue(converted->coreValue);
    writeAudio();
  }
}

void ParameterImpl::setCoreValue(float value) {
  if (coreValue_ == nullptr) coreValue_ = &writeOwnLong(names::made().coreValue, 0);
  coreValue_->setValue(std::bit_cast<std::int32_t>(value));
}

void ParameterImpl::setTable(const std::string& name) { table_ = name.empty() ? nullptr : &context_.table(name); }

void ParameterImpl::setSource(zelk::Attribute& source) {
  unbind();
  follow(source);
  if (table_ == nullptr) takeConfiguredTable();
}

void ParameterImpl::unbind() {
  if (source_ == nullptr) return;
  source_->removeEventSink(this);
  source_ = nullptr;
  sourceType_ = 0;
  if (zelk::Attribute* own = attributes().lookup(names::made().audioValue)) {
    if (own->getType() == zelk::kTypeLong) {
      own->setValue(std::int32_t{0});
    } else if (own->getType() == zelk::kTypeDouble) {
      own->setValue(0.0);
    }
  }
}

void ParameterImpl::writeBack() {
  if (table_ == nullptr || audioValue_ == nullptr || source_ == nullptr || source_ == audioValue_) return;
  // A negative index reads as one far beyond the table, which the table refuses.
  const auto index = static_cast<std::uint32_t>(audioValue_->getValueAsLong());
  if (sourceType_ == zelk::kTypeDouble) {
    source_->setValue(table_->getValueAsDouble(index));
  } else if (sourceType_ == zelk::kTypeLong) {
    source_->setValue(table_->getValueAsLong(index));
  }
}

// ---- the collection -------------------------------------------------------

void ParametersImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).update();
}

std::int32_t ParametersImpl::widthAt(std::size_t index) const { return item(index).resolution(); }

std::int32_t ParametersImpl::assignOffsets(std::int32_t word) {
  return packWords(
      word, count(), PackingForm::Plain, [this](std::size_t i) { return widthAt(i); },
      [this](std::size_t i, const BitField& f) { item(i).bind(f.word, f.shift, f.width); });
}

std::int32_t ParametersImpl::allocateAndLinkParameterWords(std::int32_t word, mixer::Functions* functions,
                                                           const ParameterMapping* table) {
  return packWords(
      word, count(), PackingForm::Mapping, [this](std::size_t i) { return widthAt(i); },
      [&](std::size_t i, const BitField& f) { item(i).bind(f.word, f.shift, f.width, functions, table); });
}

std::int32_t ParametersImpl::allocateAndLinkSystemModuleWords(std::int32_t word, const ParameterMapping* table) {
  return packWords(
      word, count(), PackingForm::SystemModule, [this](std::size_t i) { return widthAt(i); },
      [&](std::size_t i, const BitField& f) {
        ParameterImpl& parameter = item(i);
        zelk::Attribute* source = nullptr;
        if (const MixerLink* link = entryOf(table, parameter.getName())) {
          try {
            source = &linkedAttribute(context().mixerMapping.systemModule(link->function), parameter.getName(), *link,
                                      link->attribute);
          } catch (const zelk::NotFoundException& error) {
            context().logError(L"core parameter '" + plat::widenBytes(parameter.getName()) +
                               L"' keeps its own value: " + error.getMessage());
          }
        }
        parameter.bind(f.word, f.shift, f.width, source);
      });
}

}  // namespace core
