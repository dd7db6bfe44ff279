/*
 * Turns a table value and a caller's parameter into a time in milliseconds and writes it as short
 * text. The number from compute is meant for format of the same object, since the two kinds differ
 * in spacing and in where seconds begin.
 */
#include "Operation.h"

#include <sstream>

#include "zelk/ExceptionImpl.h"

std::string threeDigits(double value) {
  std::ostringstream text;
  text.precision(3);
  text << value;
  return text.str();
}

// As 0.015625 is 1/64, the result is tableValue * parameter + 0.5: 2 and 100 give (12800 + 32) /
// 64 = 200.5.
double RT60Operation::compute(const double& tableValue, const double& parameter) const {
  return (tableValue * 64.0 * parameter + 32.0) * 0.015625;
}

std::string RT60Operation::format(const double& time) const {
  if (time > 1000.0) {
    return threeDigits(time / 1000.0) + " s";
  }
  return threeDigits(time) + " ms";
}

double DelayCoefficientToTime::compute(const double& tableValue, const double& parameter) const {
  return tableValue * parameter;
}

std::string DelayCoefficientToTime::format(const double& time) const {
  if (time < 1000.0) {
    return threeDigits(time) + "ms";
  }
  return threeDigits(time / 1000.0) + "s";
}

const Operation& createOperation(const std::string& name) {
  // Function-local statics: made on first use, shared by every table.
  if (name == "RT60_MidRT") {
    static const RT60Operation reverb;
    return reverb;
  }
  if (name == "Delay_Coefficient_To_Time") {
    static const DelayCoefficientToTime delay;
    return delay;
  }
  throw NotFoundExceptionImpl("Unknown operation in tables");
}
