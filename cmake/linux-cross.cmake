# What every cross build for Linux with Debian's cross toolchains shares.
# The files cmake/<triple>.cmake set, then include this one:
#   POLYROOT_CROSS_TRIPLE    the GNU triple (the compilers are <triple>-gcc and <triple>-g++)
#   CMAKE_SYSTEM_PROCESSOR
#   POLYROOT_QEMU            the qemu-user emulator, or nothing where the host runs the
#                            programs itself (i686 on x86-64)
#
#   cmake -S . -B build-<triple> -DCMAKE_TOOLCHAIN_FILE=cmake/<triple>.cmake && cmake --build build-<triple>
#
# builds `polyroot` for the target, linked statically as everywhere (the
# root CMakeLists.txt checks that the toolchain can), and the tests; ctest
# runs the test binaries (and the tests run the program) under qemu-user, so
# neither a machine of that kind nor a binfmt_misc registration is needed.
#
# Run-time libraries under qemu: qemu is given -L with a root that holds
# Debian's own libc6 (the loader, libc, and the iconv modules that the tests
# use for code page 932), libstdc++6 and libgcc-s1 of the target, laid out as
# on a Debian machine of that architecture; cmake/target_root.sh unpacks
# them. Not the cross toolchain's sysroot (/usr/<triple>): it has no iconv
# modules, and its loader, finding its libraries in another layout, follows
# the host's ld.so.cache to the target libraries installed there (a build of
# libc other than its own; the mix hangs in fork). Not the target libraries
# installed beside the host's either (dpkg --add-architecture): apt installs
# a foreign libc6 only at the very version of the host's, and the security
# archive updates it for a few architectures only (not armel, mipsel,
# mips64el, s390x), so on an updated host most of them cannot be installed.
#
# POLYROOT_TARGET_ROOT (a cache variable) places the root; by default
# /opt/polyroot-targets/<triple>, where `cmake/target_root.sh <triple>` puts it.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${POLYROOT_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${POLYROOT_CROSS_TRIPLE}-g++)

# Headers and libraries of the target only; programs (cmake, python) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${POLYROOT_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(POLYROOT_QEMU)
  set(POLYROOT_TARGET_ROOT /opt/polyroot-targets/${POLYROOT_CROSS_TRIPLE}
      CACHE PATH "Run-time libraries of the target for qemu-user -L (cmake/target_root.sh)")
  # The checks' own builds (try_compile) read this file again: they see the same root.
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES POLYROOT_TARGET_ROOT)
  if(NOT EXISTS ${POLYROOT_TARGET_ROOT}/usr/lib)
    message(FATAL_ERROR "No run-time libraries for ${POLYROOT_CROSS_TRIPLE} in ${POLYROOT_TARGET_ROOT}: "
                        "unpack them with cmake/target_root.sh ${POLYROOT_CROSS_TRIPLE} ${POLYROOT_TARGET_ROOT} "
                        "(or set POLYROOT_TARGET_ROOT)")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${POLYROOT_QEMU} -L ${POLYROOT_TARGET_ROOT})
endif()
