#!/bin/sh
# Makes the throwaway Wine prefix of the Wine tests, once, before any of them
# runs (two first runs at the same time would both try to make it), and
# keeps its wineserver running between the tests (each run of a program
# would otherwise start one of its own, a second or more each time).
set -eu
: "${WINEPREFIX:?WINEPREFIX must name the throwaway prefix}"
export WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  WINEARCH=win32 wineboot -i
  wineserver -w
fi
# It leaves on its own 60 seconds after the last program; its descriptors
# must not hold the test's output open. (When one is running already, it
# stays and this one goes.)
wineserver -p60 </dev/null >/dev/null 2>&1 || true
# The first program of a wineserver starts Wine's services, and its end then
# waits for them (many seconds): let that be a program of ours.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1
