#include "ScreenGallery.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "controlgallery/ContactSheet.h"
#include "controlscheck/Completeness.h"
#include "controlslibrary/Library.h"
#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessageLog.h"
#include "platform/draw/context.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "util/StringUtility.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/Item.h"
#include "zelkhost/InProcessHost.h"

namespace controlgallery {

namespace draw = plat::draw;
namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void runMessages() {
  plat::Msg message{};
  while (plat::peekMessage(message, plat::PM_REMOVE))
    plat::dispatchMessage(message);
}

// Runs the main thread's messages for the time given, as the host's loop does.
void pumpFor(std::chrono::milliseconds time) {
  const Clock::time_point until = Clock::now() + time;
  do {
    runMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (Clock::now() < until);
}

// A screen's name as a file name: a slash ("Menu - System - Local I/O") as "-".
std::string fileName(std::string name) {
  std::replace(name.begin(), name.end(), '/', '-');
  return name;
}

// The lines of a plan or a scenario: blank lines and "#" comments left out.
std::vector<std::string> linesOf(const stdfs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> split(const std::string& line, char by) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, by);)
    parts.push_back(part);
  if (!line.empty() && line.back() == by) parts.emplace_back();
  return parts;
}

// "PATH = VALUE" of the scenario: a string array's elements in braces,
// "|"-separated, a long array's the same, any other value as its text.
std::optional<std::string> setFromText(zelk::Plugins& host, const std::string& line) {
  const std::size_t equals = line.find(" = ");
  if (equals == std::string::npos) return "no ' = ' in '" + line + "'";
  const std::string path = line.substr(0, equals);
  const std::wstring value = plat::fromUtf8(line.substr(equals + 3));
  zelk::Attribute* attribute = host.getAttribute(path);
  if (attribute == nullptr) return "no attribute " + path;
  try {
    if (attribute->getType() == zelk::kTypeLongArray) {
      attribute->setValue(util::StringUtility::toLongArray(value.starts_with(L'{') ? value : L"{" + value + L"}"));
    } else if (attribute->getType() == zelk::kTypeStringArray) {
      std::wstring text = value;
      if (text.size() >= 2 && text.front() == L'{' && text.back() == L'}') text = text.substr(1, text.size() - 2);
      zelk::StringArray elements;
      for (std::size_t start = 0; !text.empty();) {
        const std::size_t bar = text.find(L'|', start);
        elements.push_back(text.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
        if (bar == std::wstring::npos) break;
        start = bar + 1;
      }
      attribute->setValue(elements);
    } else {
      attribute->setValueFromText(value);
    }
  } catch (const zelk::Exception& error) {
    return path + " not set: " + plat::toUtf8(error.getMessage());
  } catch (const zelk::BadType&) {
    return path + " takes no text value";
  }
  return std::nullopt;
}

// A long's or a string's value as text; empty for another type.
std::wstring textOf(const zelk::Attribute& attribute) {
  if (attribute.getType() == zelk::kTypeLong) return std::to_wstring(attribute.getValueAsLong());
  if (attribute.getType() == zelk::kTypeString) return attribute.getValueAsString();
  return {};
}

// "PATH = VALUE" or "PATH != VALUE" of the scenario's "until" lines: runs
// the messages until the attribute's value, as text, is (or is no longer)
// the one given (a long or a string), at most 30 seconds; what kept it, or
// nothing.
std::optional<std::string> awaitValue(zelk::Plugins& host, const std::string& condition) {
  const std::size_t differs = condition.find(" != ");
  const std::size_t equals = differs != std::string::npos ? differs : condition.find(" = ");
  if (equals == std::string::npos) return "no ' = ' or ' != ' in 'until " + condition + "'";
  const std::string path = condition.substr(0, equals);
  const std::wstring value = plat::fromUtf8(condition.substr(equals + (differs != std::string::npos ? 4 : 3)));
  const zelk::Attribute* attribute = host.getAttribute(path);
  if (attribute == nullptr) return "no attribute " + path;
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
  while ((textOf(*attribute) == value) == (differs != std::string::npos)) {
    if (Clock::now() > limit) return "'until " + condition + "' did not come in 30 seconds";
    pumpFor(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

// The window of the bay's "Window Handles" that shows the area: the desk
// emulation's windows hold their own areas, every other area is the
// console window's (0).
std::size_t windowOf(const std::string& area, const zelk::LongArray& windows) {
  std::size_t w = 0;
  if (area == "ScreenPreview" || area == "FadersPreview")
    w = 2;
  else if (area == "FaderEmulation")
    w = 1;
  else if (area == "RovudivadoEmulationLeft")
    w = 3;
  else if (area == "RovudivadoEmulationRight")
    w = 4;
  return w < windows.size() && windows[w] != 0 ? w : 0;
}

bool samePixels(const draw::Surface& a, const draw::Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y))) return false;
  return true;
}

// The picture of a window once it has changed from what it showed before
// (the GUI builds a screen's controls on its own thread, loading a control
// library the first time one is placed: at most three seconds) and then
// stood still for two refresh periods (at most five seconds more).
std::optional<draw::Surface> settled(plat::Hwnd window, std::chrono::milliseconds period,
                                     const std::optional<draw::Surface>& shownBefore) {
  std::optional<draw::Surface> before = plat::gui::snapshotOf(window);
  const Clock::time_point changeLimit = Clock::now() + std::chrono::seconds(3);
  while (shownBefore && before && samePixels(*before, *shownBefore) && Clock::now() < changeLimit) {
    pumpFor(period / 2);
    before = plat::gui::snapshotOf(window);
  }
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < limit) {
    pumpFor(2 * period);
    std::optional<draw::Surface> now = plat::gui::snapshotOf(window);
    if (before && now && samePixels(*before, *now)) return now;
    before = std::move(now);
  }
  return before;
}

