// DAWDLE: slows a recording down without changing its sample rate.
#include "app/terminal_tool.h"
#include "slowdown/dawdle.h"

int main(int argc, char** argv) {
  return app::RunToolInTerminal(slowdown::DawdleProfile(), argc, argv);
}
