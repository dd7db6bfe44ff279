#pragma once

// The door of the plug-in "GuiControls": the types of the touch screens'
// controls, by name. A control placed on a screen names its type with its
// attribute "ControlName".
//
// A control type lists its elements in definition order: the knobs, touch
// fields and buttons of the touch-screen section below a control of that
// type. An element's name is the path of its virtual-desk control below the
// strip or effect the control stands for, with "%0%" for the control's
// element position ("Knobs\Tactronix Knob %0%"). Its destinations are keyed
// by the elements mode they serve ("Default", ...), each with the string
// attribute "Value": the destination text written into the element
// control's "Destination" for that mode. An element given with one
// destination text has one destination, "Default".
//
// Destination texts may name variables, "%0%", "%1%", ...: a control that
// carries the string array "Variables" has each replaced by the entry at
// that index (substituteVariables).
//
// Only the door exists yet; the plug-in comes with the screens. Until then
// findGuiControls gives null. Lookups by name compare exactly: find throws
// zelk::NotFoundException, lookup gives null. Main thread only.

#include <cstddef>
#include <string>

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

// A control type: its elements in definition order.
class ZELK_EXPORT ControlType : public zelk::ItemInterface<ControlTypeReference> {
 public:
  virtual const TactronixElements& elements() const = 0;
  virtual TactronixElements& elements() = 0;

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

// The variable substitution of control types: every placeholder made of
// "%", one or more decimal digits and "%" becomes the entry of variables at
// that index (from 0). A placeholder whose index the list does not reach,
// and every other "%", stays as it is.
inline std::wstring substituteVariables(const std::wstring& text, const zelk::StringArray& variables) {
  std::wstring out;
  out.reserve(text.size());
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t open = text.find(L'%', position);
    if (open == std::wstring::npos) break;
    std::size_t end = open + 1;
    while (end < text.size() && text[end] >= L'0' && text[end] <= L'9')
      ++end;
    out.append(text, position, open - position);
    if (end > open + 1 && end < text.size() && text[end] == L'%') {
      // Once past the list's size the index only grows, so it stops there.
      std::size_t index = 0;
      for (std::size_t i = open + 1; i < end; ++i) {
        if (index <= variables.size()) index = index * 10 + static_cast<std::size_t>(text[i] - L'0');
      }
      if (index < variables.size()) {
        out += variables[index];
        position = end + 1;
        continue;
      }
      out.append(text, open, end + 1 - open);
      position = end + 1;
      continue;
    }
    // A lone '%' (or one not closing a number): kept, and the scan goes on
    // from the next character, so "%%1%" still finds "%1%".
    out += L'%';
    position = open + 1;
  }
  if (position < text.size()) out.append(text, position, std::wstring::npos);
  return out;
}

}  // namespace guicontrols
