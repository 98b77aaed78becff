# 32-bit x86 Linux (Debian i386), with g++-i686-linux-gnu. The x86-64 host
# runs the programs itself, with Debian's i386 run-time libraries installed
# beside its own (dpkg --add-architecture i386; libc6:i386 libstdc++6:i386).
# long double is the x87's there, so Extended is the x87 type as on x86-64;
# the software type (tested against it) has no unsigned __int128 and uses
# its portable 128-bit integers. Double arithmetic runs in x87 registers
# (FLT_EVAL_METHOD 2), which the solver's double shortcuts allow for.
set(POLYROOT_CROSS_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(POLYROOT_QEMU "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
