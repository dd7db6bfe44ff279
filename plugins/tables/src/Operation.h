#pragma once

// Computed operations a value table may name: a table value and a caller's
// parameter give a time, written as display text. One stateless object of
// each kind serves every table for the life of the program.

#include <string>

class Operation {
 public:
  virtual double compute(const double& tableValue, const double& parameter) const = 0;
  double apply(const double& tableValue, const double& parameter) const { return compute(tableValue, parameter); }
  virtual std::string format(const double& time) const = 0;

 protected:
  ~Operation() = default;
};

// Reverb time: milliseconds up to 1000 inclusive, seconds above ("336 ms", "1.5 s").
class RT60Operation final : public Operation {
 public:
  double compute(const double& tableValue, const double& parameter) const override;
  std::string format(const double& time) const override;
};

// Delay from a note fraction and a tempo period: milliseconds below 1000,
// seconds from 1000 on ("125ms", "1s").
class DelayCoefficientToTime final : public Operation {
 public:
  double compute(const double& tableValue, const double& parameter) const override;
  std::string format(const double& time) const override;
};

// The shared object for "RT60_MidRT" or "Delay_Coefficient_To_Time" (exact);
// zelk::NotFoundException "Unknown operation in tables" for any other text.
const Operation& createOperation(const std::string& name);

// A number with three significant digits in the stream's default notation.
std::string threeDigits(double value);
