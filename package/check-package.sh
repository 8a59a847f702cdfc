#!/usr/bin/env bash
# check-package.sh BUILD_DIR BASE ENTRIES PROGRAMS TRIPLET ARCH VERSION [SIGNATURE]
# Builds the deployment zip BASE.zip and the symbols zip BASE-symbols.zip, and fails unless
# BASE.zip holds exactly ENTRIES (comma-separated), the technician's layout among them, every
# program in it is stripped, under 1 MB, versioned, of ARCH, with its manifest, importing from no
# library but the system's of allowed-imports.txt, and signed as SIGNATURE says (a check-image.sh
# check: unsigned, the default, signed, signed=CA or timestamped=CA:TSA), and BASE-symbols.zip
# holds the debug information each of PROGRAMS links to. Every program is hardened (ASLR, NX, a
# stack protector; on x86 no SEH handlers), and packaging an unsigned build says so on its last
# line, a signed one nowhere.
set -euo pipefail
build_dir="$1" base="$2" entries="$3" programs="$4" triplet="$5" arch="$6" version="$7"
signature="${8:-unsigned}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
defs="$here/../driver/HalvoPubIf.def $here/../driver/HalvoIntf.def"
fail() {
  echo "package: $*" >&2
  exit 1
}

rm -f "$base.zip" "$base-symbols.zip"
packaged="$(cd "$build_dir" && cpack --config CPackConfig.cmake)"
if [[ "$signature" == unsigned ]]; then
  [[ "$(tail -n 1 <<<"$packaged")" == *-unsigned* ]] ||
    fail "packaging an unsigned build does not say so last: $(tail -n 1 <<<"$packaged")"
  grep -q 'NOT SIGNED' <<<"$packaged" || fail "packaging an unsigned build gives no notice"
elif grep -Eq 'unsigned|NOT SIGNED' <<<"$packaged"; then
  fail "packaging a signed build calls it unsigned: $(grep -E 'unsigned|NOT SIGNED' <<<"$packaged")"
fi

listed="$(unzip -Z1 "$base.zip" | grep -v '/$' | sort)"
expected="$(tr ',' '\n' <<<"$entries" | sort)"
if [[ "$listed" != "$expected" ]]; then
  echo "$(basename "$base.zip") holds: $(tr '\n' ' ' <<<"$listed")" >&2
  echo "expected:     $(tr '\n' ' ' <<<"$expected")" >&2
  exit 1
fi
# What the technician's steps rely on, whatever else joins the package.
for entry in SetupMedium/Kestrum.exe SetupMedium/Pelmar.exe HalvoTouchWorks/Pelmar.exe \
  HalvoTouchWorks/Video.exe HalvoTouchWorks/TOUCHCFG.TXT README.txt; do
  grep -qx "$entry" <<<"$listed" || fail "lacks $entry"
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unzip -q "$base.zip" -d "$work/deploy"
unzip -q "$base-symbols.zip" -d "$work/symbols"

cmp -s "$work/deploy/SetupMedium/Pelmar.exe" "$work/deploy/HalvoTouchWorks/Pelmar.exe" ||
  fail "the two Pelmar.exe differ"
grep -q "(${arch})" "$work/deploy/README.txt" || fail "README.txt is not the $arch one"

while read -r entry; do
  [[ "$entry" == *.exe ]] || continue
  name="$(basename "$entry")"
  subsystem=gui driver=(no-driver) imports="imports-allowed=$here/allowed-imports.txt"
  case "$name" in
    # Both load the driver at run time, by full path: no library planted beside them is taken
    # for it, and they start where the driver is missing.
    Pelmar.exe) driver+=("resolves=$defs") manifest=asInvoker:per-monitor ;;
    Kestrum.exe) manifest=requireAdministrator:per-monitor ;;
    Video.exe) manifest=asInvoker:unaware ;;
    # The support tool runs from a command prompt and sees the displays as Pelmar does.
    RigCapture.exe) subsystem=console driver+=("resolves=$defs") manifest=asInvoker:per-monitor ;;
    *) fail "no manifest known for $name" ;;
  esac
  hardening=(aslr nx "stack-protector=$work/symbols/$name.debug")
  if [[ "$arch" == x86 ]]; then hardening+=(no-seh); fi
  "$here/check-image.sh" "$triplet" "$arch" "$work/deploy/$entry" "$subsystem" stripped \
    under=1048576 "version=$name:$version" "${driver[@]}" "manifest=$manifest" "$imports" \
    "$signature" "${hardening[@]}"
done <<<"$listed"

symbols="$(unzip -Z1 "$base-symbols.zip" | sort)"
expected_symbols="$(tr ',' '\n' <<<"$programs" | sed 's/$/.debug/' | sort)"
[[ "$symbols" == "$expected_symbols" ]] ||
  fail "symbols zip holds $(tr '\n' ' ' <<<"$symbols"), not $(tr '\n' ' ' <<<"$expected_symbols")"
for program in $(tr ',' ' ' <<<"$programs"); do
  image="$(find "$work/deploy" -name "$program" | head -n 1)"
  "${triplet}-objcopy" --dump-section ".gnu_debuglink=$work/link" "$image" "$work/copy"
  link="$(head -c $((${#program} + 6)) "$work/link")"
  [[ "$link" == "$program.debug" ]] || fail "$program's debug link names $link"
  "${triplet}-objdump" -h "$work/symbols/$program.debug" | grep -q ' \.debug_info ' ||
    fail "$program.debug holds no debug information"
done
echo "package: $(basename "$base.zip"): $(tr '\n' ' ' <<<"$listed")"
echo "package: $(basename "$base-symbols.zip"): $(tr '\n' ' ' <<<"$symbols")"
