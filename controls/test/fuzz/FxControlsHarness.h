#pragma once

// The effects controls under random values: the input's first byte picks one
// of the effects control libraries, the rest is a series of values (an id, a
// value type and a value: a long, a double, a text of any length and
// content, or a vector of any length of longs, doubles or texts) fed to the
// control, then a size; the control is initialised and painted over a
// recording controls library that holds the lists, colours and fonts the
// fields ask for. Nothing may read outside a value or a table (the
// sanitizers tell). Shared by the fuzzer and its replay test.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zelktest/control_kit.h"

namespace fxcontrolsfuzz {

inline const std::vector<std::string>& libraries() {
  static const std::vector<std::string> names = {"ZelkFXBarControl",       "ZelkFXTimeControl",
                                                 "ZelkFXFrequencyControl", "ZelkFXLevelControl",
                                                 "ZelkFxDiffControl",      "ZelkFxSizeControl",
                                                 "ZelkFXPanControl",       "ZelkFXRatioControl",
                                                 "ZelkFXTypeControl",      "ZelkFXReverixLogoControl",
                                                 "ZelkFxLibraryControl",   "ZelkFXControl",
                                                 "ZelkFxScreenControl",    "ZelkFXTypeSelectionScreenControl"};
  return names;
}

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  template <class T>
  T number() {
    T value{};
    std::uint8_t bytes[sizeof(T)] = {};
    for (std::uint8_t& b : bytes)
      b = byte();
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }
  std::wstring text() {
    const std::size_t length = byte() * 4u;  // up to 1020 characters
    std::wstring shown;
    for (std::size_t k = 0; k < length && !done(); ++k)
      shown.push_back(wchar_t(number<std::uint16_t>()));
    return shown;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

inline zelktest::RecordingControlsLibrary& recordingLibrary() {
  static zelktest::RecordingControlsLibrary* library = [] {
    auto* made = new zelktest::RecordingControlsLibrary;
    for (const wchar_t* list : {L"TCX FX Background Light",
                                L"TCX FX Background Dark",
                                L"TCX FX Background Blank",
                                L"FX Hor Values1",
                                L"FX Hor Values1 Grey",
                                L"PAN Time",
                                L"FX Pan",
                                L"FX Reverix Logo",
                                L"TCX FX IN Button ON",
                                L"TCX Cross Button",
                                L"Input Text Label ON",
                                L"SCREEN MENU Function Background",
                                L"TCX FX Selected BG",
                                L"SCREEN FX FXType Menu Button ON",
                                L"SCREEN FX FXType Menu Button OFF",
                                L"TCX FX Effects Button ON",
                                L"TCX FX Effects Button OFF",
                                L"TCX FX Button CLOSE",
                                L"SCREEN CPL FX Type BG",
                                L"SCREEN MENU SHOW TCX Grey Background",
                                L"Iso Trim Copy",
                                L"MENU SYSTEM DESK Screen Category Button ON",
                                L"MENU SYSTEM DESK Screen Category Button OFF"})
      made->addList(list, 40, 30, 9);
    for (const wchar_t* colour : {L"FX Bright", L"FX Dark", L"FX Indication", L"White", L"Black", L"Yellow", L"FX Box",
                                  L"FX Dazedazo Bus", L"Border Active", L"Copy Paste Yellow"})
      made->addColour(colour, plat::draw::rgb(120, 90, 200));
    for (const wchar_t* font :
         {L"Field Description", L"Field Sub Description", L"Value", L"Value Unit", L"Group Name", L"FX Type",
          L"FX Title", L"FX Type Small", L"FX Type Button", L"Config information", L"Main Menu", L"Function Key"})
      made->addFont(font, plat::draw::Font(L"Arial", -11, 400));
    return made;
  }();
  return *library;
}

// Feeds the input's values to a control of the library, initialises and
// paints it; the number of values the control took. Every control family's
// harness drives its libraries with it.
inline int driveLibrary(Reader& in, const std::string& name, zelktest::RecordingControlsLibrary& library) {
  zelktest::ControlUnderTest control(name, library);
  int taken = 0;
  const int width = 1 + in.byte() * 4, height = 1 + in.byte() * 2;
  for (int values = 0; values < 64 && !in.done(); ++values) {
    const auto id = in.number<std::int16_t>();
    bool took = false;
    switch (in.byte() % 6) {
      case 0:
        took = control.set(id, in.number<std::int32_t>());
        break;
      case 1:
        took = control.set(id, in.number<double>());
        break;
      case 2:
        took = control.set(id, in.text());
        break;
      case 3: {
        std::vector<std::int32_t> longs(in.byte());
        for (std::int32_t& v : longs)
          v = in.number<std::int32_t>();
        took = control.set(id, longs);
        break;
      }
      case 4: {
        std::vector<double> doubles(in.byte());
        for (double& v : doubles)
          v = in.number<double>();
        took = control.set(id, doubles);
        break;
      }
      default: {
        std::vector<std::wstring> texts(in.byte() % 64);
        for (std::wstring& v : texts)
          v = in.text();
        took = control.set(id, texts);
        break;
      }
    }
    taken += took ? 1 : 0;
    if (values % 8 == 7) control.paint();  // values arrive between paints too
  }
  control.initialize(width, height);
  control.paint();
  library.clear();
  return taken;
}

// Feeds and paints one input on the library of the names its first byte
// picks; the number of values the control took. Every library harness's
// drive.
inline int drivePicked(const std::uint8_t* data, std::size_t size, const std::vector<std::string>& names,
                       zelktest::RecordingControlsLibrary& library) {
  if (size == 0) return 0;
  Reader in(data, size);
  const std::string& name = names[in.byte() % names.size()];
  return driveLibrary(in, name, library);
}

// Feeds and paints one input; the number of values the control took.
inline int drive(const std::uint8_t* data, std::size_t size) {
  return drivePicked(data, size, libraries(), recordingLibrary());
}

}  // namespace fxcontrolsfuzz
