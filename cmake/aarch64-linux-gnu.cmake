# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu.
# ctest runs the test binaries (and the tests run the program) under
# qemu-user, so no ARM machine and no binfmt_misc registration is needed:
#
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# At run time the programs use Debian's arm64 libraries installed side by
# side (dpkg --add-architecture arm64; libc6:arm64 libstdc++6:arm64): they
# bring the loader at /lib/ld-linux-aarch64.so.1 and the iconv modules that
# the tests use for code page 932. Not `qemu-aarch64 -L /usr/aarch64-linux-gnu`:
# once libc6:arm64 is installed, the cross sysroot's loader would find that
# other build of libc in /lib/aarch64-linux-gnu, and the mix hangs in fork.
#
# There long double is the 128-bit format, so Extended is the software type.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(POLYROOT_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${POLYROOT_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${POLYROOT_CROSS_TRIPLE}-g++)

# Headers and libraries of the target only; programs (cmake, python) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${POLYROOT_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
