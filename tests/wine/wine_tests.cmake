# The Windows build (cmake/mingw-i686.cmake) tested through Wine, from this
# Linux build's test binary. Point POLYROOT_WINDOWS_BUILD at the folder that
# holds polyroot.exe and polyroot_testhooks.exe:
#   cmake -S . -B build -DPOLYROOT_WINDOWS_BUILD=$PWD/build-win
# Then ctest runs, beside the Linux tests, every end-to-end case again as
# "wine.<test>" against polyroot.exe (the Linux-only cases left out), and the
# Windows-only cases (tests/e2e/windows_test.cc), in a throwaway Wine prefix
# in that folder (tests/support/wine.h).
set(POLYROOT_WINDOWS_BUILD "" CACHE PATH "Folder of a Windows build to test through Wine")

if(POLYROOT_WINDOWS_BUILD)
  find_program(POLYROOT_WINE wine REQUIRED)

  add_test(NAME wine.prepare_prefix COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/prepare_prefix.sh)
  set_tests_properties(wine.prepare_prefix PROPERTIES
                       ENVIRONMENT "WINEPREFIX=${POLYROOT_WINDOWS_BUILD}/wineprefix"
                       FIXTURES_SETUP wine_prefix TIMEOUT 300)

  # The cases that test what only the Linux build does are left out (see there).
  include(${CMAKE_CURRENT_LIST_DIR}/linux_only_cases.cmake)
  list(JOIN POLYROOT_LINUX_ONLY_CASES ":" linux_only)
  gtest_discover_tests(polyroot_tests
                       TEST_PREFIX "wine."
                       NO_PRETTY_VALUES
                       TEST_FILTER "${POLYROOT_WINE_SUITES}:-${linux_only}"
                       DISCOVERY_TIMEOUT 60
                       # Listed when ctest runs: giving the folder later
                       # needs no rebuild of the test binary.
                       DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "POLYROOT_WINDOWS_BUILD=${POLYROOT_WINDOWS_BUILD}"
                                  FIXTURES_REQUIRED wine_prefix
                                  TIMEOUT 300)
endif()
