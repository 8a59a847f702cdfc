#!/usr/bin/env bash
# check-image.sh TRIPLET ARCH IMAGE CHECK... : fails unless the Windows image IMAGE is of ARCH
# (x64 or x86), imports no MinGW runtime DLL and passes every CHECK:
#   gui                  the Windows GUI subsystem
#   console              the Windows console subsystem
#   stripped             no symbols, no debug sections, and a debug link to its .debug file
#   under=BYTES          smaller than BYTES
#   version=NAME:VER     a version resource with OriginalFilename NAME and FileVersion and
#                        ProductVersion VER
#   no-driver            imports nothing from the touch driver's DLLs
#   resolves=DEF...      holds every name of each .def undecorated as text: the operations it
#                        resolves at run time (a DLL's name is short enough for the compiler to
#                        write it as instructions, not text)
#   exports=DEF          exports every name of DEF undecorated
#   unsigned             no Authenticode signature
#   signed[=CA]          an Authenticode signature; with CA (PEM), one osslsigncode verifies
#                        against that certificate
#   manifest=LEVEL:DPI   one application manifest, resource 1, asking for execution LEVEL and
#                        DPI awareness DPI: per-monitor (PerMonitorV2, PerMonitor and true/pm) or
#                        unaware (no DPI entry)
set -euo pipefail
triplet="$1" arch="$2" image="$3"
shift 3
objdump="${triplet}-objdump"
fail() {
  echo "$(basename "$image"): $*" >&2
  exit 1
}
[[ -f "$image" ]] || fail "missing"

format="$("$objdump" -f "$image" | sed -n 's/.*file format //p')"
case "$arch" in
  x64) [[ "$format" == pei-x86-64 ]] || fail "format $format, not pei-x86-64" ;;
  x86) [[ "$format" == pei-i386 ]] || fail "format $format, not pei-i386" ;;
  *) fail "unknown architecture $arch" ;;
esac

headers="$("$objdump" -p "$image")"
# "DLL name|function" for every import.
imports="$(awk '/^\tDLL Name: / { dll = $3; next }
                /^\t[0-9a-f]+\t +[0-9]+  / && dll != "" { print dll "|" $3 }
                /^$/ { dll = "" }' <<<"$headers")"
dlls="$(sed -n 's/^\tDLL Name: //p' <<<"$headers")"
if grep -Eiq '^(libstdc\+\+|libgcc|libwinpthread|libssp)' <<<"$dlls"; then
  fail "imports a MinGW runtime DLL: $(tr '\n' ' ' <<<"$dlls")"
fi

# The names a .def lists, without the 32-bit decoration.
def_names() {
  sed -n '/^EXPORTS/,$p' "$1" | tail -n +2 |
    sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)\(@[0-9]*\)\{0,1\}$/\1/p'
}

for check in "$@"; do
  case "$check" in
    gui)
      grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]' <<<"$headers" || fail "not a GUI program"
      ;;
    console)
      grep -Eq '^Subsystem[[:space:]]+0+3[[:space:]]' <<<"$headers" || fail "not a console program"
      ;;
    stripped)
      sections="$("$objdump" -h "$image")"
      if grep -q ' \.debug_' <<<"$sections"; then fail "has debug sections"; fi
      grep -q ' \.gnu_debuglink ' <<<"$sections" || fail "has no debug link"
      symbols="$("$objdump" -t "$image" | grep -c '^\[' || true)"
      [[ "$symbols" == 0 ]] || fail "has $symbols symbols"
      ;;
    under=*)
      size="$(stat -c %s "$image")"
      ((size < ${check#under=})) || fail "$size bytes, not under ${check#under=}"
      ;;
    version=*)
      wanted="${check#version=}"
      name="${wanted%%:*}" version="${wanted#*:}"
      # The version resource's strings are UTF-16: each key is followed by its value.
      texts="$("${triplet}-strings" -a -el "$image")"
      grep -qx VS_VERSION_INFO <<<"$texts" || fail "has no version resource"
      for pair in "OriginalFilename=$name" "FileVersion=$version" "ProductVersion=$version" \
        "CompanyName=Norvik"; do
        grep -A1 -x "${pair%%=*}" <<<"$texts" | tail -n +2 | grep -qx "${pair#*=}" ||
          fail "version resource lacks ${pair%%=*} ${pair#*=}"
      done
      for key in FileDescription ProductName; do
        grep -qx "$key" <<<"$texts" || fail "version resource lacks $key"
      done
      ;;
    no-driver)
      if grep -qi '^halvo' <<<"$dlls"; then fail "imports the touch driver"; fi
      ;;
    resolves=*)
      texts="$("${triplet}-strings" -a "$image")"
      for def in ${check#resolves=}; do
        for name in $(def_names "$def"); do
          grep -qx "$name" <<<"$texts" || fail "does not hold the name $name to resolve"
        done
      done
      ;;
    exports=*)
      def="${check#exports=}"
      exported="$(sed -n '/Ordinal\/Name Pointer/,/^$/p' <<<"$headers" |
        sed -n 's/^\t\[ *[0-9]*\] //p')"
      for name in $(def_names "$def"); do
        grep -qx "$name" <<<"$exported" || fail "does not export $name undecorated"
      done
      ;;
    unsigned | signed | signed=*)
      # The certificate table's size: zero in an image nobody signed.
      size="$(awk '/Security Directory/ { print $3 }' <<<"$headers")"
      [[ -n "$size" ]] || fail "shows no certificate table entry"
      if [[ "$check" == unsigned ]]; then
        [[ "$size" =~ ^0+$ ]] || fail "is signed"
      else
        [[ ! "$size" =~ ^0+$ ]] || fail "is not signed"
        if [[ "$check" == signed=* ]]; then
          osslsigncode verify -CAfile "${check#signed=}" -in "$image" >/dev/null 2>&1 ||
            fail "signature does not verify against ${check#signed=}"
        fi
      fi
      ;;
    manifest=*)
      wanted="${check#manifest=}"
      level="${wanted%%:*}" dpi="${wanted#*:}"
      resources="$(wrestool -l -t 24 "$image")"
      # One only: a second (MinGW's default) would leave which one Windows reads to chance.
      [[ "$(grep -c . <<<"$resources")" == 1 && "$resources" == *"--name=1 "* ]] ||
        fail "has not exactly one manifest, resource 1: $resources"
      xml="$(wrestool -x --raw -t 24 "$image" | tr -d '\r')"
      grep -q '<assemblyIdentity type="win32" name="Norvik\.' <<<"$xml" ||
        fail "its manifest is not the suite's"
      value() { sed -n "s/.*<$1[ >][^>]*>\{0,1\}\([^<]*\)<\/$1>.*/\1/p" <<<"$xml"; }
      found="$(sed -n 's/.*<requestedExecutionLevel level="\([^"]*\)".*/\1/p' <<<"$xml")"
      [[ "$found" == "$level" ]] || fail "execution level '$found', not $level"
      found="$(value dpiAwareness)|$(value dpiAware)"
      case "$dpi" in
        per-monitor) [[ "$found" == "PerMonitorV2, PerMonitor|true/pm" ]] ;;
        unaware) [[ "$found" == "|" ]] ;;
        *) fail "unknown DPI awareness $dpi" ;;
      esac || fail "DPI awareness '$found', not $dpi"
      ;;
    *) fail "unknown check $check" ;;
  esac
done
echo "$(basename "$image"): $arch $*"
