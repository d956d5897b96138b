// Runs one command and prints the CPU time it used (user + system, in seconds, to the
// microsecond), its peak resident memory in KB and the wall time from start to end in
// seconds: "CPU PEAK WALL". Standard input passes
// through; standard output and error are dropped. A small program of its own, so that
// the child starts from a small image and the figures belong to the command alone.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: measure_run COMMAND [ARGUMENT...]\n");
    return 2;
  }
  auto started = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 1;
  double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
  std::printf("%.4f %ld %.4f\n", cpu, usage.ru_maxrss, wall.count());
  return 0;
}
