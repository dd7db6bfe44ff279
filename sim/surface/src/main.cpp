// ZelkSurfaceSim: plays a model's surface bays for a StartZelk that runs with
// ZELK_SURFACE_SIMULATOR=<folder>, over one socket per port below the folder.
//
//   ZelkSurfaceSim --model di6 [--socket DIR] [--system DIR] [--stamps]
//
// It names the bays' elements by the desk mapping of the built system tree
// (system/rizeduzuvu): a bay-level control by its name ("MENU"), a strip's by
// the strip's number on the bay and its name ("3/ON", "9/FADER"; a Ke1's one
// device numbers its fader strips 1 to 16 and its control bay's after them).
// Its commands come one a line on standard input (kCommands below; "help"
// prints them, "names BAY" every element of a bay with its kind and range).
// Every change of an output image is printed by element name. With --stamps,
// every input report is printed, with the moment it went onto its socket,
// once its connection has been idle for a millisecond:
// "bay BAY report KIND 0xVALUE sent NS" (KIND the report's first byte, VALUE
// its next two, NS the nanoseconds of CLOCK_MONOTONIC, which the other
// programs of the machine read too).

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/program_help.h"
#include "platform/surface_usb.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "surfacesim/SimulatedSurface.h"
#include "surfacesim/SurfaceSocketServer.h"

