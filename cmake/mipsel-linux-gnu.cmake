# 32-bit little-endian MIPS Linux (Debian mipsel), with g++-mipsel-linux-gnu,
# under qemu-mipsel. long double is double there and the compiler has no
# unsigned __int128, so Extended is the software type with its portable
# 128-bit integers. cmake/linux-cross.cmake has the rest.
set(POLYROOT_CROSS_TRIPLE mipsel-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(POLYROOT_QEMU qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
