#!/usr/bin/env bash
# Builds touchrig and runs Pelmar on the simulated computer of the demo rig.
# Extra arguments go to touchrig (e.g. --result out.json).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
cmake --preset native
cmake --build --preset native --target touchrig
exec build/native/tools/touchrig/touchrig pelmar rigs/demo.json "$@"
