// One ReadReal and one WriteReal as the dialogue pays for them: through the
// 128-byte stream buffers, the line-end filter and the console seam, not
// only the conversion (conversions_bench.cc has those). The console here
// serves the same line for ever and throws the output away, so only the
// program's own work is timed. Yardstick: the same through glibc's stdio,
// with 128-byte buffers, strtold and fprintf("%.8f").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/line_end_filter.h"
#include "streams/input.h"
#include "streams/output.h"

namespace {

namespace platform = polyroot::platform;

// An interval line as a user types it (LF, as on Linux): two ReadReal each.
constexpr char kIntervalLine[] = "-0.559852 0.226965\n";

class EndlessConsole final : public platform::Console {
 public:
  bool OpenInput() override { return true; }
  platform::IoResult Read(uint8_t* buffer, size_t capacity) override {
    return filter_.Read(buffer, capacity, [this](uint8_t* raw, size_t n) {
      for (size_t i = 0; i < n; ++i) {
        raw[i] = static_cast<uint8_t>(kIntervalLine[next_]);
        next_ = next_ + 1 == sizeof kIntervalLine - 1 ? 0 : next_ + 1;
      }
      return platform::IoResult{n, 0};
    });
  }
  platform::HandleKind OpenOutput() override { return platform::HandleKind::kOther; }
  platform::IoResult Write(const uint8_t* bytes, size_t count) override {
    benchmark::DoNotOptimize(bytes);
    return platform::IoResult{count, 0};
  }
  void WriteDiagnostic(const uint8_t*, size_t) override {}

 private:
  platform::LineEndFilter filter_;
  size_t next_ = 0;
};

// Two ReadReal and a SkipLine per iteration: one interval line.
void ReadIntervalLine(benchmark::State& state) {
  EndlessConsole console;
  polyroot::PrepareInput(console);
  for (auto _ : state) {
    benchmark::DoNotOptimize(polyroot::ReadReal());
    benchmark::DoNotOptimize(polyroot::ReadReal());
    polyroot::SkipLine();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadIntervalLine);

// The same line through stdio: a 128-byte buffer over a pipe-like FILE
// (fmemopen over one long run of the line), tokens by getc, strtold.
void StdioReadIntervalLine(benchmark::State& state) {
  constexpr size_t kLines = 4096;
  static char text[kLines * (sizeof kIntervalLine - 1) + 1];
  for (size_t i = 0; i < kLines; ++i)
    std::memcpy(text + i * (sizeof kIntervalLine - 1), kIntervalLine, sizeof kIntervalLine - 1);
  FILE* in = nullptr;
  static char buffer[128];
  size_t line = kLines;
  auto token = [&](char* out) {
    int c;
    do c = getc_unlocked(in);
    while (c != EOF && c <= ' ');
    size_t n = 0;
    while (c != EOF && c > ' ' && n < 64) {
      out[n++] = static_cast<char>(c);
      c = getc_unlocked(in);
    }
    if (c != EOF) ungetc(c, in);
    out[n] = '\0';
  };
  for (auto _ : state) {
    if (line == kLines) {
      state.PauseTiming();
      if (in != nullptr) std::fclose(in);
      in = fmemopen(text, kLines * (sizeof kIntervalLine - 1), "r");
      setvbuf(in, buffer, _IOFBF, sizeof buffer);
      line = 0;
      state.ResumeTiming();
    }
    char t[65];
    token(t);
    benchmark::DoNotOptimize(std::strtold(t, nullptr));
    token(t);
    benchmark::DoNotOptimize(std::strtold(t, nullptr));
    int c;
    do c = getc_unlocked(in);
    while (c != EOF && c != '\n');
    ++line;
  }
  if (in != nullptr) std::fclose(in);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StdioReadIntervalLine);

constexpr double kRoot = 1.4142135623730951;

// The root statement's number: WriteReal with 8 decimals into the stream
// (a 128-byte delivery every 12 or so).
void WriteRoot(benchmark::State& state) {
  EndlessConsole console;
  polyroot::PrepareOutput(console);
  const polyroot::Extended x = polyroot::ExtendedFromDouble(kRoot);
  for (auto _ : state) {
    polyroot::WriteReal(x, 0, 8);
    polyroot::EndWrite();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WriteRoot);

void StdioWriteRoot(benchmark::State& state) {
  FILE* out = std::fopen("/dev/null", "w");
  static char buffer[128];
  setvbuf(out, buffer, _IOFBF, sizeof buffer);
  for (auto _ : state) std::fprintf(out, "%.8f", kRoot);
  std::fclose(out);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StdioWriteRoot);

}  // namespace
