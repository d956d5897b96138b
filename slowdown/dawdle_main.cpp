// DAWDLE: slows a recording down without changing its sample rate.
#include "screen/terminal_tool.h"
#include "slowdown/dawdle.h"

int main(int argc, char** argv) {
  return screen::RunToolInTerminal(slowdown::DawdleProfile(), argc, argv);
}
