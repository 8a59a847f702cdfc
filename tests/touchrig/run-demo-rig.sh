#!/usr/bin/env bash
# run-demo-rig.sh [EMULATOR...] TOUCHRIG RIG.json: runs touchrig (under the emulator of a cross
# build) on the rig and fails unless it exits with 0, writes a result with the contract's keys and
# takes less than the budget of processor time (the run must be cheap whatever else the machine
# is doing: the test command runs tests beside builds), and a generous one of real time, which
# still catches a run that waits. With SUITE_EMULATED set neither is checked: under an emulator
# they measure the emulator.
set -euo pipefail
readonly budget_ms=500
readonly real_budget_ms=5000
touchrig=("${@:1:$#-1}")
rig="${*: -1}"
result="$(mktemp)"
trap 'rm -f "$result"' EXIT

start=$(date +%s%N)
status=0
"${touchrig[@]}" pelmar "$rig" --quiet --result "$result" || status=$?
end=$(date +%s%N)
elapsed_ms=$(((end - start) / 1000000))
# The processor time of this shell's finished children, touchrig above all: `times` runs in this
# shell (not a subshell, whose counters start at zero) and prints it as "XmY.YYYs XmY.YYYs".
times_file="$(mktemp)"
times >"$times_file"
cpu_ms="$(tail -n 1 "$times_file" | awk '{
  total = 0
  for (i = 1; i <= 2; i++) { split($i, part, "m"); total += part[1] * 60 + part[2] }
  printf "%d", total * 1000 }')"
rm -f "$times_file"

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
echo "demo rig ran in ${cpu_ms} ms of processor time, ${elapsed_ms} ms of real time"
if [[ -z "${SUITE_EMULATED:-}" ]] && ((cpu_ms >= budget_ms || elapsed_ms >= real_budget_ms)); then
  echo "too slow: the budgets are ${budget_ms} ms of processor time and ${real_budget_ms} ms of" \
    "real time" >&2
  exit 1
fi
