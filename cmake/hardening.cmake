# Hardened as Debian builds its programs: stack protector, _FORTIFY_SOURCE, a
# non-executable stack, full RELRO (relocations read-only after start-up,
# every symbol bound at start), control-flow protection on x86, and a
# position-independent program, so that the program that reads untrusted
# input runs at a random address in every run.
#
# Every flag is tried with the toolchain first and used only where it
# compiles and links, so each cross build (cmake/<triple>.cmake) and the
# Windows build take what their toolchain has: -fcf-protection exists only
# for x86, a PE linker has no -z options, a C library without rcrt1.o has no
# static PIE.
#
# The polyroot executable is linked as a static PIE where the toolchain can
# (POLYROOT_STATIC, on by default): it starts without the dynamic loader and
# still at a random address. The whole typical run costs about 1.03x the
# static C floor that way (21,000 instructions of self-relocation more than
# a static link at a fixed address), where a dynamic link costs about 1.57x
# (bench/README.md, "Hardened and reproducible builds"). Where the toolchain
# has no static PIE (most cross toolchains, and i386 with _FORTIFY_SOURCE) it
# is static at a fixed address;
# with POLYROOT_STATIC=OFF and with the sanitizers, a dynamic PIE.
#
# Sets POLYROOT_PROGRAM_LINK_OPTIONS for the polyroot executable.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

option(POLYROOT_STATIC "Link the polyroot executable statically (a static PIE) where the toolchain can" ON)

# Something of libc and of libstdc++ that every link of the program needs,
# and a local array, so that the stack protector's guard must link too. The
# fill of a length known only at run time is a checked call (__memset_chk)
# under _FORTIFY_SOURCE, which i386's static C library cannot link into a
# static PIE.
set(polyroot_probe_source
    "#include <cstdio>
     #include <cstdlib>
     #include <cstring>
     #include <memory>
     struct Base { virtual ~Base() = default; virtual int Get() const = 0; };
     struct Derived final : Base { int v; explicit Derived(int x) : v(x) {} int Get() const override { return v; } };
     int main(int argc, char** argv) {
       std::unique_ptr<Base> b = std::make_unique<Derived>(argc);
       char line[16];
       std::snprintf(line, sizeof line, \"%s\", argv[0]);
       std::memcpy(line, argv[0], std::strlen(argv[0]) % sizeof line);
       std::memset(line, ' ', std::strtoul(argv[0], nullptr, 10));
       return b->Get() + line[0];
     }")
# The probe's links are compiled as the program is: optimised, fortified.
set(polyroot_probe_flags -fPIE -O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)

set(POLYROOT_PROGRAM_LINK_OPTIONS "")
set(POLYROOT_PROGRAM_LINK "as the toolchain links by default")
# A WebAssembly module has no load address, no relocations left at run time,
# no executable stack and no dynamic link: of the list above only the stack
# protector means something there, and it is probed below (emscripten
# 3.1.6's C library has no guard for it, so the probe fails there).
if(EMSCRIPTEN)
  set(POLYROOT_PROGRAM_LINK "as one WebAssembly module")
elseif(NOT WIN32)
  check_cxx_compiler_flag(-fPIE POLYROOT_HAVE_PIE_CODE)
  if(POLYROOT_HAVE_PIE_CODE)
    add_compile_options(-fPIE)
    list(JOIN polyroot_probe_flags " " CMAKE_REQUIRED_FLAGS)
    if(POLYROOT_STATIC AND NOT POLYROOT_SANITIZE AND NOT POLYROOT_FUZZ)
      set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
      check_cxx_source_compiles("${polyroot_probe_source}" POLYROOT_CAN_LINK_STATIC_PIE)
      if(POLYROOT_CAN_LINK_STATIC_PIE)
        set(POLYROOT_PROGRAM_LINK_OPTIONS -static-pie)
        set(POLYROOT_PROGRAM_LINK "statically, position-independent (-static-pie)")
      else()
        # Most cross toolchains' C libraries have no rcrt1.o (only x86 and
        # aarch64 of Debian's do): static still, at a fixed address.
        set(CMAKE_REQUIRED_LINK_OPTIONS -static)
        check_cxx_source_compiles("${polyroot_probe_source}" POLYROOT_CAN_LINK_STATIC)
        if(POLYROOT_CAN_LINK_STATIC)
          set(POLYROOT_PROGRAM_LINK_OPTIONS -static)
          set(POLYROOT_PROGRAM_LINK "statically, at a fixed address (-static): no static PIE here")
        endif()
      endif()
    endif()
    if(NOT POLYROOT_PROGRAM_LINK_OPTIONS)
      set(CMAKE_REQUIRED_LINK_OPTIONS -pie)
      check_cxx_source_compiles("${polyroot_probe_source}" POLYROOT_CAN_LINK_PIE)
      if(POLYROOT_CAN_LINK_PIE)
        set(POLYROOT_PROGRAM_LINK_OPTIONS -pie)
        set(POLYROOT_PROGRAM_LINK "dynamically, position-independent (-pie)")
      endif()
    endif()
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    unset(CMAKE_REQUIRED_FLAGS)
  endif()
endif()
message(STATUS "polyroot is linked ${POLYROOT_PROGRAM_LINK}")

# Given to the link too: where the C library has no guard of its own (mingw),
# the compiler driver then links libssp.
set(CMAKE_REQUIRED_FLAGS -fstack-protector-strong)
check_cxx_source_compiles("${polyroot_probe_source}" POLYROOT_HAVE_STACK_PROTECTOR)
unset(CMAKE_REQUIRED_FLAGS)
if(POLYROOT_HAVE_STACK_PROTECTOR)
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong)
endif()

# Branch targets marked for indirect-branch tracking and a shadow stack; the
# instructions are no-ops on processors without them.
check_cxx_compiler_flag(-fcf-protection POLYROOT_HAVE_CF_PROTECTION)
if(POLYROOT_HAVE_CF_PROTECTION)
  add_compile_options(-fcf-protection)
endif()

if(EMSCRIPTEN)
  return()
endif()

# The checked forms of memcpy, snprintf and the like, where the size of the
# destination is known. They need the optimiser (the C library warns without
# it, so not in a Debug build), and the sanitizers check the same calls
# themselves. Any level given from outside is replaced.
if(NOT POLYROOT_SANITIZE AND NOT POLYROOT_FUZZ)
  set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2")
  check_cxx_source_compiles("${polyroot_probe_source}" POLYROOT_HAVE_FORTIFY_SOURCE)
  unset(CMAKE_REQUIRED_FLAGS)
  if(POLYROOT_HAVE_FORTIFY_SOURCE)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
endif()

# Full RELRO and a stack that is never executable, for every executable.
foreach(flag relro now noexecstack)
  check_linker_flag(CXX "LINKER:-z,${flag}" POLYROOT_HAVE_LINK_Z_${flag})
  if(POLYROOT_HAVE_LINK_Z_${flag})
    add_link_options("LINKER:-z,${flag}")
  endif()
endforeach()
