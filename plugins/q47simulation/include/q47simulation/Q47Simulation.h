#pragma once

// The I/O system's replies without hardware, for the show handling that
// saves and loads the I/O configuration beside a show.
//
// A configuration file ("Frames") lists the cards of modules 0..6; applying
// it fires, on "Q47DataReceive", the replies those modules would send (the
// channel allocation, then a fumble and a status reply per slot), so the
// I/O-system plug-in fills the IO and GPIO trees as from real modules. A
// module whose link is up ("Communication" 1) is left alone. A module the
// file no longer lists is reported gone.
//
// Main thread only; the replies are fired on the caller's thread. Called
// before the plug-in's start or after its stop, every operation is refused
// (traced) and changes nothing.

#include <string>

namespace q47simulation {

class Q47Simulation {
 public:
  // Writes the modules' cards as the status tree shows them; an immediate
  // loadFrames of the same content then sends nothing. A failure is posted
  // to the message log ("IO").
  virtual void saveFrames(const std::wstring& path) = 0;
  // Applies the file when it exists and was made for a compatible console,
  // else the default file, and only when its content differs from the last
  // one applied or saved.
  virtual void loadFrames(const std::wstring& path) = 0;
  // Applies the file when it exists, else the default file, every time.
  virtual void reloadFrames(const std::wstring& path) = 0;

 protected:
  ~Q47Simulation() = default;
};

}  // namespace q47simulation
