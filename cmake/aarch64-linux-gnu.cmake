# 64-bit ARM Linux (Debian arm64), with g++-aarch64-linux-gnu, under qemu-aarch64.
# long double is IEEE quadruple precision there, so Extended is the software
# type, with unsigned __int128. cmake/linux-cross.cmake has the rest.
set(POLYROOT_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(POLYROOT_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