namespace {

namespace usb = plat::surfaceusb;

struct Model {
  // The value that --model has to match exactly.
  const char* word;
  const wchar_t* product;
  int bays;
  // The id of the control bay, counted from 1; the model's other bays are fader bays. With 5 bays
  // and control 4, bays 1, 2, 3 and 5 are fader bays.
  int control;
  const wchar_t* desk;  // the mapping file's desk type
};

// The desk type of each row also selects the mapping file, so rows with the same type share their
// element names.
const Model kModels[] = {
    {"ke1", L"Ke1", 1, 1, L"Ke1"},     {"ke1k", L"Ke1k", 2, 2, L"Mirak1"}, {"ta2", L"Ta2", 5, 4, L"Mirak"},
    {"ru2r", L"Ru2r", 5, 4, L"Mirak"}, {"de2d", L"De2d", 3, 2, L"Mirak1"}, {"ke3k", L"Ke3k", 4, 3, L"Mirak1"},
    {"zo4", L"Zo4", 4, 3, L"Mirak"},   {"ze4v", L"Ze4v", 4, 3, L"Mirak"},  {"ke5k", L"Ke5k", 4, 3, L"Mirak1"},
    {"di6", L"Di6", 5, 4, L"Mirak"},   {"ta6r", L"Ta6r", 5, 4, L"Mirak"},  {"ke7k", L"Ke7k", 5, 4, L"Mirak1"},
};

// The element names of one bay object by kind and number.
struct DeskNames {
  // Keyed by name, because a typed command gives the name and needs the number that goes into the
  // report.
  std::map<std::string, int> buttons, faders, encoders;
  // Keyed by number, the other way round, because an output image gives only positions and the
  // name is wanted for printing.
  std::map<int, std::string> leds, motors, meters, overloads, displays;
};

// The strips are numbered on from `first`, which is left after the bay's last.
void readBay(const plat::XmlNode& bay, DeskNames& names, int& first) {
  // Files an element under the map its collection's tag calls for. Tags not listed here are
  // dropped without an error, so a new kind of collection needs a branch of its own.
  auto record = [&](const std::string& collection, const std::string& name, int id) {
    // A touch shares its name with its section's key ("1/TACTRONIX 1"): the
    // name presses the key, "<name> touch" the touch (a touch without a key
    // of its name, "1/FADER", takes the name as well).
    if (collection == "Buttons")
      names.buttons[name] = id;
    else if (collection == "Touches") {
      names.buttons[name + " touch"] = id;
      // Unlike the assignment used for buttons, emplace leaves an existing entry alone. The key
      // therefore keeps the plain name whichever collection comes first: a later button overwrites
      // the touch, and a later touch does not overwrite the button.
      names.buttons.emplace(name, id);
    } else if (collection == "Faders")
      names.faders[name] = id;
    else if (collection == "Knobs" || collection == "TactronixKnobs")
      names.encoders[name] = id;
    else if (collection == "Leds")
      names.leds[id] = name;
    else if (collection == "Motors")
      names.motors[id] = name;
    else if (collection == "Displays")
      names.displays[id] = name;
  };
  // First the bay's own controls: collections whose entries carry a Name. An entry without an ID
  // is passed over.
  for (const plat::XmlNode& collection : bay.selectAll(L"*[Name or *[Name]]")) {
    const std::string tag = plat::toUtf8(collection.name());
    for (const plat::XmlNode& entry : collection.selectAll(L"*[Name]")) {
      const auto id = entry.selectSingle(L"ID");
      if (id)
        record(tag, plat::toUtf8(entry.selectSingle(L"Name")->text()), std::stoi(plat::toUtf8(id->text())));
    }
  }
  // Then the strips. One entry here stands for the same element on several strips, with a list of
  // Strip nodes and a list of ID nodes.
  for (const plat::XmlNode& group : bay.selectAll(L"Strips")) {
    for (const plat::XmlNode& collection : group.selectAll(L"*[*/Name]")) {
      const std::string tag = plat::toUtf8(collection.name());
      for (const plat::XmlNode& entry : collection.selectAll(L"*[Name]")) {
        const std::string name = plat::toUtf8(entry.selectSingle(L"Name")->text());
        const auto strips = entry.selectAll(L"Strip");
        const auto ids = entry.selectAll(L"ID");
        // The two lists are matched by position, the first Strip with the first ID, and whatever
        // one list has beyond the other is ignored.
        for (std::size_t j = 0; j < strips.size() && j < ids.size(); ++j) {
          // With first at 16, a Strip of 1 and the name ON become "17/ON".
          const std::string full = std::to_string(first + std::stoi(plat::toUtf8(strips[j].text()))) + "/" + name;
          const int id = std::stoi(plat::toUtf8(ids[j].text()));
          if (tag == "Meters")
            (plat::toUtf8(entry.name()) == "Overloadmeter" ? names.overloads : names.meters)[id] = full;
          else
            record(tag, full, id);
        }
        // A halo has a separate LED number for each colour, so each strip yields up to four LED
        // names, such as "3/" plus the entry's name plus " dim green".
        if (tag == "FaderHalos") {
          const wchar_t* colours[] = {L"IDRed", L"IDGreen", L"IDBlue", L"IDDimGreen"};
          const char* labels[] = {"red", "green", "blue", "dim green"};
          for (int c = 0; c < 4; ++c) {
            const auto leds = entry.selectAll(colours[c]);
            for (std::size_t j = 0; j < strips.size() && j < leds.size(); ++j)
              names.leds[std::stoi(plat::toUtf8(leds[j].text()))] =
                  std::to_string(first + std::stoi(plat::toUtf8(strips[j].text()))) + "/" + name + " " + labels[c];
          }
        }
      }
    }
    // Moves the numbering past this group, so the next group, or the next bay if the caller passes
    // the value on, continues from there. After a group with a Count of 8, a Strip of 1 is named
    // as strip 9.
    first += std::stoi(plat::toUtf8(group.selectSingle(L"Count")->text()));
  }
}

// Turns output images into printed lines by comparing each with the one before it, and answers
// what a bay is called, how it describes itself and which names apply to it.
class Player {
 public:
  Player(const Model& model, DeskNames control, DeskNames fader) : model_(model) {
    names_[true] = std::move(control);
    names_[false] = std::move(fader);
  }

