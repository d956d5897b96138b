// REPRISE: adds one echo to a recording.
#include "delay/reprise.h"
#include "app/terminal_tool.h"

int main(int argc, char** argv) {
  return app::RunToolInTerminal(delay::RepriseProfile(), argc, argv);
}
