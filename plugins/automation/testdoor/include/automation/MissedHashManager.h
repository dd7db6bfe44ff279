#pragma once

// The missed-hash map of the long attribute tables: on the consoles whose
// patch points were renamed, the hashes an older snapshot holds for a point
// (as the value of a target patch) and for its "Value" and "Value61"
// attributes, mapped to those of the point's current name. Read once from
// \system\automation\MissedHash.xml, whose variant the XML service picks for
// the model (MissedHash_Ke5k.xml):
//
//   <MissedHashes>
//     <InputMissedHash>    entries for source points: the item hashes
//     <OutputMissedHash>   entries for target points: the attribute hashes
//   each entry (any element; "MissedHash" in the shipped files) holding
//   <SourceHash> the old item path and <TargetHash> the current one, such as
//   "Patch\PatchPointTypes\Output Local\PatchPoints\OP:LOC:LINE:H08".
//
// Other products keep the map off and read nothing. Main thread only.

#include <cstdint>
#include <map>
#include <string>

namespace xml {
class Document;
class Xml;
}  // namespace xml

namespace automation {

class MissedHashManager {
 public:
  // Whether the product reads the map ("Ke5k" and "Ke7k").
  static bool readsMap(const std::wstring& product);

  // For such a product: the map on, read from
  // mainDirectory\system\automation\MissedHash.xml. xml::OpenFailedException
  // when the file cannot be read, xml::NotFoundException (naming the path)
  // for a missing element. Other products: off, nothing read.
  void load(xml::Xml& xml, const std::wstring& mainDirectory, const std::wstring& product);
  // The map on, and the entries of a loaded document added (a source entered
  // before keeps its target). xml::NotFoundException for a missing
  // "MissedHashes", list, "SourceHash" or "TargetHash"; what the entries
  // before it gave stays.
  void read(const xml::Document& document);

  bool enabled() const { return enabled_; }
  // The current hash of an old one; 0 when the map is off or has none.
  std::uint64_t target(std::uint64_t source) const;
  std::size_t size() const { return map_.size(); }

 private:
  bool enabled_ = false;
  std::map<std::uint64_t, std::uint64_t> map_;
};

}  // namespace automation
