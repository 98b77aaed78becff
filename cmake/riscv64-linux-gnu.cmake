# 64-bit RISC-V Linux (Debian riscv64, from trixie on), with
# g++-riscv64-linux-gnu, under qemu-riscv64. long double is IEEE quadruple
# precision there, so Extended is the software type, with unsigned __int128.
# bookworm has the cross toolchain but no riscv64 release, so the run-time
# libraries under qemu are trixie's (cmake/target_root.sh): its glibc and
# libstdc++ are newer than the toolchain's and run what it builds.
# cmake/linux-cross.cmake has the rest.
set(POLYROOT_CROSS_TRIPLE riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(POLYROOT_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
