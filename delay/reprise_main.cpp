// REPRISE: adds one echo to a recording.
#include "app/terminal_tool.h"
#include "delay/reprise.h"

int main(int argc, char** argv) {
  return app::RunToolInTerminal(delay::RepriseProfile(), argc, argv);
}
