// The floor for the throughput work: the same dialogue and the same
// arithmetic as polyroot (Horner in long double with a store to double after
// each step, the same pseudo-random tries, bisection to the extended
// tolerance nearest 1e-9), but numbers are read with glibc's strtold and
// written with printf("%.2f") / printf("%.8f"), through 128-byte stdio
// buffers. It writes the same bytes as polyroot (bench/throughput.sh
// compares them) and, on standard error, what happened to the intervals.
// Benchmark code only: no overflow or input checks.
#include <math.h>

#include "script_reader.h"

// The texts are fixed byte sequences. The PROMPT_ and ECHO_ pieces are spliced into printf formats
// and contain no percent byte, so printf copies them unchanged; any new piece used that way must
// keep that rule.
#define TITLE                                                                                    \
  "\x8D\x82\x8E\x9F\x95\xFB\x92\xF6\x8E\xAE\x82\xCC\x8E\xC0\x90\x94\x89\xF0\x81\x69\x93\xF1\x95" \
  "\xAA\x96\x40\x81\x6A"
#define DEGREE_PROMPT                                                                            \
  "\x89\xBD\x8E\x9F\x95\xFB\x92\xF6\x8E\xAE\x82\xC5\x82\xB7\x82\xA9\x20\x5B\x31\x2D\x39\x5D\x20" \
  "\x3F\x20"
#define HEADING "\x8C\x57\x90\x94\x82\xF0\x93\xFC\x82\xEA\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2"
#define PROMPT_BEFORE "\x20\x20\x82\x81"
#define PROMPT_AFTER "\x20\x3F\x20"
#define ECHO_POWER "\x82\x98\x5E"
#define ECHO_PLUS "\x20\x81\x7B\x20"
#define ECHO_LINEAR "\x82\x98\x20\x81\x7B\x20"
#define ECHO_EQUALS "\x20\x81\x81\x20\x30"
#define INTERVAL_PROMPT \
  "\x89\xF0\x82\xF0\x92\x54\x82\xB7\x8B\xE6\x8A\xD4\x20\x5B\x82\x81\x20\x82\x82\x5D\x20\x3F\x20"
#define NO_SIGN_CHANGE                                                                           \
  "\x82\x86\x28\x82\x98\x29\x82\xAA\x88\xD9\x95\x84\x8D\x86\x82\xC9\x82\xC8\x82\xE9\x82\x51\x93" \
  "\x5F\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1"
#define ROOT_PREFIX "\x82\x98\x81\x81"
#define REPEAT_QUESTION                                                                          \
  "\x8B\xE6\x8A\xD4\x82\xF0\x95\xCF\x8D\x58\x82\xB5\x82\xC4\x92\xB2\x82\xD7\x82\xDC\x82\xB7\x82" \
  "\xA9\x20\x5B\x79\x2F\x6E\x5D\x20\x3F\x20"
// Output lines end in CR LF, while script_reader.h ends input lines at LF alone.
#define CRLF "\r\n"

// Shared by main and PolySign: coefficients[i] multiplies x^i, and only indices 0..degree are
// read.
static int degree;
static double coefficients[kMaxDegree + 1];
// Counted across the whole run and printed on standard error at the end.
static long long evaluations, halvings, tries_made;

// Horner from the highest power down, so degree 0 returns the sign of coefficients[0]. Example:
// degree 1 with coefficients {-1, 2} at x = 0.5 gives acc = 2, then 2*0.5 - 1 = 0, and returns 0.
static int PolySign(double x) {
  ++evaluations;
  double acc = 0.0;
  // Each step is done in long double and rounded back to double before the next, so every partial
  // sum is a double.
  for (int i = degree; i >= 0; --i) acc = (double)((long double)acc * x + coefficients[i]);
  return acc == 0.0 ? 0 : acc > 0.0 ? 1 : -1;
}

