#!/usr/bin/env bash
# run-demo-rig.sh [EMULATOR...] TOUCHRIG RIG.json: runs touchrig (under the emulator of a cross
# build) on the rig and fails unless it exits with 0, writes a result with the contract's keys and
# takes less than the real-time budget. With SUITE_EMULATED set the budget is not checked: under an
# emulator it measures the emulator.
set -euo pipefail
readonly budget_ms=500
touchrig=("${@:1:$#-1}")
rig="${*: -1}"
result="$(mktemp)"
trap 'rm -f "$result"' EXIT

start=$(date +%s%N)
status=0
"${touchrig[@]}" pelmar "$rig" --quiet --result "$result" || status=$?
end=$(date +%s%N)
elapsed_ms=$(((end - start) / 1000000))

if [[ $status -ne 0 ]]; then
  echo "touchrig exited with $status" >&2
  exit 1
fi
for key in exit_code virtual_ms screens double_click files events; do
  if ! grep -q "\"$key\":" "$result"; then
    echo "result lacks \"$key\"" >&2
    exit 1
  fi
done
echo "demo rig ran in ${elapsed_ms} ms of real time"
if [[ -z "${SUITE_EMULATED:-}" ]] && ((elapsed_ms >= budget_ms)); then
  echo "too slow: the budget is ${budget_ms} ms" >&2
  exit 1
fi
