#pragma once

// The gallery of a model's touch screens: the host started on the program
// folder (headless, every shipped plug-in, the hosted controls in their
// checking mode), a demonstration scenario's values set, then each screen of
// the plan shown alone on the first bay of its bay type, its window's
// picture taken once it has stood still for two refresh passes and written
// as FOLDER/<model>/<screen>-<bay type>.png, and all of them on the contact
// sheet FOLDER/<model>.png. Every screen is checked as it shows: a hosted
// control that paints blank (no control library or no control), a colour,
// font or image list its controls ask for that the model's controls library
// lacks, a cell beyond its list, a text drawn outside its control, a screen
// that places no control or that no screen mode shows, and every system
// error the run logs: each a line "fault: MODEL/SCREEN on BAY (TYPE): ...".
// Lines "note: ..." tell a screen no mode lists (shown where the plan puts
// it) and one that places nothing on this bay type but something on
// another of the model's.

#include <filesystem>
#include <string>

namespace controlgallery {

struct ScreenGalleryRun {
  std::filesystem::path programFolder;
  std::wstring model;     // the product ("Di6")
  std::string modelWord;  // as the files name it ("di6")
  // Lines "BAY TYPE<TAB>AREA<TAB>SCREEN[<TAB>unlisted]" (scripts/lib/gallery_plan.py;
  // "unlisted": no screen mode lists the screen for the type); the types the
  // model lacks are passed over.
  std::filesystem::path plan;
  // Lines "PATH = VALUE", set in order once every plug-in has started.
  std::filesystem::path scenario;
  std::filesystem::path folder;
  bool pictures = true;  // false: the walk and its checks only
  bool check = false;    // a fault makes the exit status 1
};

// 0, or 1 when the run could not start or (with check) found a fault.
int screenGallery(const ScreenGalleryRun& run);

}  // namespace controlgallery
