#include "treedump/LiveProbe.h"

#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "treedump/TreeDump.h"
#include "util/StringUtility.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/Item.h"
#include "zelkhost/InProcessHost.h"

namespace treedump {

namespace liveprobe {

// A value as text, whatever the attribute's type.
std::string valueText(const zelk::Attribute& attribute) {
  switch (attribute.getType()) {
    case zelk::kTypeLong:
      return std::to_string(attribute.getValueAsLong());
    case zelk::kTypeDouble:
      return std::to_string(attribute.getValueAsDouble());
    case zelk::kTypeString:
      return plat::toUtf8(attribute.getValueAsString());
    case zelk::kTypeItemReference: {
      // The item's name ("Ch 1" for a strip showing that channel), empty for none.
      const zelk::GenericItem* item = attribute.getValueAsItemReference().getItem();
      return item != nullptr ? item->getName() : std::string();
    }
    case zelk::kTypeStringArray: {
      std::string text;
      for (const std::wstring& item : attribute.getValueAsStringArray())
        text += (text.empty() ? "" : "|") + plat::toUtf8(item);
      return text;
    }
    case zelk::kTypeLongArray: {
      std::string text;
      for (const std::int32_t item : attribute.getValueAsLongArray())
        text += (text.empty() ? "" : "|") + std::to_string(item);
      return text;
    }
    case zelk::kTypeDoubleArray: {
      // As a double prints, "|"-separated (the cue list's "Cue Numbers").
      std::string text;
      bool first = true;
      for (const double item : attribute.getValueAsDoubleArray()) {
        text += (first ? "" : "|") + std::to_string(item);
        first = false;
      }
      return text;
    }
    default:
      return "<" + std::to_string(static_cast<int>(attribute.getType())) + ">";
  }
}

// What the followers print, kept until the main thread's messages have run,
// so a change's line costs the road it is on no write and no text: a change
// keeps its stamp and its value (a long or a double as it is, any other type
// as its text) and is made into its line when the lines are written. With
// stamps, each line begins with "@NS " (NS: nanoseconds of CLOCK_MONOTONIC
// when the change was told, comparable with the stamps of the simulators on
// the machine). The changes go into room kept from the start: the road they
// are on waits for no allocation of its own.
class FollowedLines {
 public:
  explicit FollowedLines(bool stamps) : stamps_(stamps) {
    changes_.reserve(1 << 12);
    pending_.reserve(1 << 16);
  }
  void add(const std::string& path, const zelk::Attribute& attribute) {
    Change& change = changes_.emplace_back();
    if (stamps_) {
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      change.ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    change.path = &path;
    change.type = attribute.getType();
    if (change.type == zelk::kTypeLong)
      change.longValue = attribute.getValueAsLong();
    else if (change.type == zelk::kTypeDouble)
      change.doubleValue = attribute.getValueAsDouble();
    else
      change.text = valueText(attribute);
  }
  void flush() {
    if (changes_.empty()) return;
    for (const Change& change : changes_) {
      if (stamps_) {
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof(digits), change.ns).ptr;
        pending_ += '@';
        pending_.append(digits, static_cast<std::size_t>(end - digits));
        pending_ += ' ';
      }
      pending_ += *change.path;
      pending_ += " = ";
      if (change.type == zelk::kTypeLong)
        pending_ += std::to_string(change.longValue);
      else if (change.type == zelk::kTypeDouble)
        pending_ += std::to_string(change.doubleValue);
      else
        pending_ += change.text;
      pending_ += '\n';
    }
    changes_.clear();
    std::cout << pending_ << std::flush;
    pending_.clear();
  }

 private:
  struct Change {
    std::int64_t ns = 0;
    const std::string* path = nullptr;  // the follower's, which outlives its changes
    zelk::AttributeType type = zelk::kTypeNone;
    std::int32_t longValue = 0;
    double doubleValue = 0;
    std::string text;
  };
  bool stamps_;
  std::vector<Change> changes_;
  std::string pending_;
};

class Follower final : public zelk::AttributeEventSink {
 public:
  Follower(std::string path, zelk::Attribute& attribute, FollowedLines& lines)
      : path_(std::move(path)), attribute_(attribute), lines_(lines) {
    attribute_.addEventSink(this);
    lines_.add(path_, attribute_);
  }
  ~Follower() { attribute_.removeEventSink(this); }
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { lines_.add(path_, attribute_); }
  const zelk::Attribute& attribute() const { return attribute_; }

