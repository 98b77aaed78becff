# 32-bit ARM Linux with soft-float calls (Debian armel: ARMv5TE and later),
# with g++-arm-linux-gnueabi, under qemu-arm. long double is double there and
# the compiler has no unsigned __int128, so Extended is the software type
# with its portable 128-bit integers. cmake/linux-cross.cmake has the rest.
set(POLYROOT_CROSS_TRIPLE arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(POLYROOT_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
