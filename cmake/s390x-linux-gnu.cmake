# 64-bit IBM Z Linux (Debian s390x), big-endian, with g++-s390x-linux-gnu,
# under qemu-s390x. long double is IEEE quadruple precision there, so
# Extended is the software type, with unsigned __int128. The one big-endian
# target here: the program's bytes must not depend on the byte order.
# cmake/linux-cross.cmake has the rest.
set(POLYROOT_CROSS_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(POLYROOT_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