 private:
  std::string path_;
  zelk::Attribute& attribute_;
  FollowedLines& lines_;
};

// "setat PATH INDEX = VALUE": one element of a long or string array, as the
// surface and the mapping modes set them (the index is the path's last word).
void setElement(zelkhost::InProcessHost& host, const std::string& pathAndIndex, const std::string& value) {
  const std::size_t blank = pathAndIndex.rfind(' ');
  const std::string path = pathAndIndex.substr(0, blank);
  zelk::Attribute* attribute = blank == std::string::npos ? nullptr : host.getAttribute(path);
  if (attribute == nullptr) {
    std::cout << "no attribute " << path << std::endl;
    return;
  }
  const std::string index = pathAndIndex.substr(blank + 1);
  if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos || index.size() > 6) {
    std::cout << "not set: no element index " << index << std::endl;
    return;
  }
  const auto element = static_cast<std::size_t>(std::stoul(index));
  try {
    if (attribute->getType() == zelk::kTypeLongArray) {
      attribute->setValueAt(element, static_cast<std::int32_t>(std::strtol(value.c_str(), nullptr, 10)));
    } else {
      attribute->setValueAt(element, plat::fromUtf8(value));
    }
  } catch (const zelk::InvalidIndexException&) {
    std::cout << "not set: " << path << " has no element " << element << std::endl;
  } catch (const zelk::Exception& error) {
    std::cout << "not set: " << plat::toUtf8(error.getMessage()) << std::endl;
  } catch (const zelk::BadType&) {
    std::cout << "not set: " << path << " is no long or string array" << std::endl;
  }
}

// "set PATH VALUE" of a long array: its elements "|"-separated, as the
// followers print them ("0|0"), or in the braces of the tree's own list texts
// ("{0|0}"); nothing for an empty array. Read as the tree reads such lists.
void setLongArray(zelk::Attribute& attribute, const std::string& value) {
  const std::wstring text = plat::fromUtf8(value);
  attribute.setValue(util::StringUtility::toLongArray(text.starts_with(L'{') ? text : L"{" + text + L"}"));
}

// A string array as "{A|B}" (each element whole, blanks too) or one element.
void setStringArray(zelk::Attribute& attribute, const std::string& value) {
  std::wstring text = plat::fromUtf8(value);
  if (text.size() >= 2 && text.front() == L'{' && text.back() == L'}') text = text.substr(1, text.size() - 2);
  zelk::StringArray elements;
  for (std::size_t start = 0;;) {
    const std::size_t bar = text.find(L'|', start);
    elements.push_back(text.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
    if (bar == std::wstring::npos) break;
    start = bar + 1;
  }
  if (text.empty()) elements.clear();
  attribute.setValue(elements);
}

void runMessages() {
  plat::Msg message{};
  while (plat::peekMessage(message, plat::PM_REMOVE))
    plat::dispatchMessage(message);
}

}  // namespace liveprobe

int runLiveProbe(const std::wstring& programFolder, const std::wstring& modelWord, const std::filesystem::path& appData,
                 const std::vector<std::string>& follows, bool stamps, zelkhost::StartSwitch start) {
  // The model word as StartZelk takes it ("di6"), the product as the host names it ("Di6").
  std::wstring model = modelWord;
  for (const wchar_t* name :
       {L"Ke1", L"Ke1k", L"Ta2", L"Ru2r", L"De2d", L"Ke3k", L"Zo4", L"Ze4v", L"Ke5k", L"Di6", L"Ta6r", L"Ke7k"})
    if (plat::equalsIgnoreAsciiCase(name, modelWord))
      model = name;
  liveprobe::FollowedLines lines(stamps);
  std::map<std::string, std::unique_ptr<liveprobe::Follower>> followers;
  // A followed attribute is followed from the start of the plug-in that makes
  // it on, so its change is told before the plug-ins started later react.
  const auto followWhatExists = [&](zelk::Plugins& plugins) {
    for (const std::string& path : follows) {
      if (followers.count(path) != 0) continue;
      if (zelk::Attribute* attribute = plugins.getAttribute(path))
        followers[path] = std::make_unique<liveprobe::Follower>(path, *attribute, lines);
    }
  };
  // A plug-in's request to end the program (the power-off page's answers)
  // ends the probe with its code, as it ends StartZelk.
  std::optional<std::int32_t> exitCode;
  auto host = std::make_unique<zelkhost::InProcessHost>(
      programFolder, model, appData, zelkhost::HostLog{},
      [&](zelk::Plugins& plugins, const std::wstring&) { followWhatExists(plugins); }, start,
      [&exitCode](std::int32_t code) { exitCode = code; });
  int status = 0;
  {
    followWhatExists(host->plugins());
    for (const std::string& path : follows) {
      const auto followed = followers.find(path);
      zelk::Attribute* attribute = host->getAttribute(path);
      if (attribute == nullptr) {
        std::cerr << "ZelkTreeDump: no attribute " << path << "\n";
        status = 1;
      } else if (&followed->second->attribute() != attribute) {
        // A plug-in made the attribute anew during the start: the old one has
        // gone with its sinks, so its follower is let go without unsubscribing.
        static_cast<void>(followed->second.release());
        followed->second = std::make_unique<liveprobe::Follower>(path, *attribute, lines);
      }
    }
    lines.flush();
    std::cout << "ready" << std::endl;
    plat::DescriptorWait input(STDIN_FILENO, plat::WaitDirection::readable);
    plat::Waitable* waits[] = {&input};
    std::string pending;
    for (bool running = true; running;) {
      liveprobe::runMessages();
      lines.flush();
      if (exitCode) {
        std::cout << "exit " << *exitCode << std::endl;
        status = *exitCode;
        break;
      }
      const std::uint32_t woke = plat::msgWaitForMultipleObjects(waits, 100, plat::QS_ALLINPUT);
      if (woke != plat::WAIT_OBJECT_0)
        continue;
      char bytes[4096];
      const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof(bytes));
      if (got <= 0)
        break;
      pending.append(bytes, static_cast<std::size_t>(got));
      for (std::size_t end; running && (end = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        // "set PATH VALUE": paths hold blanks, so the value is the last word;
        // "set PATH = VALUE" takes the whole rest as the value (blanks too, or none).
        const std::size_t first = line.find(' ');
        const std::string command = line.substr(0, first);
        const std::string rest = first == std::string::npos ? std::string() : line.substr(first + 1);
        const std::size_t equals = rest.find(" = ");
        const std::size_t last = equals != std::string::npos ? equals : rest.rfind(' ');
        const std::string path = rest.substr(0, last);
        const std::string value = last == std::string::npos     ? std::string()
                                  : equals != std::string::npos ? rest.substr(equals + 3)
                                                                : rest.substr(last + 1);
        if (command == "quit") {
          running = false;
        } else if (exitCode) {
          running = false;  // the program ends: the lines after the request are not run
        } else if (command == "set") {
          zelk::Attribute* attribute = host->getAttribute(path);
          if (attribute == nullptr) {
            std::cout << "no attribute " << path << std::endl;
            continue;
          }
          try {
            if (attribute->getType() == zelk::kTypeLongArray) {
              liveprobe::setLongArray(*attribute, value);
              continue;
            }
            if (attribute->getType() == zelk::kTypeStringArray) {
              liveprobe::setStringArray(*attribute, value);
              continue;
            }
            attribute->setValueFromText(plat::fromUtf8(value));
          } catch (const zelk::Exception& error) {
            std::cout << "not set: " << plat::toUtf8(error.getMessage()) << std::endl;
          } catch (const zelk::BadType&) {
            // An item reference, for one, takes no text.
            std::cout << "not set: the attribute takes no text value" << std::endl;
          }
        } else if (command == "setat") {
          liveprobe::setElement(*host, path, value);
        } else if (command == "tree") {
          // "tree PLUGIN": the plug-in's tree as the tree dump prints it.
          zelk::Plugin* plugin = host->getPlugin(plat::fromUtf8(rest));
          lines.flush();
          if (plugin == nullptr || plugin->getRoot() == nullptr)
            std::cout << "no tree " << rest << std::endl;
          else
            printTree(*plugin->getRoot(), std::cout);
          std::cout << std::flush;
        } else if (!command.empty()) {
          std::cout << "unknown command " << command << std::endl;
        }
      }
    }
    lines.flush();
    followers.clear();
  }
  host->stop([] { liveprobe::runMessages(); });
  return status;
}

}  // namespace treedump
