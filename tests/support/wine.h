// The end-to-end tests against the Windows build, run through Wine
// (tests/wine/wine_tests.cmake): the environment variable
// POLYROOT_WINDOWS_BUILD names the folder of a Windows build, and its
// throwaway Wine prefix lies there too.
#ifndef POLYROOT_TESTS_SUPPORT_WINE_H_
#define POLYROOT_TESTS_SUPPORT_WINE_H_

#include <cstdlib>
#include <string>
#include <string_view>

namespace polyroot::e2e {

// Wine itself (found by tests/wine/wine_tests.cmake).
#ifndef POLYROOT_WINE
#define POLYROOT_WINE "/usr/bin/wine"
#endif
inline constexpr char kWine[] = POLYROOT_WINE;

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
inline std::string WinePrefixVariable() { return "WINEPREFIX=" + std::string(WindowsBuild()) + "/wineprefix"; }
inline constexpr char kWineDebugVariable[] = "WINEDEBUG=-all";

}  // namespace polyroot::e2e

#endif  // POLYROOT_TESTS_SUPPORT_WINE_H_
