// A stand-in "shell" for hyperfine 1.15, which cannot redirect standard
// input by itself: `run_with_input -c "INPUT PROGRAM"` opens INPUT as
// standard input and executes PROGRAM in place (no fork). hyperfine runs it
// with an empty command first and subtracts that start-up time, so what is
// left is the program's own run.
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
  if (argc != 3 || strcmp(argv[1], "-c") != 0) {
    fputs("usage: run_with_input -c \"INPUT PROGRAM\"\n", stderr);
    return 2;
  }
  char* command = argv[2];
  char* input = strtok(command, " ");
  if (input == NULL) return 0;  // hyperfine's empty command: measure this process alone
  char* program = strtok(NULL, " ");
  if (program == NULL) return 2;
  const int fd = open(input, O_RDONLY);
  if (fd < 0 || dup2(fd, 0) < 0) {
    perror(input);
    return 2;
  }
  close(fd);
  char* args[] = {program, NULL};
  execve(program, args, environ);
  perror(program);
  return 127;
}
