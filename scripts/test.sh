#!/usr/bin/env bash
# Builds and runs every test: native, native optimised (GCC -O3: what only optimisation shows),
# native with sanitizers, native as 32-bit code under qemu-i386, the readers of outside input
# under the fuzzer and the load's benchmark (briefly), the 64-bit Windows build under Wine, and
# the 32-bit Windows build's static checks (nothing here executes 32-bit code natively).
# Stops at the first failure. Extra arguments go to every ctest call (e.g. -R Pattern).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh

for preset in native native-release native-asan native-i686 fuzz-bench win win-x86; do
  echo "=== ${preset}: configure"
  cmake --preset "$preset"
  echo "=== ${preset}: build"
  cmake --build --preset "$preset"
  echo "=== ${preset}: test"
  ctest --preset "$preset" "$@"
done
echo "=== all tests passed"
