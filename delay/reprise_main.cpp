// REPRISE: adds one echo to a recording.
#include "delay/reprise.h"
#include "screen/terminal_tool.h"

int main(int argc, char** argv) {
  return screen::RunToolInTerminal(delay::RepriseProfile(), argc, argv);
}
