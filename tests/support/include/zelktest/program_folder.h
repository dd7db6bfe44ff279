#pragma once

// The plug-ins and system/ areas a test was declared with
// (zelk_plugin_test(... PLUGINS Xml Status SYSTEM xml status)), and a scratch
// program folder made of them: bin_release/ with hard links to the chosen
// plug-in modules (read only; write() replaces a file, never writes through
// a link), lib/ pointing at the build's shared libraries, and system/ with
// copies of the chosen areas of the one built system/ tree (or, for an area
// declared as Area=folder, of a folder of the test's own), so a test may
// change them. The folder goes with the object.

#include <filesystem>
#include <string>
#include <vector>

#include "zelktest/scratch_folder.h"

namespace zelktest {

// The plug-in names of the test's PLUGINS (and DOUBLES), in declaration order.
std::vector<std::wstring> testPluginNames();
// The built module of a plug-in of the test; throws std::invalid_argument for
// a name the test was not declared with.
std::filesystem::path testPluginModule(const std::wstring& name);
// The built program folder (build/out) and an area folder of its system/
// tree (build/out/system/<area>).
std::filesystem::path builtProgramFolder();
std::filesystem::path builtSystemArea(const std::string& area);

// Where the GUI finds control libraries: controls/bin_release/<name>.so, or,
// without that folder, <name>.control in the program folder itself.
enum class ControlsLayout { BinRelease, ProgramFolder };

class ProgramFolder {
 public:
  // Assembles the folder from every plug-in and area the test was declared
  // with. Throws std::filesystem::filesystem_error when a part is missing.
  ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  // The program folder ("main folder" of the host) and its system form.
  std::filesystem::path path() const { return scratch_.path() / "program"; }
  std::wstring mainDirectory() const;
  // A folder of the test's own for application data (outside the program).
  std::filesystem::path appDataFolder() const { return scratch_.path() / "appdata"; }
  // The copy of an area below system/.
  std::filesystem::path system(const std::string& area) const { return path() / "system" / area; }
  // Writes a file below the program folder (folders made as needed),
  // replacing what is there. Throws std::invalid_argument for a file whose
  // folder is one of the build's (below lib/, a link to the build's).
  void write(const std::filesystem::path& relative, const std::string& bytes) const;

  // The test control module (zelktest/test_controls.h) under each of the
  // library names (no other); the names installed. Each is a link to the one
  // built module, so all share one log. zelktest::shippedControlLibraries()
  // gives every name the shipped control definitions use.
  std::vector<std::wstring> installTestControls(const std::vector<std::wstring>& names,
                                                ControlsLayout layout = ControlsLayout::BinRelease) const;
  // The test controls library as "ZelkControlsLibrary".
  void installTestControlsLibrary(ControlsLayout layout = ControlsLayout::BinRelease) const;
  // Every control library the build made (the controls library among them),
  // as links in controls/bin_release; a test control installed after it
  // takes the place of a built library of its name.
  void installBuiltControls() const;
  // Makes the folder the built program folder: every plug-in module of
  // build/out linked into its own bin_release/ in place of the test's, a copy
  // of the whole built system/ tree in place of the test's areas, the other
  // files of build/out linked, its other folders (lib/) as links, and
  // controls/ a folder of its own with the built libraries
  // (installBuiltControls): nothing a test installs, writes or removes in the
  // folder reaches the build.
  void linkBuiltProgram() const;
  // The file of a control library in the layout.
  std::filesystem::path controlPath(ControlsLayout layout, const std::wstring& library) const;

 private:
  ScratchFolder scratch_{"zelkprogram"};
};

}  // namespace zelktest
