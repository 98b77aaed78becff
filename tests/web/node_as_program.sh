#!/bin/bash
# Runs the Node.js program where the end-to-end tables run a program under
# an emulator (POLYROOT_PROGRAM_EMULATOR, as for qemu-user):
#   node_as_program.sh -0 ARGV0 PROGRAM.js [ARGS...]
# starts `node PROGRAM.js ARGS...` by the name ARGV0 (without ".js"), which
# the host takes as argv[0] (web/node_host.js).
argv0=
if [ "$1" = -0 ]; then
  argv0=$2
  shift 2
fi
program=$1
shift
[ -n "$argv0" ] || argv0=$program
exec -a "${argv0%.js}" node "$program" "$@"
