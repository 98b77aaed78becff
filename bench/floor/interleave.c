// Wall time of whole runs, taken in turns: `interleave RUNS WARMUP INPUT
// PROGRAM...` starts each PROGRAM once per round, in a rotating order, with
// INPUT as standard input and a pipe as standard output (drained, as a
// reader would), and times each run from just before vfork to the return
// of wait4. A change in the machine's load then falls on every program
// alike, which hyperfine's one-command-after-another runs cannot promise.
// Prints one line per program: its label (the argument), then every run's
// time in nanoseconds, for the caller to take medians from.
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static long long Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// One run of program; returns its wall time in nanoseconds.
static long long RunOnce(const char* program, int input_fd) {
  int out[2];
  if (pipe(out) != 0) {
    perror("pipe");
    exit(2);
  }
  if (lseek(input_fd, 0, SEEK_SET) != 0) {
    perror("lseek");
    exit(2);
  }
  const long long start = Now();
  const pid_t pid = vfork();
  if (pid == 0) {
    dup2(input_fd, 0);
    dup2(out[1], 1);
    char* args[] = {(char*)program, NULL};
    execve(program, args, environ);
    _exit(127);
  }
  close(out[1]);
  char buffer[4096];
  while (read(out[0], buffer, sizeof buffer) > 0) {
  }
  int status;
  wait4(pid, &status, 0, NULL);
  const long long end = Now();
  close(out[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "%s: exit status %d\n", program, status);
    exit(2);
  }
  return end - start;
}

int main(int argc, char** argv) {
  if (argc < 5) {
    fputs("usage: interleave RUNS WARMUP INPUT PROGRAM...\n", stderr);
    return 2;
  }
  const int runs = atoi(argv[1]);
  const int warmup = atoi(argv[2]);
  const int input_fd = open(argv[3], O_RDONLY);
  if (input_fd < 0) {
    perror(argv[3]);
    return 2;
  }
  const int count = argc - 4;
  char** programs = argv + 4;
  long long* times = calloc((size_t)runs * (size_t)count, sizeof *times);
  if (times == NULL) return 2;
  for (int round = -warmup; round < runs; ++round) {
    for (int k = 0; k < count; ++k) {
      const int p = (k + (round < 0 ? 0 : round)) % count;
      const long long t = RunOnce(programs[p], input_fd);
      if (round >= 0) times[(size_t)p * (size_t)runs + (size_t)round] = t;
    }
  }
  for (int p = 0; p < count; ++p) {
    printf("%s", programs[p]);
    for (int r = 0; r < runs; ++r) printf(" %lld", times[(size_t)p * (size_t)runs + (size_t)r]);
    printf("\n");
  }
  return 0;
}
