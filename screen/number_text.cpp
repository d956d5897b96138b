// Number text for integers and single-precision values.
#include "screen/number_text.h"

#include <cmath>
#include <cstdio>

namespace screen {
namespace {

std::string WithSignPlace(const std::string& digits, bool negative) {
  return (negative ? "-" : " ") + digits;
}

// Drops trailing zeros of a fraction, and the point when nothing follows it.
std::string TrimFraction(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string NumberText(std::int64_t value) {
  std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
  return WithSignPlace(std::to_string(magnitude), value < 0);
}

std::string NumberText(float value) {
  double magnitude = std::fabs(double(value));
  // Seven significant digits: as many decimals as the integer part leaves room for.
  int integerDigits = magnitude < 1.0 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
  int decimals = integerDigits >= 7 ? 0 : 7 - integerDigits;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, magnitude);
  std::string digits = TrimFraction(text);
  return WithSignPlace(digits, value < 0 && digits != "0");
}

}  // namespace screen
