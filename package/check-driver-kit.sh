#!/usr/bin/env bash
# check-driver-kit.sh SOURCE_DIR WORK_DIR TOOLCHAIN TRIPLET ARCH BUILD_TYPE [LAUNCHER]
# Makes a driver kit as a vendor ships one (import libraries made from .def files of the
# driver's exports) in WORK_DIR/driver-kit, builds Pelmar.exe against it with HALVO_DRIVER_KIT
# in the build folder WORK_DIR, and fails unless Pelmar.exe was linked against the kit (not the
# simulated one) and imports every function undecorated from HalvoPubIf.dll and HalvoIntf.dll.
set -euo pipefail
source_dir="$1" work="$2" toolchain="$3" triplet="$4" arch="$5" build_type="$6"
launcher="${7:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fail() {
  echo "driver kit: $*" >&2
  exit 1
}

kit="$work/driver-kit"
rm -rf "$kit"
mkdir -p "$kit"
# What an earlier run left there would pass for this one's.
rm -f "$work/loader/win32/"{Pelmar.exe,HalvoPubIf.dll,HalvoIntf.dll}
defs=()
for dll in HalvoPubIf HalvoIntf; do
  # A 64-bit kit's .def has no stdcall decoration.
  if [[ "$arch" == x86 ]]; then
    cp "$source_dir/driver/$dll.def" "$kit/$dll.def"
  else
    sed 's/@[0-9]*$//' "$source_dir/driver/$dll.def" >"$kit/$dll.def"
  fi
  "${triplet}-dlltool" --kill-at --input-def "$kit/$dll.def" --dllname "$dll.dll" \
    --output-lib "$kit/$dll.lib"
  defs+=("$kit/$dll.def")
done

build="$work"
source "$here/side-build.sh"
side_build "$source_dir" "$build" "$toolchain" "$build_type" "$launcher" Pelmar kit \
  "-DHALVO_DRIVER_KIT=$kit"

# The link line's libraries, as absolute paths (ninja runs it in the build folder).
libraries="$(ninja -C "$build" -t commands Pelmar | tail -n 1 | tr ' ' '\n' |
  grep -E '^[^-].*\.(lib|a)$' | (cd "$build" && xargs -r realpath -m --))"
for dll in HalvoPubIf HalvoIntf; do
  grep -qx "$kit/$dll.lib" <<<"$libraries" || fail "Pelmar.exe was not linked with $kit/$dll.lib"
done
if grep -Eq "/driver/(lib)?Halvo" <<<"$libraries"; then
  fail "Pelmar.exe was linked with the simulated kit"
fi
pelmar="$build/loader/win32/Pelmar.exe"
[[ ! -e "$build/loader/win32/HalvoPubIf.dll" ]] || fail "the simulated DLLs were copied"
"$here/check-image.sh" "$triplet" "$arch" "$pelmar" gui "driver=${defs[*]}"
echo "driver kit: Pelmar.exe ($arch) links $kit/HalvoPubIf.lib and $kit/HalvoIntf.lib"
