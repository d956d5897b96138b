// The command line and the file-name form: an arbitrary argument list and arbitrary typed
// keys, with a recording A.VOC at hand. Every start must end with a documented status,
// leave A.VOC as it was, give the screen back, print only what help and version print, and
// leave a file behind only when it kept a target.
#include <cstdint>
#include <string>

#include "delay/reprise.h"
#include "frame/command_line.h"
#include "fuzz/fuzz_support.h"
#include "slowdown/dawdle.h"

namespace {

constexpr std::size_t kMaxArguments = 4;
constexpr std::size_t kMaxArgumentLength = 48;
constexpr std::size_t kMaxKeys = 64;
// The usage line and two empty ones, six switches, an empty line and the manual page.
constexpr std::size_t kMaxHelpLines = 3 + 6 + 2;

fuzz::Bytes Recording() {
  fuzz::Bytes file = {'C',  'r',  'e',  'a',  't', 'i', 'v', 'e', ' ',  'V',  'o',
                      'i',  'c',  'e',  ' ',  'F', 'i', 'l', 'e', 0x1A, 0x1A, 0,
                      0x0A, 0x01, 0x29, 0x11, 1,   0,   0,   0,   166,  0};
  for (int i = 0; i < 3000; ++i) file.push_back(std::uint8_t(128 + (i * 37 % 300 - 150) / 2));
  file.push_back(0);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz::EnterEmptyScratchDirectory();
  static const fuzz::Bytes recording = Recording();
  fuzz::WriteFile("A.VOC", recording);
  machine::MemoryMachine m;
  const bool dawdle = in.ConsumeBool();
  frame::Arguments arguments(in.ConsumeIntegralInRange<std::size_t>(0, kMaxArguments));
  for (std::string& argument : arguments) {
    argument = fuzz::KeptInside(in.ConsumeRandomLengthString(kMaxArgumentLength));
  }
  fuzz::ConsumeKeyScript(in, m.input, kMaxKeys);
  m.fillScreenWithPattern();
  const std::string screenBefore = m.screenText();

  app::ToolResult result =
      dawdle ? slowdown::RunDawdle(m.machine, arguments) : delay::RunReprise(m.machine, arguments);

  const std::string said = "status " + std::to_string(result.exitStatus) + ": " + result.reason;
  const bool documented =
      (result.exitStatus >= 0 && result.exitStatus <= 5) || result.exitStatus == app::kExitBadValue;
  fuzz::Require(documented, "a documented exit status", said);
  fuzz::Require(fuzz::ReadFile("A.VOC") == recording, "the recording is never changed", said);
  fuzz::Require(m.screenText() == screenBefore, "the screen is given back", said);
  fuzz::Require(!m.speaker.isOn(), "the speaker is off at the end", said);
  fuzz::Require(m.console.lines.size() <= kMaxHelpLines, "only help or version print", said);
  fuzz::Require(m.console.lines.empty() || result.exitStatus == 0, "help and version end with 0",
                said);
  fuzz::Require(result.exitStatus == 0 || fuzz::FilesBeside("A.VOC").empty(),
                "an ending that kept no target leaves no file");
  return 0;
}