  // The sole bay of a one-bay model always uses the control names, because main reads the whole
  // mapping into that set and leaves the fader set empty.
  const DeskNames& namesOf(int bay) const { return names_.at(bay == model_.control || model_.bays == 1); }
  // Bays count from 1 and ports from 0; image() adds the 1 back.
  int portOf(int bay) const { return bay - 1; }
  bool ke1() const { return std::wstring(model_.product) == L"Ke1"; }
  std::string kindOf(int bay) const {
    if (ke1()) return "Ke1 main";
    return bay == model_.control ? "control (Rovudivado)" : "fader (Dazedazo)";
  }

  // Builds the text a bay is added under. Bay 4 of di6 gives "Mirak rovudivado address 4 revision
  // 0102AABB"; bay 1 of ke3k gives "Mirak dazedazo address 1 revision 0102AABB 1", the last part
  // coming from its Mirak1 desk type.
  std::wstring descriptor(int bay) const {
    const std::wstring revision = L" revision 0102AABB";
    if (ke1())
      return L"Ke1 main bay address " + std::to_wstring(bay) + revision;
    const std::wstring kind = bay == model_.control ? L" rovudivado" : L" dazedazo";
    const bool mirak1 = std::wstring(model_.desk) == L"Mirak1";
    return std::wstring(L"Mirak") + kind + L" address " + std::to_wstring(bay) + revision + (mirak1 ? L" 1" : L"");
  }

  void image(int port, std::uint32_t code, const std::vector<std::uint8_t>& bytes) {
    // Keeps the remembered images consistent and the lines of one image together when images
    // arrive from several threads.
    std::lock_guard<std::mutex> hold(lock_);
    const int bay = port + 1;
    const DeskNames& names = namesOf(bay);
    // Commands are told apart by their first byte as well, so a display command is compared with
    // the previous display command and not with some settings sent in between. A key seen for the
    // first time starts with an empty image.
    std::vector<std::uint8_t>& last = last_[{bay, code, code == usb::kCommand && !bytes.empty() ? bytes[0] : 0}];
    // A one-byte output report is taken as a reset, not as an image of the first eight LEDs.
    if (bytes.size() == 1 && code == usb::kOutputReport) {
      std::printf("bay %d LED reset\n", bay);
      std::fflush(stdout);
      return;
    }
    // A byte counts as unchanged only if the last image had it too. On the first image every meter
    // is therefore printed, even at 0, whereas LEDs are compared with 0 bit by bit and only the
    // lit ones appear.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::uint8_t before = i < last.size() ? last[i] : 0;
      if (before == bytes[i] && i < last.size())
        continue;
      if (code == usb::kOutputReport) {
        for (int bit = 0; bit < 8; ++bit) {
          if (((before ^ bytes[i]) >> bit & 1) == 0)
            continue;
          // LEDs are numbered from the lowest bit of the first byte, so bit 3 of byte 2 is LED 19.
          // A number missing from the mapping is printed as it is.
          const int number = static_cast<int>(8 * i) + bit;
          const auto found = names.leds.find(number);
          std::printf("bay %d LED %s %s\n", bay,
                      found != names.leds.end() ? found->second.c_str() : std::to_string(number).c_str(),
                      (bytes[i] >> bit & 1) ? "on" : "off");
        }
      } else if (code == usb::kMeterImage) {
        // The byte's position is the meter's number; the low seven bits are the level and the top
        // bit marks an overload, so 0x85 prints as "5 overload".
        const auto found = names.meters.find(static_cast<int>(i));
        std::printf("bay %d meter %s %d%s\n", bay,
                    found != names.meters.end() ? found->second.c_str() : std::to_string(i).c_str(), bytes[i] & 0x7F,
                    bytes[i] & 0x80 ? " overload" : "");
      }
    }
    if (code == usb::kFaderImage) {
      // Motor positions are pairs of bytes, low byte first, so they are compared as pairs: a
      // change in either byte prints the whole position once. The bytes 07 02 at offset 4 are
      // motor 2 at 519.
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const bool known = i + 1 < last.size();
        if (!known || last[i] != bytes[i] || last[i + 1] != bytes[i + 1]) {
          const auto found = names.motors.find(static_cast<int>(i / 2));
          std::printf("bay %d motor %s %d\n", bay,
                      found != names.motors.end() ? found->second.c_str() : std::to_string(i / 2).c_str(),
                      bytes[i] | (bytes[i + 1] << 8));
        }
      }
    }
    if (code == usb::kCommand && !bytes.empty() && bytes != last) {
      // One command byte and eight displays of six characters make 49 bytes. Display 2 occupies
      // bytes 13 to 18.
      if (bytes[0] == 4 && bytes.size() == 49) {
        for (int d = 0; d < 8; ++d) {
          const std::string text(bytes.begin() + 1 + 6 * d, bytes.begin() + 7 + 6 * d);
          // Without an earlier display image the comparison is with six null characters, so a
          // display that starts with any other text is printed.
          const std::string was = last.size() == 49 ? std::string(last.begin() + 1 + 6 * d, last.begin() + 7 + 6 * d)
                                                    : std::string(6, '\0');
          if (text == was)
            continue;
          const auto found = names.displays.find(d);
          std::printf("bay %d display %s \"%s\"\n", bay,
                      found != names.displays.end() ? found->second.c_str() : std::to_string(d).c_str(), text.c_str());
        }
      } else {
        // Any other changed command is printed raw: its first byte as the number of the setting,
        // then the remaining bytes in decimal.
        std::printf("bay %d settings %d:", bay, bytes[0]);
        for (std::size_t i = 1; i < bytes.size(); ++i)
          std::printf(" %d", bytes[i]);
        std::printf("\n");
      }
    }
    // Stored only after all the comparisons above, since last refers to the remembered image
    // itself.
    last = bytes;
    // Standard output is fully buffered when it goes to a pipe, so without the flush a program
    // reading the changes would get them late.
    std::fflush(stdout);
  }

 private:
  // Held by reference: the model must outlive the player, which a row of the static table does.
  const Model& model_;
  // The key true holds the control bay's names, false those of the fader bays.
  std::map<bool, DeskNames> names_;
  std::mutex lock_;
  // The last image by bay, code and, for commands, first byte (0 for other codes).
  std::map<std::tuple<int, std::uint32_t, int>, std::vector<std::uint8_t>> last_;
};

