# 64-bit little-endian MIPS Linux, n64 ABI (Debian mips64el), with
# g++-mips64el-linux-gnuabi64, under qemu-mips64el. long double is IEEE
# quadruple precision there, so Extended is the software type, with unsigned
# __int128. cmake/linux-cross.cmake has the rest.
set(POLYROOT_CROSS_TRIPLE mips64el-linux-gnuabi64)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(POLYROOT_QEMU qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
