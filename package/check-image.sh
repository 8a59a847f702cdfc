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
#   imports-allowed=LIST[:DLL,...]
#                        imports from no DLL but those LIST names (a file: one a line, any case,
#                        '#' starts a comment) and those after the colon
#   resolves=DEF...      holds every name of each .def undecorated as text: the operations it
#                        resolves at run time (a DLL's name is short enough for the compiler to
#                        write it as instructions, not text)
#   exports=DEF          exports every name of DEF undecorated
#   unsigned             no Authenticode signature
#   signed[=CA]          an Authenticode signature; with CA (PEM), one osslsigncode verifies
#                        against that certificate
#   timestamped=CA:TSA   an Authenticode signature that osslsigncode verifies against the
#                        certificate CA, with an RFC 3161 timestamp it verifies against TSA's
#   aslr                 relocatable (DYNAMIC_BASE, a relocation table), on x64 with high entropy
#   nx                   data never executable (NX_COMPAT)
#   no-seh               x86 only: no SEH handlers (NO_SEH), so Windows runs none from it
#   stack-protector=SYM  a stack protector linked in; SYM is the image's unstripped build or its
#                        .debug file, whose symbols say so (the image's are stripped)
#   fortified=SYM        fortified string and memory calls linked in: __chk_fail and a __*_chk
#                        function among SYM's symbols (only where the code makes such a call)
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
# The optional header's DllCharacteristics, a number.
dll_characteristics() {
  local value
  value="$(awk '$1 == "DllCharacteristics" { print $2 }' <<<"$headers")"
  [[ "$value" =~ ^[0-9a-fA-F]+$ ]] || fail "shows no DllCharacteristics"
  echo $((16#$value))
}
# The size of the data directory NAME, a number.
directory_size() {
  local size
  size="$(awk -v name="$1" '$1 == "Entry" && index($0, name) { print $4 }' <<<"$headers")"
  [[ "$size" =~ ^[0-9a-fA-F]+$ ]] || fail "shows no $1"
  echo $((16#$size))
}
# The symbols FILE defines, without the leading underscore x86 gives C names.
defined_symbols() {
  [[ -f "$1" ]] || fail "its symbols file $1 is missing"
  "$objdump" -t "$1" | sed -n 's/^\[ *[0-9]*\](sec *[1-9][0-9]*).* \([^ ]*\)$/\1/p' |
    if [[ "$arch" == x86 ]]; then sed 's/^_//'; else cat; fi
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
    imports-allowed=*)
      wanted="${check#imports-allowed=}"
      list="${wanted%%:*}" extra=""
      [[ "$wanted" == *:* ]] && extra="${wanted#*:}"
      [[ -r "$list" ]] || fail "no list of allowed imports $list"
      allowed="$({ sed 's/#.*//' "$list" && tr ',' '\n' <<<"$extra"; } | tr -d ' \t\r' |
        tr '[:upper:]' '[:lower:]' | grep . || true)"
      outside="$(tr '[:upper:]' '[:lower:]' <<<"$dlls" | grep -vxF -e "${allowed:-/}" || true)"
      [[ -z "$outside" ]] ||
        fail "imports from libraries outside $(basename "$list"): $(tr '\n' ' ' <<<"$outside")"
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
    timestamped=*)
      wanted="${check#timestamped=}"
      # Its exit status says nothing of the timestamp: a failed or missing one still passes.
      report="$(osslsigncode verify -CAfile "${wanted%%:*}" -TSA-CAfile "${wanted#*:}" \
        -in "$image" 2>&1)" || fail "signature does not verify against ${wanted%%:*}"
      grep -qx 'Signature verification: ok' <<<"$report" || fail "signature does not verify"
      if grep -qx 'Timestamp is not available' <<<"$report"; then fail "has no timestamp"; fi
      grep -qx 'Timestamp Server Signature verification: ok' <<<"$report" ||
        fail "timestamp does not verify against ${wanted#*:}"
      ;;
    aslr)
      flags="$(dll_characteristics)"
      ((flags & 0x40)) || fail "is not relocatable (no DYNAMIC_BASE): no ASLR"
      relocations="$(directory_size 'Base Relocation Directory')"
      ((relocations > 0)) || fail "has no relocation table: Windows cannot move it"
      if [[ "$arch" == x64 ]]; then
        ((flags & 0x20)) || fail "lacks HIGH_ENTROPY_VA: ASLR within 4 GB only"
      fi
      ;;
    nx)
      flags="$(dll_characteristics)"
      ((flags & 0x100)) || fail "lacks NX_COMPAT: its data may be executed"
      ;;
    no-seh)
      [[ "$arch" == x86 ]] || fail "no-seh is an x86 image's flag"
      flags="$(dll_characteristics)"
      ((flags & 0x400)) || fail "lacks NO_SEH"
      ;;
    stack-protector=*)
      symbols="$(defined_symbols "${check#stack-protector=}")"
      for name in __stack_chk_fail __stack_chk_guard; do
        grep -qx "$name" <<<"$symbols" || fail "has no stack protector: $name is not linked in"
      done
      ;;
    fortified=*)
      symbols="$(defined_symbols "${check#fortified=}")"
      grep -Eqx '__[a-z]+_chk' <<<"$symbols" || fail "has no fortified calls: no __*_chk linked in"
      grep -qx __chk_fail <<<"$symbols" ||
        fail "has no fortified calls: __chk_fail is not linked in"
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
