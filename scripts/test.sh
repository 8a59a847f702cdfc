#!/usr/bin/env bash
# Builds and runs every test: native, native with sanitizers, native as 32-bit code under
# qemu-i386, the readers of outside input under the fuzzer and the load's benchmark (briefly), the
# 32-bit Windows build's static checks (nothing here executes 32-bit code natively), the 64-bit
# Windows build under Wine, the same build's display-scaling tests under Wine 10 at 120 and 144
# dpi (win-dpi: scripts/test-dpi.sh; its "build" is making the Wine 10 chroot, about 0 s once it
# exists), and native optimised (GCC -O3: what only optimisation shows).
#
# Each configuration's tests run while the next configuration builds (one test stage at a time,
# so no two stages share a Wine prefix or an X display): the Wine tests wait on real timers and
# leave the processors to the compiler. A failed stage stops the run at the next configuration.
# At the end a table gives each configuration's configure, build and test time, and the compiler
# cache's hit rate. Extra arguments go to every ctest call (e.g. -R Pattern).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh

# Test stages run one after another, so the run takes at least the first build and every test
# stage: the Windows ones come early, their Wine tests waiting on timers beside the long sanitized
# build, and the shortest stage last.
presets=(native win-x86 win win-dpi native-asan native-i686 fuzz-bench native-release)

log_dir=build/test-logs
rm -rf "$log_dir"
mkdir -p "$log_dir"

declare -A configure_seconds build_seconds test_seconds
run_started=$SECONDS
test_pid=""
test_preset=""

if command -v ccache >/dev/null; then
  ccache --zero-stats >/dev/null
fi

print_table() {
  local preset total
  echo "=== time per configuration (seconds; each test stage ran beside the next build)"
  printf '%-16s %10s %8s %8s\n' configuration configure build test
  for preset in "${presets[@]}"; do
    [[ -n "${configure_seconds[$preset]:-}" ]] || continue
    printf '%-16s %10s %8s %8s\n' "$preset" "${configure_seconds[$preset]}" \
      "${build_seconds[$preset]:--}" "${test_seconds[$preset]:--}"
  done
  total=$((SECONDS - run_started))
  printf '%-16s %10s\n' "whole run" "$total"
  if command -v ccache >/dev/null; then
    ccache --print-stats | awk -F'\t' '
      $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
      $1 == "cache_miss" { misses += $2 }
      END {
        calls = hits + misses
        printf "=== compiler cache: %d of %d compilations from the cache (%.1f %%)\n", hits, calls,
               calls ? 100 * hits / calls : 0
      }'
  fi
}

stop_tests() {
  if [[ -n "$test_pid" ]]; then
    kill -- "-$test_pid" 2>/dev/null || kill "$test_pid" 2>/dev/null || true
    wait "$test_pid" 2>/dev/null || true
  fi
}
trap stop_tests EXIT

# Starts a stage's test command in the background, in a process group of its own, output to a
# log: start_tests STAGE COMMAND...
start_tests() {
  test_preset=$1
  shift
  set -m
  (
    started=$SECONDS
    rc=0
    "$@" >"$log_dir/$test_preset.test.log" 2>&1 || rc=$?
    echo $((SECONDS - started)) >"$log_dir/$test_preset.test.seconds"
    exit "$rc"
  ) &
  test_pid=$!
  set +m
}

# Waits for the running test stage, prints its output, and stops the run if it failed.
finish_tests() {
  [[ -n "$test_pid" ]] || return 0
  local rc=0
  wait "$test_pid" || rc=$?
  test_pid=""
  echo "=== ${test_preset}: test"
  cat "$log_dir/$test_preset.test.log"
  test_seconds[$test_preset]="$(cat "$log_dir/$test_preset.test.seconds" 2>/dev/null || echo -)"
  if [[ $rc -ne 0 ]]; then
    print_table
    echo "=== ${test_preset}: tests failed"
    exit "$rc"
  fi
}

for preset in "${presets[@]}"; do
  if [[ "$preset" == win-dpi ]]; then
    # The win build under Wine 10: nothing to configure or compile; its build makes the chroot.
    configure_seconds[$preset]=0
    build=(bash scripts/wine10-root.sh)
    tests=(bash scripts/test-dpi.sh "$@")
  else
    echo "=== ${preset}: configure"
    started=$SECONDS
    cmake --preset "$preset"
    configure_seconds[$preset]=$((SECONDS - started))
    build=(cmake --build --preset "$preset")
    tests=(ctest --preset "$preset" "$@")
  fi
  echo "=== ${preset}: build"
  started=$SECONDS
  if ! "${build[@]}"; then
    build_seconds[$preset]=$((SECONDS - started))
    finish_tests
    print_table
    echo "=== ${preset}: build failed"
    exit 1
  fi
  build_seconds[$preset]=$((SECONDS - started))
  finish_tests
  start_tests "$preset" "${tests[@]}"
done
finish_tests
print_table
echo "=== all tests passed"