// A picture scaled to fit the box given, in proportion.
draw::Surface thumbnail(const draw::Surface& picture, int boxWidth, int boxHeight) {
  const double scale =
      std::min(double(boxWidth) / std::max(1, picture.width()), double(boxHeight) / std::max(1, picture.height()));
  const int width = std::max(1, int(picture.width() * scale)), height = std::max(1, int(picture.height() * scale));
  draw::Surface small(width, height);
  draw::DrawContext dc(small);
  dc.stretch(picture, {0, 0, picture.width(), picture.height()}, {0, 0, width, height});
  return small;
}

// What the checking mode wrote since the offset given, by label.
struct Recorded {
  std::map<std::string, controlscheck::Asked> asked;
  std::map<std::string, std::vector<std::string>> texts;  // "TEXT at L,T,R,B of WxH"
  std::set<std::string> blank;
};

Recorded readRecord(const stdfs::path& file, std::streamoff& offset) {
  Recorded recorded;
  std::ifstream in(file, std::ios::binary);
  in.seekg(offset);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = split(line, '\t');
    if (f.size() < 2) continue;
    const std::string& label = f[0];
    const std::string& kind = f[1];
    if (kind == "blank") {
      recorded.blank.insert(label);
    } else if (f.size() >= 3 && kind == "colour") {
      recorded.asked[label].colours.insert(plat::fromUtf8(f[2]));
    } else if (f.size() >= 3 && kind == "font") {
      recorded.asked[label].fonts.insert(plat::fromUtf8(f[2]));
    } else if (f.size() >= 3 && kind == "list") {
      recorded.asked[label].lists.insert(plat::fromUtf8(f[2]));
    } else if (f.size() >= 4 && kind == "cell") {
      recorded.asked[label].cells[plat::fromUtf8(f[2])].insert(std::atoi(f[3].c_str()));
    } else if (f.size() >= 5 && kind == "text") {
      recorded.texts[label].push_back("'" + f[2] + "' at " + f[3] + " of " + f[4]);
    }
  }
  in.clear();
  in.seekg(0, std::ios::end);
  offset = in.tellg();
  return recorded;
}

// Whether the screen places a control of its own or in a conditional group.
bool placesControls(graphicalui::Screen& screen) {
  const std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> own(screen.controls().iterator());
  if (!own->atEnd()) return true;
  graphicalui::ConditionalControlGroups& groups = screen.conditionalControlGroups();
  for (std::size_t g = 0; g < groups.getCount(); ++g) {
    const std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> alternatives(
        groups.getAt(g).controls().iterator());
    if (!alternatives->atEnd()) return true;
  }
  return false;
}

// The screens some model's layout places a control on, from every screen
// file of the configuration's screen folders, whatever their products.
std::set<std::string> laidOutSomewhere(const stdfs::path& system) {
  std::set<std::string> laidOut;
  std::error_code error;
  for (const stdfs::directory_entry& folder : stdfs::directory_iterator(system, error)) {
    if (!folder.is_directory() || folder.path().filename().string().rfind("graphicalui", 0) != 0) continue;
    for (const stdfs::directory_entry& file : stdfs::directory_iterator(folder.path(), error)) {
      if (file.path().extension() != ".xml") continue;
      std::ifstream in(file.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (std::size_t at = text.find("<Screen>"); at != std::string::npos; at = text.find("<Screen>", at + 1)) {
        const std::size_t end = text.find("</Screen>", at);
        const std::size_t name = text.find("<Name>", at);
        if (end == std::string::npos || name == std::string::npos || name > end) continue;
        const std::size_t nameEnd = text.find("</Name>", name);
        const std::string block = text.substr(at, end - at);
        if (block.find("<Control>") != std::string::npos || block.find("<ConditionalControl>") != std::string::npos)
          laidOut.insert(text.substr(name + 6, nameEnd - name - 6));
      }
    }
  }
  return laidOut;
}

zelk::Attribute& visibleScreens(graphicalui::Area& area) { return area.getAttributes().find("Visible Screens"); }

}  // namespace