// A report has room for twenty records of three bytes: a kind, then a value with the high byte
// first. Only the first record is filled and the rest stay zero. Kind 4 with value 0x2005 starts
// with the bytes 04 20 05.
std::vector<std::uint8_t> recordReport(std::uint8_t kind, std::uint16_t value) {
  std::vector<std::uint8_t> report(60, 0);
  report[0] = kind;
  report[1] = static_cast<std::uint8_t>(value >> 8);
  report[2] = static_cast<std::uint8_t>(value & 0xFF);
  return report;
}

constexpr char kCommands[] =
    "Commands, one a line (BAY is the bay's id, 1 to the model's bays):\n"
    "  names BAY                     every element of the bay by name, with its kind and range\n"
    "  press BAY NAME                a button or touch pressed (release BAY NAME lets it go)\n"
    "  taps BAY COUNT GAP NAME       COUNT presses, each released at once, GAP ms from one to the next\n"
    "  fader BAY STRIP|NAME POS      a fader (the strip's \"STRIP/FADER\", or by name) to POS, 0..519\n"
    "  turn BAY NAME STEPS           an encoder turned by STEPS, -128..127 (\"1/ENCODER\", \"LEVEL\")\n"
    "  status BAY FLAGS              a status record (0x10 gateware, 0x04 flash, 0x100 flash test)\n"
    "  flood BAY SECONDS FLAGS...    for SECONDS a report a millisecond of twenty status records, their\n"
    "                                flags taken from FLAGS in turn (\"0x114 0\": faults that come and go)\n"
    "  unplug BAY | plug BAY         the bay goes away or comes back\n"
    "  help | quit\n"
    "Every change of an output image (LEDs, motor faders, meters, displays, settings) is printed by name.\n";

