#pragma once

// The main-thread model of one placed touch-screen control: its property
// bindings (guimodel::Attribute) and constants, made from the property
// descriptions of its control type for the bay, channel and strip it shows,
// the set of bindings with a change not yet sent, and the bay window that
// shows it. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "guimodel/Attribute.h"
#include "guimodel/BayContext.h"
#include "guimodel/ChannelIndex.h"
#include "platform/messages.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"

namespace guimodel {

class AttributeResolver;

// What binding needs besides the control: the Tables service of the
// conversions, the channel index of the per-channel tables and the resolver
// of the attribute paths (without one no path binds).
struct BindingServices {
  tables::Tables* tables = nullptr;
  const ChannelIndex* channels = nullptr;
  AttributeResolver* resolver = nullptr;
};

// The "Properties" collection of a control type; null when it has none.
const zelk::GenericCollection* findProperties(const zelk::GenericItem& controlType);

class Control final : public AttributeEventSink, public zelk::AttributeEventSink {
 public:
  // A value sent once when the window is known.
  struct Constant {
    std::int16_t id = 0;
    zelk::Attribute* attribute = nullptr;  // null: send number as a long
    std::wstring text;                     // sent in place of a string attribute's value
    std::int32_t number = 0;
  };

  Control(graphicalui::Control& control, guicontrols::ControlType& type, BayContext& context,
          const BindingServices& services);
  ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Subscribes to the control type's attributes, then binds every property:
  // without a channel, for a channel item and a strip text, or for a strip
  // text alone. Exceptions leave it; what was bound before stays.
  void bindProperties();
  void bindProperties(const zelk::GenericItem& channel, const std::string& strip);
  void bindProperties(const std::string& strip);
  // The same control type for another channel or strip text (the strip's
  // assignment changed): every binding that names another attribute now is
  // pointed at it and sent at the next flush, a binding whose attribute is
  // gone goes, one that finds an attribute now comes, and the constants are
  // made again, those that changed sent now when the window is known. The
  // properties are not read again. Exceptions leave it half pointed: the
  // caller builds the control anew.
  void rebind(const zelk::GenericItem* channel, const std::string& strip);

  // The window becomes known (or goes, with 0): sends the constants once, the
  // control type's attributes, then flushes.
  void setWindow(plat::Hwnd window);
  plat::Hwnd window() const { return window_; }
  // With a window and something pending: one long and one double bulk, each
  // pending binding sent in order, non-empty bulks posted; the pending set
  // is emptied.
  void flush();
  // Every binding has a change to send (a new window learns every value).
  void markAllPending();

  const graphicalui::ControlReference& reference() const { return reference_; }
  const std::vector<std::unique_ptr<Attribute>>& bindings() const { return bindings_; }
  const std::vector<Constant>& constants() const { return constants_; }
  std::size_t pendingCount() const { return pending_.size(); }

  // A binding has a change to send.
  void attributeChanged(Attribute& binding) override;
  // One of the control type's attributes changed: sent by name.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  // A property whose binding depends on the channel or the strip, as read
  // once at the first binding.
  struct Slot {
    enum class Source {
      perChannel,
      perScreensBayStrip,
      perScreensBay,
      perPhysicalDeskBayStrip,
      perPhysicalDeskBay,
      perGeq,
      path
    };
    Source source = Source::path;
    std::int16_t id = 0;
    const zelk::Attributes* property = nullptr;
    const zelk::Attribute* table = nullptr;  // the reference table of a per-... source
    std::string path;                        // a path source's path, its variables filled
    bool conversionRead = false;
    std::optional<Conversion> conversion;  // once read; empty: the binding is refused
    Attribute* binding = nullptr;          // null: bound to nothing now
  };

  void subscribeTypeAttributes();
  void bindAll(const zelk::GenericItem* channel, const std::string& strip);
  void bindProperty(const zelk::GenericItem& property, const zelk::GenericItem* channel, const std::string& strip);
  void bindReference(const zelk::Attributes& property, std::int16_t id, zelk::Attribute& attribute);
  void addConstant(const zelk::Attributes& property, std::int16_t id, const zelk::GenericItem* channel,
                   const std::string& strip);
  // The slot's attribute (and parameter) for the channel and strip; null
  // when it names none or its conversion refuses the binding.
  zelk::Attribute* target(Slot& slot, const zelk::GenericItem* channel, const std::string& strip,
                          zelk::Attribute*& parameter);
  const std::optional<Conversion>& conversionOf(Slot& slot);
  // Binds the slot to what target() names for the channel and strip, keeping
  // its binding when that names the same attributes.
  void bindSlot(Slot& slot, const zelk::GenericItem* channel, const std::string& strip);
  void dropBinding(Attribute& binding);
  zelk::Attribute* resolve(const std::string& path, const zelk::GenericItem* channel, const std::string& strip) const;
  void sendConstants();
  void sendConstant(const Constant& constant);
  // The services; a binding that needs one the control was not given throws
  // zelk::NotFoundException.
  const ChannelIndex& channels() const;
  tables::Tables& tables() const;

  graphicalui::ControlReference reference_;
  graphicalui::Control& control_;
  guicontrols::ControlType& type_;
  std::vector<std::unique_ptr<Attribute>> bindings_;
  std::vector<zelk::Attribute*> typeAttributes_;
  std::vector<Constant> constants_;
  std::vector<Slot> slots_;
  // The "Constant" properties with their ids, in order, for a rebind.
  std::vector<std::pair<const zelk::Attributes*, std::int16_t>> constantProperties_;
  // The pending set: ordered by address, each binding once; its room stays
  // from one flush to the next.
  std::vector<Attribute*> pending_;
  plat::Hwnd window_ = 0;
  BayContext& context_;
  BindingServices services_;
};

}  // namespace guimodel
