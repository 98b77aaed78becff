# 64-bit little-endian POWER Linux (Debian ppc64el), with
# g++-powerpc64le-linux-gnu, under qemu-ppc64le. long double is a pair of
# doubles there (106 significand bits), so Extended is the software type,
# with unsigned __int128. cmake/linux-cross.cmake has the rest.
set(POLYROOT_CROSS_TRIPLE powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(POLYROOT_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
