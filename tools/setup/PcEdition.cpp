/*
 * Works out the user's folders from the environment and builds the text of desktop entries,
 * without touching the disk itself. The desktop and the data folder fall back to places below
 * home, the menu folder lies below the data folder, and the default prefix lies below home. The
 * entry builders return whole file texts for the caller to write.
 */
#include "PcEdition.h"

#include <cstdlib>

namespace pcedition {

namespace {

// A relative or empty value counts as unset and gives an empty path, which sends the desktop and
// data folders to their fallbacks.
std::filesystem::path fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? std::filesystem::path(value) : std::filesystem::path();
}

// Values of a desktop entry's string keys escape newlines and backslashes.
std::string entryValue(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::filesystem::path homeFolder() { return fromEnvironment("HOME"); }

std::filesystem::path desktopFolder() {
  const std::filesystem::path desktop = fromEnvironment("XDG_DESKTOP_DIR");
  return desktop.empty() ? homeFolder() / "Desktop" : desktop;
}

std::filesystem::path dataFolder() {
  const std::filesystem::path data = fromEnvironment("XDG_DATA_HOME");
  return data.empty() ? homeFolder() / ".local" / "share" : data;
}

std::filesystem::path menuFolder() { return dataFolder() / "applications" / kMenuFolder; }

std::filesystem::path defaultPrefix() { return homeFolder() / ".local" / "opt"; }

std::string quoteExec(const std::string& program) {
  std::string quoted = "\"";
  for (const char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
    if (c == '%') {
      quoted += '%';
    }
  }
  quoted += '"';
  std::string doubled;
  // Second pass: a backslash in the path left the first pass as two and leaves this one as four.
  for (const char c : quoted) {
    doubled += c;
    if (c == '\\') doubled += '\\';
  }
  return doubled;
}

std::string applicationEntry(const std::string& name, const std::string& program, const std::string& arguments) {
  // The arguments stay unquoted, so "Ke5k L3" reaches the program as two words.
  return "[Desktop Entry]\nType=Application\nName=" + entryValue(name) + "\nComment=" + entryValue(name) +
         "\nExec=" + quoteExec(program) + (arguments.empty() ? "" : " " + arguments) + "\nTerminal=false\n";
}

std::string linkEntry(const std::string& name, const std::string& url) {
  return "[Desktop Entry]\nType=Link\nName=" + entryValue(name) + "\nComment=" + entryValue(name) +
         "\nURL=" + entryValue(url) + "\n";
}

}  // namespace pcedition
