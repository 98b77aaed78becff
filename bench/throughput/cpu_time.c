// The CPU time of a program alone, without the shell and the cat around it:
//
//   cpu_time RUNS INPUT OUTPUT PROGRAM [ARG...]
//
// runs PROGRAM RUNS times, its standard input a pipe fed from INPUT by a
// child of this program, its standard output the file OUTPUT, and prints
// the mean user and system time of PROGRAM (from wait4's rusage, in
// milliseconds). The kernel's accounting here is tick-based, so only a mean
// over many runs means anything. Benchmark code only.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static double Milliseconds(struct timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: cpu_time RUNS INPUT OUTPUT PROGRAM [ARG...]\n");
    return 2;
  }
  const int runs = atoi(argv[1]);
  double user = 0, sys = 0;
  for (int k = 0; k < runs; ++k) {
    int p[2];
    if (pipe(p) != 0) return 1;
    const pid_t feeder = fork();
    if (feeder == 0) {
      close(p[0]);
      const int in = open(argv[2], O_RDONLY);
      char block[65536];
      ssize_t n;
      while ((n = read(in, block, sizeof block)) > 0) {
        if (write(p[1], block, (size_t)n) != n) _exit(1);
      }
      _exit(0);
    }
    close(p[1]);
    const pid_t child = fork();
    if (child == 0) {
      dup2(p[0], 0);
      close(p[0]);
      const int out = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      close(out);
      execv(argv[4], argv + 4);
      _exit(127);
    }
    close(p[0]);
    struct rusage usage;
    int status;
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return 1;
    waitpid(feeder, &status, 0);
    user += Milliseconds(usage.ru_utime);
    sys += Milliseconds(usage.ru_stime);
  }
  printf("%.3f %.3f\n", user / runs, sys / runs);
  return 0;
}
