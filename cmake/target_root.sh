#!/usr/bin/env bash
# Unpacks the run-time libraries that qemu-user is given (-L) for a cross
# build's tests: Debian's own libc6 (with its loader and the iconv modules
# the tests use for code page 932), libc-bin (the C.UTF-8 locale, whose
# files are in the target's byte order: a big-endian C library cannot read
# the host's), libstdc++6 and libgcc-s1 of the target architecture, as a
# Debian machine of that architecture has them.
#
#   cmake/target_root.sh TRIPLE [DIR]     (DIR defaults to /opt/polyroot-targets/TRIPLE)
#
# The packages are fetched with apt into a private state of their own (its
# own package lists, for that one architecture), so the host's dpkg needs no
# foreign architecture and nothing is installed. cmake/linux-cross.cmake
# says why not the cross toolchain's sysroot or dpkg --add-architecture.
# riscv64 has no bookworm release; its libraries come from trixie, whose
# glibc and libstdc++ run programs built with bookworm's older ones.
set -euo pipefail

triple=${1:?usage: cmake/target_root.sh TRIPLE [DIR]}
dir=${2:-/opt/polyroot-targets/$triple}
suites="bookworm bookworm-updates"
security=bookworm-security
case "$triple" in
  aarch64-linux-gnu) arch=arm64 ;;
  arm-linux-gnueabi) arch=armel ;;
  arm-linux-gnueabihf) arch=armhf ;;
  mips64el-linux-gnuabi64) arch=mips64el ;;
  mipsel-linux-gnu) arch=mipsel ;;
  powerpc64le-linux-gnu) arch=ppc64el ;;
  s390x-linux-gnu) arch=s390x ;;
  riscv64-linux-gnu)
    arch=riscv64
    suites="trixie trixie-updates"
    security=trixie-security
    ;;
  *)
    echo "target_root.sh: no Debian architecture known for $triple" >&2
    exit 2
    ;;
esac

state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/debs"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
: >"$state/sources.list"
for suite in $suites; do
  echo "deb [arch=$arch signed-by=$keyring] http://deb.debian.org/debian $suite main" >>"$state/sources.list"
done
echo "deb [arch=$arch signed-by=$keyring] http://deb.debian.org/debian-security $security main" >>"$state/sources.list"

apt_options=(
  -o "Dir::Etc::SourceList=$state/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache"
  -o "APT::Architectures::=$arch" -o Acquire::Languages=none
  # The downloads go to a directory of this script's; apt's own user may not
  # be able to write there.
  -o APT::Sandbox::User=root
)
apt-get "${apt_options[@]}" -qq update
(cd "$state/debs" && apt-get "${apt_options[@]}" -qq download "libc6:$arch" "libc-bin:$arch" "libstdc++6:$arch" "libgcc-s1:$arch")

rm -rf "$dir"
mkdir -p "$dir"
for deb in "$state"/debs/*.deb; do
  dpkg-deb -x "$deb" "$dir"
done
# qemu looks up the program's loader, and the loader its libraries, in the
# root first; a symbolic link there that names an absolute path (mips64el's
# and ppc64el's /lib64 loader) would lead back into the host, so each is made
# relative. A merged /usr (trixie) ships its libraries under usr/ only, and
# base-files makes /lib and /lib64 links to them: so does this root.
find "$dir" -type l -lname '/*' | while read -r link; do
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$dir$(readlink "$link")")" "$link"
done
for lib in lib lib64; do
  if [ ! -e "$dir/$lib" ] && [ -d "$dir/usr/$lib" ]; then ln -s "usr/$lib" "$dir/$lib"; fi
done
echo "target_root.sh: $triple run-time libraries in $dir:" $(cd "$state/debs" && ls)
