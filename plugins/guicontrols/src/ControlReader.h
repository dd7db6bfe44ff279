#pragma once

// The reader of the control definition files, system\controls\*.xml: every
// "Controls/Control" element becomes one control type, or a run of numbered
// ones when its name ends in a name range ("Bus{1-32}"), with its typed
// attributes, its properties (their attribute paths expanded against the
// trees known at start) and its touch-screen elements with their
// destinations.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "zelk/Plugin.h"

namespace xml {
class Document;
class Node;
}  // namespace xml

namespace guicontrols {

class GuiControlsImpl;
class ControlTypeImpl;
class PathExpansionContext;

// A name "<prefix>{<first>-<last>}<suffix>": the first number written with
// the digits 1 to 9 only, the suffix "{NoChannel}" or nothing.
struct NameRange {
  std::string prefix;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::string suffix;
};

// The range of the name; none when the name is no range (or a number has
// more than nine digits).
std::optional<NameRange> nameRangeOf(const std::string& name);

// Rewrites every placeholder starting with "%n" for the range number n:
// "%n%" is n; "%n", an operator "*", "+", "-" or "/", a decimal operand and
// "%" the result of the integer operation (division truncates toward zero);
// any other character in place of the operator gives n. A "%n" without a
// later "%" leaves the rest of the text as it is. An empty operand, one that
// does not start with a number, or a division by 0 throw LoadError.
void substituteIndex(std::wstring& text, std::int64_t n);

// The elements of a list text: the runs of characters other than "{", "|"
// and "}", blanks kept, empty runs dropped.
std::vector<std::wstring> listElements(const std::wstring& text);

// An element read as a stream reads a number: leading blanks skipped,
// stopping at the first character that cannot continue it; 0 when it does
// not start with one.
std::int32_t listLong(const std::wstring& element);
double listDouble(const std::wstring& element);

// What a load did besides filling the tree.
struct LoadReport {
  std::size_t files = 0;
  std::size_t resolutions = 0;
};

// The whole reader: every "*.xml" file of MainDirectory\system\controls, in
// ascending name order (folders named so are skipped, traced). False after
// the first failure, whose text (with file and element) went to report.
bool loadControlTypes(zelk::Plugins& host, GuiControlsImpl& root,
                      const std::function<void(const std::wstring&)>& report, LoadReport* result = nullptr);

// One loaded document's controls, with name ranges.
void readControlFile(const xml::Document& document, GuiControlsImpl& root, PathExpansionContext& context);

// One control type of that name from the Control element, for index n (0:
// no range member).
ControlTypeImpl& readControl(const std::string& name, const xml::Node& control, GuiControlsImpl& root,
                             PathExpansionContext& context, std::int64_t index);

}  // namespace guicontrols
