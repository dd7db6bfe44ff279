#pragma once

// The signaling functions of one port kind ("GPI" or "GPO"), read from the
// section of that name of Signaling.xml, and the value tables that name
// them: a function value of the port's "Function" control names a function
// through the table "GPIFunctions" or "GPOFunctions"; its parameter is an
// index of the function's parameter table, whose text replaces the first
// "%Parameter%" of the function's target path. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tables {
class Table;
class Tables;
}  // namespace tables
namespace xml {
class Node;
}
namespace zelk {
class Attribute;
class Plugins;
}  // namespace zelk

namespace signaling {

// Writes "Signaling: <text>" to the developer trace.
void traceSignaling(const std::wstring& text);

// A target attribute's on and off values. isOn: with the off value below the
// on value, on from the on value upwards; otherwise on from the on value
// downwards.
class SignalingFunction {
 public:
  SignalingFunction(std::string path, const tables::Table& parameterTable)
      : path_(std::move(path)), parameterTable_(parameterTable) {}
  virtual ~SignalingFunction() = default;
  SignalingFunction(const SignalingFunction&) = delete;
  SignalingFunction& operator=(const SignalingFunction&) = delete;

  virtual bool isOn(const zelk::Attribute& attribute) const = 0;
  // Writes the on or the off value.
  virtual void setState(zelk::Attribute& attribute, bool on) const = 0;

  const std::string& path() const { return path_; }
  const tables::Table& parameterTable() const { return parameterTable_; }

 private:
  std::string path_;
  const tables::Table& parameterTable_;
};

class SignalingFunctionLong final : public SignalingFunction {
 public:
  SignalingFunctionLong(std::string path, const tables::Table& table, std::int32_t on, std::int32_t off)
      : SignalingFunction(std::move(path), table), on_(on), off_(off) {}
  bool isOn(const zelk::Attribute& attribute) const override;
  void setState(zelk::Attribute& attribute, bool on) const override;

 private:
  std::int32_t on_;
  std::int32_t off_;
};

class SignalingFunctionDouble final : public SignalingFunction {
 public:
  SignalingFunctionDouble(std::string path, const tables::Table& table, double on, double off)
      : SignalingFunction(std::move(path), table), on_(on), off_(off) {}
  bool isOn(const zelk::Attribute& attribute) const override;
  void setState(zelk::Attribute& attribute, bool on) const override;

 private:
  double on_;
  double off_;
};

class SignalingDefinition {
 public:
  // Reads the functions of the section kind ("GPI" or "GPO") below root
  // "Signaling" (null: none) and takes the tables kind + "Functions",
  // "GPIOPolarity" and "GPIOEdge"; a missing table throws
  // zelk::NotFoundException. A function of another type than "Long" or
  // "Double", or whose parameter table is missing, is left out (traced); a
  // name given twice keeps the last. Targets are searched through host.
  SignalingDefinition(const std::string& kind, const xml::Node* root, tables::Tables& tables, zelk::Plugins& host);

  const std::string& kind() const { return kind_; }
  std::size_t functionCount() const { return functions_.size(); }

  // The functions table's text for the value; empty for a value it lacks.
  std::string functionName(std::int32_t function) const;
  std::string edgeName(std::int32_t edge) const;
  // The polarity's text when edge is 2 ("Both"), otherwise empty.
  std::string polarityName(std::int32_t edge, std::int32_t polarity) const;
  // The parameter table's text at the index; empty when the function value
  // names no function or the index is outside the table.
  std::string parameterName(std::int32_t function, std::int32_t parameter) const;
  // The parameter limited to the parameter table's indices; unchanged when
  // the function value names no function.
  std::int32_t clampParameter(std::int32_t function, std::int32_t parameter) const;
  // The attribute at the function's path with the parameter's text; null
  // when the function value names no function or the path finds nothing.
  zelk::Attribute* resolveTarget(std::int32_t function, std::int32_t parameter) const;
  bool isOn(std::int32_t function, const zelk::Attribute& attribute) const;
  void setState(std::int32_t function, zelk::Attribute& attribute, bool on) const;

  // Every function value the table offers with every parameter index whose
  // target does not resolve, as "<kind> <name> <parameter>: <path>".
  std::vector<std::wstring> unresolvedTargets() const;

 private:
  const SignalingFunction* find(std::int32_t function) const;
  std::string targetPath(const SignalingFunction& function, std::int32_t parameter) const;

  std::string kind_;
  zelk::Plugins& host_;
  std::map<std::string, std::unique_ptr<SignalingFunction>> functions_;
  const tables::Table* functionsTable_;
  const tables::Table* polarityTable_;
  const tables::Table* edgeTable_;
};

}  // namespace signaling
