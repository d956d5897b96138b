// Each field is a four-cell digits-only line entry where its label's value stands.
#include "delay/delay_parameters.h"

#include <algorithm>
#include <optional>

#include "delay/reprise_layout.h"

namespace delay {
namespace {

constexpr std::int32_t kShortestDelay = 60;
constexpr std::int32_t kLongestDelay = 400;
constexpr std::size_t kDelayField = 0;
constexpr std::size_t kMixtureField = 1;

// The digits are typed over the cells; the entry is read from the buffer, not from the
// result.
constexpr const char* kDigits = "0123456789";
// The cursor starts on the second cell.
constexpr std::int16_t kFirstTypedCell = 1;

// A field's buffer, options and first cursor cell.
struct FieldStart {
  std::string buffer;
  std::uint16_t options;
  std::int16_t cursor;
};

// A field with no number given starts blank (the buffer's text is cleared, never shown); one
// with digits holds them as typing them leaves it: from the second cell, or from the first
// for a number that fills every cell (typed after moving left), the cursor after them.
FieldStart StartOf(const std::optional<std::string>& digits) {
  static_assert(kEntryCells == 4);
  if (!digits) return {" 000", 0, kFirstTypedCell};
  const std::size_t first = digits->size() < kEntryCells ? kFirstTypedCell : 0;
  std::string text = std::string(first, ' ') + *digits;
  text.resize(kEntryCells, ' ');
  return {text, screen::field_option::kKeepText, std::int16_t(first + digits->size())};
}

std::int32_t EnterNumber(screen::WindowKit& kit, std::int16_t window, const screen::Label& label,
                         const std::optional<std::string>& given) {
  FieldStart start = StartOf(given);
  const screen::Place field = screen::ValuePlace(label);
  kit.LocateCursor(window, field.column, field.row);
  kit.InputLine(window, start.buffer, {.options = start.options, .allowed = kDigits}, start.cursor);
  return EntryValue(start.buffer);
}

// The number the command line gave for a field, if it gave one.
std::optional<std::string> GivenFor(const frame::SwitchValues& given, std::size_t field) {
  return field < given.size() ? given[field] : std::nullopt;
}

DelayParameters ParametersOf(std::int32_t delayEntry, std::int32_t mixtureEntry) {
  DelayParameters parameters;
  parameters.delayMs = std::clamp(delayEntry, kShortestDelay, kLongestDelay);
  const float mixture = float(mixtureEntry);
  parameters.mixtureFactor = float(double(mixture) / 100.0);
  return parameters;
}

}  // namespace

std::int32_t EntryValue(const std::string& fieldText) {
  std::int32_t value = 0;
  for (char c : fieldText) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}

float ShownMixture(float mixtureFactor) { return float(double(mixtureFactor) * 100.0); }

DelayParameters EnterDelayParameters(screen::WindowKit& kit, std::int16_t window,
                                     const frame::SwitchValues& given) {
  const std::int32_t delay = EnterNumber(kit, window, kDelayLabel, GivenFor(given, kDelayField));
  const std::int32_t mixture =
      EnterNumber(kit, window, kMixtureLabel, GivenFor(given, kMixtureField));
  return ParametersOf(delay, mixture);
}

DelayParameters GivenDelayParameters(const frame::SwitchValues& given) {
  return ParametersOf(EntryValue(GivenFor(given, kDelayField).value_or("")),
                      EntryValue(GivenFor(given, kMixtureField).value_or("")));
}

}  // namespace delay
