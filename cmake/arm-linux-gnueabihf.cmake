# 32-bit ARM Linux with hardware floating point (Debian armhf: ARMv7 with
# VFPv3-D16), with g++-arm-linux-gnueabihf, under qemu-arm. long double is
# double there and the compiler has no unsigned __int128, so Extended is the
# software type with its portable 128-bit integers. cmake/linux-cross.cmake
# has the rest.
set(POLYROOT_CROSS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(POLYROOT_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
