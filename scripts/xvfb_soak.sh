#!/usr/bin/env bash
# The window tests over and over on a loaded machine: stress-ng keeps the
# cores busy while ctest repeats every test that drives the real window under
# Xvfb until one fails or each has passed N times.
#
#   bash scripts/xvfb_soak.sh BUILD_DIR [N] [JOBS]     (N 15, JOBS 4 unless given)
#
# SOAK_CPUS sets how many cores stress-ng keeps busy (all unless given).
# The load ends with the run (and after 30 minutes at the latest).
set -u
build="${1:?usage: xvfb_soak.sh BUILD_DIR [N] [JOBS]}"
n="${2:-15}"
jobs="${3:-4}"
command -v stress-ng >/dev/null 2>&1 || { echo "xvfb_soak.sh: stress-ng is not installed (scripts/setup.sh)"; exit 2; }
stress-ng --cpu "${SOAK_CPUS:-$(nproc)}" --io 2 --vm 2 --vm-bytes 256M --timeout 1800s >/dev/null 2>&1 &
load=$!
trap 'kill "$load" 2>/dev/null; wait "$load" 2>/dev/null' EXIT
(cd "$build" && ctest -R '_under_xvfb$' --repeat until-fail:"$n" -j"$jobs" --output-on-failure)
