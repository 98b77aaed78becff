// The floor of a whole run: reads the typical run's input the way the
// program does (requests of at most 128 bytes, up to the seventh line end)
// and writes the same 239 bytes the way the program writes them to a pipe or
// file (blocks of 128, then the rest). Nothing else: no conversions, no
// arithmetic. Built static, so no dynamic loading either.
#include <unistd.h>

#include "typical_output.h"

enum { kBufferSize = 128, kLines = 7 };

int main(void) {
  char buffer[kBufferSize];
  int lines = 0;
  while (lines < kLines) {
    const ssize_t n = read(0, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
  }
  for (int sent = 0; sent < kTypicalOutputSize;) {
    int piece = kTypicalOutputSize - sent;
    if (piece > kBufferSize) piece = kBufferSize;
    if (write(1, kTypicalOutput + sent, (size_t)piece) != piece) return 1;
    sent += piece;
  }
  return 0;
}
