#!/usr/bin/env bash
# check-package.sh BUILD_DIR ZIP: builds the deployment zip and fails unless it holds exactly
# Pelmar.exe, Kestrum.exe, Video.exe and TOUCHCFG.TXT.
set -euo pipefail
build_dir="$1"
zip_file="$2"
rm -f "$zip_file"
(cd "$build_dir" && cpack --config CPackConfig.cmake >/dev/null)
listed="$(unzip -Z1 "$zip_file" | sort | tr '\n' ' ')"
expected="Kestrum.exe Pelmar.exe TOUCHCFG.TXT Video.exe "
if [[ "$listed" != "$expected" ]]; then
  echo "package holds: $listed" >&2
  echo "expected:      $expected" >&2
  exit 1
fi
echo "package: $listed"