int screenGallery(const ScreenGalleryRun& run) {
  const stdfs::path record = run.folder / (run.modelWord + ".check");
  std::error_code error;
  stdfs::create_directories(run.folder / run.modelWord, error);
  stdfs::remove(record, error);
  // The checking mode of the hosted controls, read by the GUI's loader at its start.
  ::setenv("ZELK_CONTROLS_CHECK", record.c_str(), 1);
  const stdfs::path appData = stdfs::temp_directory_path() / ("ZelkControlGallery-" + std::to_string(::getpid()));
  stdfs::create_directories(appData, error);

  controlslibrary::Library library;
  const std::wstring configuration =
      plat::fromUtf8((run.programFolder / "system" / "controls" / "ControlsLibrary").string());
  if (!library.create(configuration, run.model)) {
    std::cerr << "ZelkControlGallery: the controls library does not read whole for " << plat::toUtf8(run.model) << "\n";
    return 1;
  }

  std::vector<std::string> faults;
  std::vector<std::string> notes;
  std::size_t written = 0;
  ContactSheet sheet(2000);
  {
    std::vector<std::wstring> logged;
    zelkhost::InProcessHost host(plat::fromUtf8(run.programFolder.string()), run.model, appData,
                                 [&logged](const std::wstring& entry) { logged.push_back(entry); });
    zelk::Plugins& plugins = host.plugins();
    // A plug-in that stays out on a PC (the audio player plays on a console
    // only) says why in the message log; its start's line is no fault.
    for (const std::wstring& name : host.loadedPlugins())
      if (host.stateOf(name) != zelkhost::PluginState::loaded)
        notes.push_back(plat::toUtf8(run.model) + ": the plug-in " + plat::toUtf8(name) + " did not start");
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(plugins);
    if (screens == nullptr) {
      std::cerr << "ZelkControlGallery: GraphicalUI did not start on " << plat::toUtf8(run.model) << "\n";
      return 1;
    }
    std::chrono::milliseconds period(40);
    if (const zelk::Attribute* rate =
            plugins.getAttribute("Status\\Categories\\Gui\\Parameters\\RefreshRate\\Attributes\\Value"))
      period = std::chrono::milliseconds(std::clamp(rate->getValueAsLong(), 10, 500));
    // The start's own work first (the show it loads), then the scenario as
    // an engineer keys it in: each line given the time its answers take.
    pumpFor(25 * period);
    for (const std::string& line : linesOf(run.scenario)) {
      if (line.rfind("until ", 0) == 0) {
        if (const std::optional<std::string> late = awaitValue(plugins, line.substr(6)))
          notes.push_back(plat::toUtf8(run.model) + ": the scenario's " + *late);
        continue;
      }
      if (const std::optional<std::string> refused = setFromText(plugins, line))
        notes.push_back(plat::toUtf8(run.model) + ": the scenario's " + *refused);
      pumpFor(2 * period);
    }

    // The first bay of each type, by the bays' order.
    std::map<std::string, std::size_t> firstOfType;
    for (std::size_t b = 0; b < screens->bays().getCount(); ++b) {
      const zelk::GenericItem* physical =
          screens->bays().getAt(b).getAttributes().find("physicaldesk::Bay").getValueAsItemReference().getItem();
      if (physical == nullptr) continue;
      firstOfType.emplace(plat::toUtf8(physical->getAttributes().find("Bay Type").getValueAsString()), b);
    }
    pumpFor(10 * period);
    std::streamoff offset = 0;
    readRecord(record, offset);  // what the start's screens asked: the walk checks each screen alone
    std::string shownType;
    std::map<std::string, bool> placing;                    // by screen: some bay type places a control
    std::map<std::string, std::vector<std::string>> empty;  // by screen: where it places none
    for (const std::string& line : linesOf(run.plan)) {
      const std::vector<std::string> f = split(line, '\t');
      if (f.size() < 3) continue;
      const std::string& type = f[0];
      const std::string& areaName = f[1];
      const std::string& screenName = f[2];
      const auto bayAt = firstOfType.find(type);
      if (bayAt == firstOfType.end()) continue;
      graphicalui::Bay& bay = screens->bays().getAt(bayAt->second);
      const std::string where = plat::toUtf8(run.model) + "/" + screenName + " on " + bay.getName() + " (" + type + ")";
      if (f.size() > 3 && f[3] == "unlisted")
        notes.push_back(where + ": no screen mode lists it; shown in " + areaName);
      graphicalui::Area* area = nullptr;
      for (std::size_t a = 0; a < bay.areas().getCount(); ++a)
        if (bay.areas().getAt(a).getName() == areaName) area = &bay.areas().getAt(a);
      graphicalui::Screen* screen = nullptr;
      for (std::size_t s = 0; s < bay.screens().getCount(); ++s)
        if (bay.screens().getAt(s).getName() == screenName) screen = &bay.screens().getAt(s);
      if (area == nullptr || screen == nullptr) {
        faults.push_back(where +
                         (area == nullptr ? ": the bay has no area " + areaName : ": the bay has no such screen"));
        continue;
      }
      // An empty screen is told once the walk knows whether the model's
      // other bay types place something on it.
      const bool places = placesControls(*screen);
      placing[screenName] = placing[screenName] || places;
      if (!places) empty[screenName].push_back(where);
      if (type != shownType) sheet.heading(plat::fromUtf8(bay.getName() + " (" + type + ")"));
      shownType = type;
      const zelk::LongArray windows = bay.getAttributes().find("Window Handles").getValueAsLongArray();
      const std::size_t w = windowOf(areaName, windows);
      if (w >= windows.size() || windows[w] == 0) {
        faults.push_back(where + ": the bay has no window");
        continue;
      }
      const plat::Hwnd window = plat::Hwnd(std::uint32_t(windows[w]));
      const std::optional<draw::Surface> shownBefore = plat::gui::snapshotOf(window);
      // The screen alone on the bay: every other area shows nothing.
      for (std::size_t a = 0; a < bay.areas().getCount(); ++a)
        if (&bay.areas().getAt(a) != area) visibleScreens(bay.areas().getAt(a)).setValue(zelk::StringArray{});
      visibleScreens(*area).setValue(zelk::StringArray{plat::fromUtf8(screenName)});
      const std::optional<draw::Surface> picture = settled(window, period, shownBefore);
      if (!picture) {
        faults.push_back(where + ": no picture of its window");
        continue;
      }
      const stdfs::path file = run.folder / run.modelWord / (fileName(screenName) + "-" + type + ".png");
      if (run.pictures) {
        if (picture->writePng(file))
          ++written;
        else
          faults.push_back(where + ": cannot write " + file.string());
        sheet.tile(plat::fromUtf8(screenName), thumbnail(*picture, 300, 190));
      }
      // What the screen's controls asked and drew, each control named.
      const Recorded recorded = readRecord(record, offset);
      for (const std::string& label : recorded.blank)
        faults.push_back(where + ": " + label + " painted blank: its control library is missing or made no control");
      for (const auto& [label, asked] : recorded.asked)
        for (const std::string& fault : controlscheck::faultsOf(asked, library, where + ": " + label))
          faults.push_back(fault);
      for (const auto& [label, texts] : recorded.texts)
        for (const std::string& text : texts)
          faults.push_back(where + ": " + label + " draws the text " + text + ", outside its rectangle");
    }
    // The start and the walk log no system error.
    if (messagelog::MessageLog* log = messagelog::findMessageLog(plugins))
      for (const events::LogmessageData& message :
           log->getLogmessages({messagelog::kAllCategories, messagelog::kSysError}))
        faults.push_back(plat::toUtf8(run.model) + ": SYSERROR " + plat::toUtf8(message.category) + ": " +
                         plat::toUtf8(message.text));
    // A screen empty on every bay type of the model is a fault, unless
    // another model's layout places controls on it (a page this model does
    // not have, whose key presses nothing).
    const std::set<std::string> laidOut = laidOutSomewhere(run.programFolder / "system");
    for (const auto& [name, wheres] : empty)
      for (const std::string& where : wheres)
        if (placing[name])
          notes.push_back(where + ": the screen places no control on this bay type");
        else if (laidOut.contains(name))
          notes.push_back(where + ": the screen places no control on this model (other models' layouts do)");
        else
          faults.push_back(where + ": the screen places no control");
    for (const std::wstring& entry : logged)
      if (entry.find(L"Loading '") != std::wstring::npos || entry.find(L"SYSERROR") != std::wstring::npos)
        faults.push_back(plat::toUtf8(run.model) + ": the host logged \"" + plat::toUtf8(entry) + "\"");
    host.stop();
  }
  stdfs::remove_all(appData, error);
  if (run.pictures) {
    const stdfs::path contact = run.folder / (run.modelWord + ".png");
    if (!sheet.render().writePng(contact)) faults.push_back("cannot write " + contact.string());
  }
  for (const std::string& note : notes)
    std::cout << "note: " << note << "\n";
  for (const std::string& fault : faults)
    std::cout << "fault: " << fault << "\n";
  std::cout << "gallery: " << run.modelWord << ": " << written << " pictures, " << faults.size() << " faults\n";
  return faults.empty() || !run.check ? 0 : 1;
}

}  // namespace controlgallery
