#pragma once

// The door of the plug-in "GuiControls": the types of the touch screens'
// controls, by name, read once at start from the control definition files
// (system/controls/<library>.xml) and never changed afterwards. A control
// placed on a screen names its type with its attribute "ControlName".
//
// A control type ("Control Types"; attribute searches step with
// "ControlTypes") has the string attribute "Type" (the control library that
// draws it) and the typed attributes its definition declares; its
// "Properties" are named by their id text and carry "Id" (long) and at most
// one source: "Constant", "AttributeReference", "AttributePath" or one of the
// reference lists "AttributeReferencesPer..." (Channel, GEQ, ScreensBay,
// ScreensBayStrip, PhysicalDeskBay, PhysicalDeskBayStrip), then optional
// "ConversionTable", "ConversionType", "ConversionParameterAttribute" and
// "TactronixElement" (strings).
//
// Its "Tactronix Elements" (attribute searches: "TactronixElements") are
// the knobs, touch fields and buttons of the touch-screen section below a
// control of that type, in definition order. An element's name is the path
// of its virtual-desk control below the strip or effect the control stands
// for, with "%0%" for the control's element position ("\Knobs\Tactronix Knob
// %0%"). Its "Destinations" are keyed by the elements mode they serve
// ("Default", "Copy", ...), each with the string attribute "Value": the
// destination text written into the element control's "Destination".
//
// Destination texts may name variables, "%0%", "%1%", ...: a control that
// carries the string array "Variables" has each replaced by the entry at
// that index (ControlType::substituteVariables).
//
// Lookups by name compare exactly and find the first of several of one
// name: find throws zelk::NotFoundException, lookup gives null. Main thread
// only.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace guicontrols {

#define ZELK_GUICONTROLS_REFERENCE(Name)                \
  class ZELK_EXPORT Name : public zelk::ItemReference { \
   public:                                              \
    using zelk::ItemReference::ItemReference;           \
    Name() = default;                                   \
  };

ZELK_GUICONTROLS_REFERENCE(DestinationReference)
ZELK_GUICONTROLS_REFERENCE(TactronixElementReference)
ZELK_GUICONTROLS_REFERENCE(PropertyReference)
ZELK_GUICONTROLS_REFERENCE(ControlTypeReference)
ZELK_GUICONTROLS_REFERENCE(GuiControlsReference)

#undef ZELK_GUICONTROLS_REFERENCE

// A destination of an element, named by its elements mode: its text is the
// string attribute "Value".
class ZELK_EXPORT Destination : public zelk::ItemInterface<DestinationReference> {
 protected:
  ~Destination() = default;
};

class ZELK_EXPORT Destinations : public zelk::CollectionInterface<Destination> {
 protected:
  ~Destinations() = default;
};

// An element of a control type, named by its path template.
class ZELK_EXPORT TactronixElement : public zelk::ItemInterface<TactronixElementReference> {
 public:
  virtual const Destinations& destinations() const = 0;
  virtual Destinations& destinations() = 0;

 protected:
  ~TactronixElement() = default;
};

class ZELK_EXPORT TactronixElements : public zelk::CollectionInterface<TactronixElement> {
 protected:
  ~TactronixElements() = default;
};

// A property of a control type, named by its id text: its attributes say
// where the value comes from (see above).
class ZELK_EXPORT Property : public zelk::ItemInterface<PropertyReference> {
 protected:
  ~Property() = default;
};

class ZELK_EXPORT Properties : public zelk::CollectionInterface<Property> {
 protected:
  ~Properties() = default;
};

inline bool substituteVariables(std::string& text, const std::vector<std::wstring>& values);

// A control type: its properties and its elements in definition order.
class ZELK_EXPORT ControlType : public zelk::ItemInterface<ControlTypeReference> {
 public:
  virtual const Properties& properties() const = 0;
  virtual Properties& properties() = 0;
  virtual const TactronixElements& tactronixElements() const = 0;
  virtual TactronixElements& tactronixElements() = 0;

  // The free function below; it uses nothing of the type.
  bool substituteVariables(std::string& text, const std::vector<std::wstring>& values) const {
    return guicontrols::substituteVariables(text, values);
  }

 protected:
  ~ControlType() = default;
};

class ZELK_EXPORT ControlTypes : public zelk::CollectionInterface<ControlType> {
 protected:
  ~ControlTypes() = default;
};

// The root "GuiControls".
class ZELK_EXPORT GuiControls : public zelk::ItemInterface<GuiControlsReference> {
 public:
  virtual const ControlTypes& controlTypes() const = 0;
  virtual ControlTypes& controlTypes() = 0;

 protected:
  ~GuiControls() = default;
};

class ZELK_EXPORT ZelkGuiControls : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"GuiControls";

  virtual GuiControls& guiControls() = 0;

 protected:
  ~ZelkGuiControls() override = default;
};

// The control types of the loaded plug-in "GuiControls"; null when it is not loaded.
inline GuiControls* findGuiControls(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkGuiControls>(host);
  return plugin != nullptr ? &plugin->guiControls() : nullptr;
}

// The variable substitution of control types, in place: each placeholder
// made of "%", a token starting with a decimal index k and "%" becomes the
// value at index k, narrowed character by character; the scan goes on after
// the inserted text. A "%"-enclosed token that does not start with a digit
// stays, and its closing "%" may open the next token. Answers true when
// every placeholder was filled (or there is none); false, leaving the rest
// unchanged, on an empty value list, an empty token or an unpaired "%".
// A placeholder whose index the list does not reach stays, the rest is
// still filled, and the answer is false.
inline bool substituteVariables(std::string& text, const std::vector<std::wstring>& values) {
  std::size_t open = text.find('%');
  if (open == std::string::npos) return true;
  if (values.empty()) return false;
  bool complete = true;
  while (open != std::string::npos) {
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string::npos || close == open + 1) return false;
    if (text[open + 1] < '0' || text[open + 1] > '9') {
      open = close;
      continue;
    }
    // The leading number; once past the list's size it only grows.
    std::size_t index = 0;
    for (std::size_t i = open + 1; i < close && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (index <= values.size()) index = index * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    if (index >= values.size()) {
      complete = false;
      open = text.find('%', close + 1);
      continue;
    }
    std::string value;
    value.reserve(values[index].size());
    for (wchar_t c : values[index])
      value += static_cast<char>(c);
    text.replace(open, close + 1 - open, value);
    open = text.find('%', open + value.size());
  }
  return complete;
}

}  // namespace guicontrols
