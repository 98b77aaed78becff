#!/bin/sh
# Builds this version's downloads into dist/ (or the folder given):
#   polyroot_VERSION_ARCH.deb      the Debian package of this machine's build
#   polyroot-VERSION.tar.gz        the source archive
#   polyroot-VERSION-win32.zip     the Windows program, its licence and README
# Needs what the README's builds need, with Debian's mingw-w64
# (g++-mingw-w64-i686) for the zip. Each comes from cpack in a build folder
# of its own.
set -eu
cd "$(dirname "$0")/.."
out=${1:-dist}
cmake -S . -B build-dist -DBUILD_TESTING=OFF
cmake --build build-dist -j2 --target polyroot polyroot_compressed_docs
(cd build-dist && cpack -G DEB && cpack --config CPackSourceConfig.cmake)
cmake -S . -B build-dist-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DBUILD_TESTING=OFF
cmake --build build-dist-win -j2 --target polyroot
(cd build-dist-win && cpack -G ZIP)
mkdir -p "$out"
cp build-dist/polyroot_*.deb build-dist/polyroot-*.tar.gz build-dist-win/polyroot-*-win32.zip "$out/"
ls -l "$out"
