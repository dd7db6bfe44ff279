#pragma once

// The completeness check of the controls library: every control library the
// build made is created over a recording controls library, fed the values
// each shipped definition gives, the largest image index of each picture
// table a definition converts through and the cases of the library's gallery
// table, and painted; every colour, font and image-list name it asks for and
// every cell it draws are collected and held against the model's library.
// A name the library lacks and a cell at or beyond a list's cells are
// faults; lists nobody asks for are told, not faults.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controlslibrary/Library.h"
#include "platform/draw/types.h"
#include "zelk/Control.h"
#include "zelk/ControlsLibrary.h"

namespace controlscheck {

// What the controls asked for.
struct Asked {
  std::set<std::wstring> colours;
  std::set<std::wstring> fonts;
  std::set<std::wstring> lists;
  std::map<std::wstring, std::set<int>> cells;  // by list: the cells drawn
};

// The model's library as the controls see it, writing down every look-up
// and every cell drawn. What it answers is the library's.
class RecordingLibrary final : public zelk::ControlsLibrary {
 public:
  RecordingLibrary(const controlslibrary::Library& library, Asked& asked);
  ~RecordingLibrary();
  zelk::ImageList* GetImageList(const std::wstring& name) override;
  plat::draw::Colour GetColor(const std::wstring& name) override;
  const plat::draw::Font* GetFont(const std::wstring& name) override;

 private:
  class List;
  const controlslibrary::Library& library_;
  Asked& asked_;
  std::map<std::wstring, std::unique_ptr<List>> lists_;
};

// The faults of what was asked: each name the library lacks, each cell at or
// beyond the cells of its list; who names the asker in each.
std::vector<std::string> faultsOf(const Asked& asked, const controlslibrary::Library& library, const std::string& who);
// The lists of the library nobody asked for.
std::vector<std::wstring> unasked(const std::vector<Asked>& asked, const controlslibrary::Library& library);

// One value of a gallery case or a definition's constant: the property id,
// its type word ("long", "double", "string", "longarray", "doublearray",
// "stringarray", any case) and its text (an array's elements separated by
// "|", optionally inside "{" and "}").
struct Value {
  std::int16_t id = 0;
  std::wstring type;
  std::wstring text;
};
// Where the values are fed: the program folder and the model's product name
// the type words "programfolder" and "productname" give as strings (the
// desk emulation reads its layout files from the program folder).
struct Place {
  std::wstring programFolder;
  std::wstring productName;
};
// Sets the value through the typed SetAttribute of its type; false for a
// type word or a number that does not read, or when the control refuses it.
bool feed(zelk::Control& control, const Value& value, const Place& place = {});

// The cases of a gallery table, in file order: lines "case<TAB>id<TAB>type<TAB>value"
// ("#" starts a comment line), the values of one case in order; a line of
// the type "size" gives the case's size as "WIDTHxHEIGHT" (100 x 86 without).
struct Case {
  std::wstring name;
  std::vector<Value> values;
  plat::draw::Size size{100, 86};
};
std::vector<Case> readCases(const std::filesystem::path& table);

// The control libraries of the build's index (cmake/Zelk.cmake): name,
// module and the tables beside the library, for those that export
// CreateControl.
struct BuiltLibrary {
  std::wstring name;
  std::filesystem::path module;
  std::vector<std::filesystem::path> tables;
};
std::vector<BuiltLibrary> controlLibraries(const std::filesystem::path& index);

}  // namespace controlscheck
