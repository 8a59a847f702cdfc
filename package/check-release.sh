#!/usr/bin/env bash
# check-release.sh SOURCE_DIR WORK_DIR PRESET
# Fails unless the release preset PRESET refuses to configure without a code-signing
# certificate, saying how to give one and leaving nothing to build or package, and configures a
# signed release with one.
set -euo pipefail
source_dir="$1" work="$2" preset="$3"
fail() {
  echo "release: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
cd "$source_dir"
if cmake --preset "$preset" -B "$work/unsigned" >"$work/unsigned.log" 2>&1; then
  fail "$preset configured without a certificate"
fi
said="$(cat "$work/unsigned.log")"
[[ "$said" == *'A release is signed'*'-DSUITE_SIGN_CERTIFICATE='* ]] ||
  fail "$preset failed without saying why: $(tail -n 5 <<<"$said")"
for generated in build.ninja CPackConfig.cmake; do
  [[ ! -e "$work/unsigned/$generated" ]] || fail "$preset wrote $generated without a certificate"
done

# Configuring reads only the path; the signing itself is checked by signed_package.
touch "$work/certificate.p12"
cmake --preset "$preset" -B "$work/signed" "-DSUITE_SIGN_CERTIFICATE=$work/certificate.p12" \
  >"$work/signed.log" 2>&1 ||
  fail "$preset failed with a certificate: $(tail -n 5 "$work/signed.log")"
grep -Eqx 'SUITE_RELEASE:[A-Z]+=ON' "$work/signed/CMakeCache.txt" || fail "$preset is not a release"
[[ -e "$work/signed/CPackConfig.cmake" ]] || fail "$preset with a certificate cannot package"
echo "release: $preset refuses to configure unsigned, configures signed"
