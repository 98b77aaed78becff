// The end-to-end tests against the Windows build, run through Wine
// (tests/wine/wine_tests.cmake): the environment variable
// POLYROOT_WINDOWS_BUILD names the folder of a Windows build, and its
// throwaway Wine prefix lies there too.
#ifndef POLYROOT_TESTS_SUPPORT_WINE_H_
#define POLYROOT_TESTS_SUPPORT_WINE_H_

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace polyroot::e2e {

// Wine itself: the first "wine" on PATH.
inline const std::string& Wine() {
  static const std::string path = [] {
    const char* search = std::getenv("PATH");
    std::string_view dirs = search != nullptr ? search : "/usr/bin";
    while (!dirs.empty()) {
      const size_t colon = dirs.find(':');
      std::string candidate(dirs.substr(0, colon));
      candidate += "/wine";
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return std::string("/usr/bin/wine");
  }();
  return path;
}

// The folder of the Windows build under test; null when the Linux build is tested.
inline const char* WindowsBuild() {
  const char* dir = std::getenv("POLYROOT_WINDOWS_BUILD");
  return dir != nullptr && *dir != '\0' ? dir : nullptr;
}

// A program of the Windows build ("polyroot.exe", "polyroot_testhooks.exe").
inline std::string WindowsProgram(std::string_view name) {
  return std::string(WindowsBuild()) + "/" + std::string(name);
}

// The variables that every Wine command of the tests runs with.
inline std::string WinePrefixVariable() {
  return "WINEPREFIX=" + std::string(WindowsBuild()) + "/wineprefix";
}
inline constexpr char kWineDebugVariable[] = "WINEDEBUG=-all";

}  // namespace polyroot::e2e

#endif  // POLYROOT_TESTS_SUPPORT_WINE_H_