int main(void) {
  // Static, because a buffer given to setvbuf must stay valid until the stream is flushed at exit,
  // which can be after main returns.
  static char in_buffer[128], out_buffer[128];
  setvbuf(stdin, in_buffer, _IOFBF, sizeof in_buffer);
  setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  long long at_ends = 0, by_tries = 0, no_change = 0;

  fputs(TITLE CRLF CRLF DEGREE_PROMPT, stdout);
  degree = (int)strtol(NextToken(), NULL, 10);
  SkipLine();
  // An out-of-range degree ends the run with status 2 before any coefficient is read.
  if (degree < 0 || degree > kMaxDegree) return 2;
  fputs(CRLF HEADING CRLF, stdout);
  // Coefficients are asked for from the highest power down, the same order as the echo line.
  for (int i = degree; i >= 0; --i) {
    printf(PROMPT_BEFORE "%d" PROMPT_AFTER, i);
    coefficients[i] = (double)ReadLongDouble();
    SkipLine();
  }
  fputs(CRLF, stdout);
  for (int i = degree; i >= 2; --i) printf("%.2f" ECHO_POWER "%d" ECHO_PLUS, coefficients[i], i);
  printf("%.2f" ECHO_LINEAR "%.2f" ECHO_EQUALS CRLF, coefficients[1], coefficients[0]);

  const long double tolerance = 1e-9L;  // the extended value nearest 1e-9
  for (;;) {
    fputs(CRLF INTERVAL_PROMPT, stdout);
    double left = (double)ReadLongDouble();
    double right = (double)ReadLongDouble();
    SkipLine();

    int left_sign = PolySign(left), right_sign = PolySign(right);
    // The width is taken once from the typed ends, so every try samples the same range. Example:
    // left 0, width 1.5, RandomReal 0.5 gives right = 0.75.
    const double width = (double)((long double)right - left);
    int tries = 0;
    // This stops at a product of zero or less, so an exact zero at either end counts as found.
    while (left_sign * right_sign > 0 && tries < 100) {
      ++tries;
      right = (double)(RandomReal() * width + left);
      right_sign = PolySign(right);
    }
    tries_made += tries;
    if (left_sign * right_sign > 0) {
      ++no_change;
      fputs(NO_SIGN_CHANGE CRLF, stdout);
    } else {
      // tries == 0 means the typed ends themselves had opposite signs or a zero.
      if (tries == 0)
        ++at_ends;
      else
        ++by_tries;
      // left_sign stays the sign at left throughout. The loop ends on an exact zero (product 0) or
      // on a width within the tolerance.
      while (left_sign * right_sign < 0 && fabsl((long double)right - left) > tolerance) {
        const double mid = (double)(((long double)left + right) / 2.0L);
        // A midpoint equal to an end means the two doubles are adjacent; without this break the
        // loop could run for ever.
        if (mid == left || mid == right) break;
        ++halvings;
        const int s = PolySign(mid);
        // A midpoint with left's sign moves left. Anything else (the opposite sign or zero)
        // becomes the new right, and a zero ends the loop.
        if (s == left_sign) {
          left = mid;
        } else {
          right = mid;
          right_sign = s;
        }
      }
      // The right end is printed only when it is an exact zero; otherwise the left end is printed.
      printf(ROOT_PREFIX "%.8f" CRLF, right_sign == 0 ? right : left);
    }
    fputs(CRLF REPEAT_QUESTION, stdout);
    // Only the first byte of the answer line counts: end of input, n or N stops, and anything else
    // asks for another interval.
    const int answer = getc_unlocked(stdin);
    SkipLine();
    if (answer == EOF || answer == 'n' || answer == 'N') break;
  }
  // stdout is fully buffered, so it is flushed before the report goes to stderr.
  fflush(stdout);
  fprintf(stderr,
          "intervals %lld: sign change at the ends %lld, found by tries %lld, none %lld;"
          " tries %lld, halvings %lld, evaluations %lld\n",
          at_ends + by_tries + no_change, at_ends, by_tries, no_change, tries_made, halvings,
          evaluations);
  return 0;
}