constexpr char kUsage[] =
    "usage: ZelkSurfaceSim --model MODEL [--socket DIR] [--system DIR] [--stamps]\n"
    "Plays the model's surface bays for a StartZelk run with ZELK_SURFACE_SIMULATOR=DIR, over one socket\n"
    "a port below DIR, taking its commands on standard input.\n";

// Reports of twenty status records, one a millisecond for the time, their
// flags taken from the list in turn, on a thread of its own; stops early
// when the program ends.
class Flood {
 public:
  // Joining here means no thread outlives the flag it checks. A running flood notices the flag at
  // its next report, about a millisecond later.
  ~Flood() {
    stop_ = true;
    for (std::thread& thread : threads_)
      thread.join();
  }
  // Returns at once while the reports go out on a new thread, so further commands can be typed and
  // several floods can overlap. The surface is captured by reference and has to outlive this
  // object.
  void start(surfacesim::SimulatedSurface& surface, int port, std::chrono::seconds length,
             std::vector<std::uint16_t> flags) {
    // An empty list would make the modulo below divide by zero.
    if (flags.empty()) return;
    threads_.emplace_back([this, &surface, port, length, flags = std::move(flags)] {
      const auto begin = std::chrono::steady_clock::now();
      std::size_t next = 0;
      // The due times advance in fixed steps from the start rather than from the end of each
      // sleep, so a late report does not push back the ones after it. One second makes 1000
      // reports unless the program ends first.
      for (auto at = begin; !stop_ && at - begin < length; at += std::chrono::milliseconds(1)) {
        std::vector<std::uint8_t> report(60, 0);
        for (std::size_t r = 0; r < 20; ++r) {
          // The position runs on from one report to the next. With three flags, the first report
          // ends on the second flag and the next one begins with the third.
          const std::uint16_t value = flags[next++ % flags.size()];
          report[3 * r] = 6;
          report[3 * r + 1] = static_cast<std::uint8_t>(value >> 8);
          report[3 * r + 2] = static_cast<std::uint8_t>(value & 0xFF);
        }
        surface.queueInputReport(port, std::move(report));
        std::this_thread::sleep_until(at + std::chrono::milliseconds(1));
      }
      std::printf("bay %d flood over\n", port + 1);
      std::fflush(stdout);
    });
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// Returns 2, which tells a wrong command line apart from an unreadable mapping file, for which
// main returns 1.
int usage() {
  std::cerr << kUsage;
  return 2;
}

// The travel of a fader as its reports carry it.
constexpr int kFaderTravel = 519;

// A strip's elements in the order of the strips ("2/ON" before "10/ON"), the
// bay's own after them.
bool stripOrder(const std::string& a, const std::string& b) {
  const auto strip = [](const std::string& name) {
    const std::size_t slash = name.find('/');
    // A name counts as numbered only if everything before its first slash is digits and there is
    // at least one of them.
    const bool numbered = slash != std::string::npos && slash > 0 && name.find_first_not_of("0123456789") == slash;
    // "10/ON" becomes the pair 10 and "/ON", so strips compare as numbers. Names without a strip
    // number get 1 << 30, which puts them after any real strip.
    return std::pair(numbered ? std::stoi(name.substr(0, slash)) : 1 << 30, numbered ? name.substr(slash) : name);
  };
  return strip(a) < strip(b);
}

// Every element of a bay by name: what a user can play and what the bay shows.
void printNames(int bay, const std::string& kind, const DeskNames& names) {
  // The name is kept beside the finished line because the sort goes by name, while the line begins
  // with the kind of element.
  std::vector<std::pair<std::string, std::string>> lines;  // name, line
  const auto add = [&lines](const std::string& name, const std::string& line) { lines.emplace_back(name, line); };
  for (const auto& [name, id] : names.buttons)
    add(name, "button " + name);
  for (const auto& [name, id] : names.faders)
    add(name, "fader " + name + " 0.." + std::to_string(kFaderTravel));
  for (const auto& [name, id] : names.encoders)
    add(name, "encoder " + name + " -128..127 steps");
  for (const auto& [id, name] : names.leds)
    add(name, "led " + name + " (shown)");
  for (const auto& [id, name] : names.motors)
    add(name, "motor " + name + " 0..520 (shown)");
  for (const auto& [id, name] : names.meters)
    add(name, "meter " + name + " 0..127 (shown)");
  for (const auto& [id, name] : names.displays)
    add(name, "display " + name + ", 6 characters (shown)");
  // A stable sort, so elements sharing a name stay in the order they were added: for "1/FADER" the
  // button line comes first, then the fader, then the motor.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return stripOrder(a.first, b.first); });
  std::printf("bay %d, a %s bay:\n", bay, kind.c_str());
  for (const auto& [name, line] : lines)
    std::printf("  %s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (plat::asksForHelp(argc, argv)) {
    std::cout << kUsage << kCommands << std::flush;
    return 0;
  }
  std::string modelWord;
  std::string folder;
  std::string system;
  bool stamps = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // The one option without a value, so it is tested before the check that turns away an option
    // standing last on the line.
    if (option == "--stamps")
      stamps = true;
    else if (i + 1 == argc)
      return usage();
    else if (option == "--model")
      modelWord = argv[++i];
    else if (option == "--socket")
      folder = argv[++i];
    else if (option == "--system")
      system = argv[++i];
    else
      return usage();
  }
  // Stays null for an unknown or absent --model, which ends in the usage text.
  const Model* model = nullptr;
  for (const Model& candidate : kModels)
    if (modelWord == candidate.word)
      model = &candidate;
  if (model == nullptr) return usage();
  std::error_code error;
  // The error code overload does not throw. If the link cannot be read the path is empty, and the
  // default system tree becomes "system" below the current folder.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  if (system.empty())
    system = (program / "system").string();
  // The user id in the name keeps the default folders of different users apart.
  if (folder.empty())
    folder = (std::filesystem::temp_directory_path() / ("zelk-surface-" + std::to_string(::getuid()))).string();

  plat::XmlDocument mapping;
  const std::string file = system + "/rizeduzuvu/" + plat::toUtf8(model->desk) + "DeskMapping.xml";
  // loadFile gives back something that tests true on failure, so this branch is the error case.
  if (auto failure = mapping.loadFile(plat::fromUtf8(file))) {
    std::cerr << "ZelkSurfaceSim: cannot read " << file << "\n";
    return 1;
  }
  DeskNames control;
  DeskNames fader;
  // A Ke1's one device carries both its bays: their strips are numbered in
  // turn (the fader bay's 1 to 16, then the control bay's).
  int ke1Strips = 0;
  for (const plat::XmlNode& bay : mapping.node().selectAll(L"/Desk/Bays/Bay")) {
    const std::wstring type = bay.selectSingle(L"Type")->text();
    // On a one-bay model each bay of the mapping carries on from where the previous one stopped;
    // on the others each bay starts again at 0.
    int first = model->bays == 1 ? ke1Strips : 0;
    // Fader bays of a larger model share one set of names, and with a single bay everything goes
    // into the control set, as Player::namesOf expects.
    readBay(bay, type.find(L"Rovudivado") == 0 || model->bays == 1 ? control : fader, first);
    ke1Strips = first;
  }

  // The order of these objects matters because they are destroyed in reverse: first the flood,
  // whose threads use the surface, then the server, which uses it too, then the surface, and last
  // the player its listener refers to.
  Player player(*model, std::move(control), std::move(fader));
  surfacesim::SimulatedSurface surface;
  // Set before the bays are added and the server starts, so that no image can arrive without a
  // listener.
  surface.setImageListener([&player](int port, std::uint32_t code, const std::vector<std::uint8_t>& image) {
    player.image(port, code, image);
  });
  for (int bay = 1; bay <= model->bays; ++bay)
    surface.addBay(player.portOf(bay), player.descriptor(bay));
  // Left empty without --stamps; the server tests for that and then keeps no reports to tell.
  surfacesim::SurfaceSocketServer::ReportSending sending;
  if (stamps)
    sending = [](int port, std::span<const std::uint8_t> report, std::int64_t ns) {
      // A report shorter than one record has no kind and value to print, so it is left out.
      if (report.size() >= 3)
        std::printf("bay %d report %d 0x%04x sent %lld\n", port + 1, report[0], report[1] << 8 | report[2],
                    static_cast<long long>(ns));
      std::fflush(stdout);
    };
  surfacesim::SurfaceSocketServer server(surface, folder, sending);
  Flood flood;
  // Comes after the server's constructor has its sockets listening, so whoever waits for this line
  // can connect straight away.
  std::cout << "ZelkSurfaceSim: " << model->bays << " bays of " << plat::toUtf8(model->product)
            << "; run StartZelk with ZELK_SURFACE_SIMULATOR=" << folder << std::endl;

  std::string line;
  // The end of the input ends the program in the same way as "quit".
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    int bay = 0;
    // If the number is missing or unreadable, bay is 0, which the range check below refuses.
    // "help" and "quit" are handled before that check and need no bay.
    words >> command >> bay;
    std::string rest;
    // Takes the remainder of the line whole, since element names may contain blanks, as in "press
    // 1 1/TACTRONIX 1".
    std::getline(words >> std::ws, rest);
    if (command.empty() || command[0] == '#')
      continue;
    if (command == "quit")
      break;
    if (command == "help") {
      std::cout << kCommands << std::flush;
      continue;
    }
    // Everything below relies on a valid bay: the names, the port and the descriptor are all
    // derived from it.
    if (bay < 1 || bay > model->bays) {
      std::cout << "no bay " << bay << std::endl;
      continue;
    }
    const DeskNames& names = player.namesOf(bay);
    const int port = player.portOf(bay);
    // A button's report: pressed (state 0) or released (1).
    const auto buttonReport = [&](const std::string& name, int state) {
      const auto found = names.buttons.find(name);
      if (found == names.buttons.end())
        throw std::runtime_error("no button " + name + " (\"names " + std::to_string(bay) + "\" lists them)");
      // The state bit lies above the button's number, at bit 13 on a Ke1 and bit 12 elsewhere.
      // Releasing button 5 gives 04 20 05 on a Ke1 and 02 10 05 on the other models.
      return player.ke1() ? recordReport(4, static_cast<std::uint16_t>(state << 13 | found->second))
                          : recordReport(2, static_cast<std::uint16_t>(state << 12 | found->second));
    };
    // A wrong name, a value out of range or a number std::stoi cannot read is printed here and the
    // loop goes on, so a mistyped command does not end the simulation.
    try {
      if (command == "names") {
        printNames(bay, player.kindOf(bay), names);
      } else if (command == "press" || command == "release") {
        surface.queueInputReport(port, buttonReport(rest, command == "press" ? 0 : 1));
      } else if (command == "taps") {
        // The gap is kept here, between the queueing of two presses.
        std::istringstream values(rest);
        int count = 0;
        int gap = 0;
        std::string name;
        values >> count >> gap >> std::ws;
        std::getline(values, name);
        // Both reports are built before the loop, so an unknown name is refused before anything
        // has been queued.
        const auto pressed = buttonReport(name, 0);
        const auto released = buttonReport(name, 1);
        for (int n = 0; n < count; ++n) {
          // Waits only between presses: 3 taps with a gap of 100 take two waits. The command loop
          // itself sleeps, so the next line is read once the taps are done.
          if (n > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gap));
          surface.queueInputReport(port, pressed);
          surface.queueInputReport(port, released);
        }
      } else if (command == "fader") {
        // The last word is the position, the words before it the fader.
        const std::size_t blank = rest.rfind(' ');
        // Splitting at the last blank keeps blanks inside a fader's name. With a single word that
        // word is the position, and the empty name is then refused as unknown.
        std::string fader = blank == std::string::npos ? std::string() : rest.substr(0, blank);
        int position = -1;
        std::istringstream(blank == std::string::npos ? rest : rest.substr(blank + 1)) >> position;
        // A bare strip number is short for that strip's fader: "3" becomes "3/FADER".
        if (!fader.empty() && fader.find_first_not_of("0123456789") == std::string::npos) fader += "/FADER";
        const auto found = names.faders.find(fader);
        if (found == names.faders.end())
          throw std::runtime_error("no fader " + fader + " (\"names " + std::to_string(bay) + "\" lists them)");
        if (position < 0 || position > kFaderTravel)
          throw std::runtime_error("a fader's travel is 0.." + std::to_string(kFaderTravel));
        // A Ke1 puts the fader's number above a ten-bit position scaled from 520 steps to 1024:
        // fader 2 at 260 gives 2 << 10 | 512, which is 0x0A00. The other models put the unscaled
        // position above a four-bit fader number: fader 3 at 519 gives 0x2073.
        surface.queueInputReport(
            port,
            player.ke1()
                ? recordReport(5, static_cast<std::uint16_t>(found->second << 10 | ((position * 1024 / 520) & 0x3FF)))
                : recordReport(1, static_cast<std::uint16_t>((position & 0xFFF) << 4 | found->second)));
      } else if (command == "turn") {
        const std::size_t blank = rest.rfind(' ');
        const std::string knob = rest.substr(0, blank);
        // Without a blank the whole rest is the name and the encoder turns by one step. A name
        // that contains a blank therefore needs its step count written out.
        const int steps = blank == std::string::npos ? 1 : std::stoi(rest.substr(blank + 1));
        const auto found = names.encoders.find(knob);
        if (found == names.encoders.end())
          throw std::runtime_error("no encoder " + knob + " (\"names " + std::to_string(bay) + "\" lists them)");
        if (steps < -128 || steps > 127) throw std::runtime_error("an encoder turns by -128..127 steps");
        // The steps go into the high byte as two's complement, so one step back on encoder 2 gives
        // 0xFF02.
        surface.queueInputReport(port,
                                 recordReport(3, static_cast<std::uint16_t>((steps & 0xFF) << 8 | found->second)));
      } else if (command == "flood") {
        std::istringstream values(rest);
        int seconds = 0;
        values >> seconds;
        std::vector<std::uint16_t> flags;
        // Base 0 lets std::stoi go by the prefix: "0x114" is read as hexadecimal and "276" as
        // decimal, both the same value.
        for (std::string word; values >> word;)
          flags.push_back(static_cast<std::uint16_t>(std::stoi(word, nullptr, 0)));
        flood.start(surface, port, std::chrono::seconds(seconds), std::move(flags));
      } else if (command == "status") {
        surface.queueInputReport(port, recordReport(6, static_cast<std::uint16_t>(std::stoi(rest, nullptr, 0))));
      } else if (command == "unplug") {
        surface.removeBay(port);
      } else if (command == "plug") {
        // Uses the same descriptor as at the start, so the bay comes back as the same bay.
        surface.addBay(port, player.descriptor(bay));
      } else {
        std::cout << "unknown command " << command << " (\"help\" lists them)" << std::endl;
      }
    } catch (const std::exception& failure) {
      std::cout << failure.what() << std::endl;
    }
  }
  return 0;
}
