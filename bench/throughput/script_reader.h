// Reading the dialogue scripts of gen_intervals.py with stdio, for the C
// comparison programs: numbers are blank-separated tokens, converted by
// glibc's strtold; a line ends at LF. Benchmark code only.
#ifndef POLYROOT_BENCH_THROUGHPUT_SCRIPT_READER_H_
#define POLYROOT_BENCH_THROUGHPUT_SCRIPT_READER_H_

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { kTokenSize = 64, kMaxDegree = 9 };

// The next token, or "" at end of input.
static inline const char* NextToken(void) {
  static char token[kTokenSize + 1];
  int c;
  do {
    c = getc_unlocked(stdin);
    if (c == EOF) {
      token[0] = '\0';
      return token;
    }
  } while (c <= ' ');
  size_t n = 0;
  while (c != EOF && c > ' ' && n < kTokenSize) {
    token[n++] = (char)c;
    c = getc_unlocked(stdin);
  }
  if (c != EOF) ungetc(c, stdin);
  token[n] = '\0';
  return token;
}

static inline long double ReadLongDouble(void) { return strtold(NextToken(), NULL); }

static inline void SkipLine(void) {
  int c;
  do c = getc_unlocked(stdin);
  while (c != EOF && c != '\n');
}

// The program's pseudo-random step: seed * 134775813 + 1 modulo 2^32, times 2^-32.
static uint32_t random_seed = 0;
static inline long double RandomReal(void) {
  random_seed = random_seed * 134775813u + 1u;
  return (long double)random_seed * 0x1p-32L;
}

#endif
