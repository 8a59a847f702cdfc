#!/usr/bin/env bash
# check-signing.sh SOURCE_DIR WORK_DIR TOOLCHAIN BUILD_TYPE LAUNCHER IMAGE PACKAGE_NAME ENTRIES
#                  PROGRAMS TRIPLET ARCH VERSION
# Makes a throwaway self-signed code-signing certificate and time-stamping authority (never
# kept), the authority answering on a free loopback port while this runs, and fails unless
# cmake/SignImage.cmake signs a copy of the unsigned IMAGE with them in each form a vendor may
# pass (PEM certificate and key; password-protected PKCS#12; with a timestamp or without, which
# the timestamp check tells apart), and a build in WORK_DIR configured with the certificate and
# the authority's URL packages only programs whose signature and timestamp verify (the package
# checked as check-package.sh checks it, with PACKAGE_NAME ENTRIES PROGRAMS TRIPLET ARCH
# VERSION).
set -euo pipefail
source_dir="$1" work="$2" toolchain="$3" build_type="$4" launcher="$5" image="$6"
package_name="$7" entries="$8" programs="$9" triplet="${10}" arch="${11}" version="${12}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fail() {
  echo "signing: $*" >&2
  exit 1
}

mkdir -p "$work"
keys="$(mktemp -d)"
responder_pid=""
clean_up() {
  if [[ -n "$responder_pid" ]]; then
    kill "$responder_pid" 2>/dev/null || true
    wait "$responder_pid" 2>/dev/null || true
  fi
  rm -rf "$keys"
}
trap clean_up EXIT
trap 'exit 1' HUP INT TERM
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Norvik throwaway test signer" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$keys/key.pem" -out "$keys/cert.pem" \
  2>/dev/null
echo "throwaway-$RANDOM$RANDOM" >"$keys/password"
openssl pkcs12 -export -in "$keys/cert.pem" -inkey "$keys/key.pem" -out "$keys/cert.p12" \
  -passout "file:$keys/password"

# The time-stamping authority. Its responder stops when this script ends, however it ends: by
# the trap above, or as its standard input, which only this script holds, closes.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Norvik throwaway test TSA" \
  -addext "extendedKeyUsage=critical,timeStamping" -keyout "$keys/tsa.key" \
  -out "$keys/tsa.pem" 2>/dev/null
echo 01 >"$keys/tsa-serial"
cat >"$keys/tsa.cnf" <<CONFIG
[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = $keys/tsa-serial
signer_cert = $keys/tsa.pem
signer_key = $keys/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha256, sha384, sha512, sha1
accuracy = secs:1
ess_cert_id_alg = sha256
CONFIG
coproc RESPONDER { exec python3 "$here/timestamp-responder.py" "$keys/tsa.cnf"; }
responder_pid=$RESPONDER_PID
responder_output="${RESPONDER[0]}"
read -r -t 30 -u "$responder_output" port || fail "the timestamp responder did not start"
timestamp_url="http://127.0.0.1:$port/"
timestamped="timestamped=$keys/cert.pem:$keys/tsa.pem"

"$here/check-image.sh" "$triplet" "$arch" "$image" unsigned
pem="-DCERTIFICATE=$keys/cert.pem;-DKEY=$keys/key.pem"
pkcs12="-DCERTIFICATE=$keys/cert.p12;-DPASSWORD_FILE=$keys/password"
stamp="-DTIMESTAMP_URL=$timestamp_url"
# form | what SignImage.cmake is given | a timestamp check | how it fails (nothing: it passes)
forms=(
  "pem|$pem|$timestamped|has no timestamp"
  "pkcs12|$pkcs12|$timestamped|has no timestamp"
  "pem-timestamped|$pem;$stamp|$timestamped|"
  "pkcs12-timestamped|$pkcs12;$stamp|$timestamped|"
  "other-authority|$pem;$stamp|timestamped=$keys/cert.pem:$keys/cert.pem|timestamp does not verify"
)
for form in "${forms[@]}"; do
  IFS='|' read -r name given check expected <<<"$form"
  IFS=';' read -r -a options <<<"$given"
  copy="$keys/$name-$(basename "$image")"
  cp "$image" "$copy"
  cmake -DOSSLSIGNCODE=osslsigncode "-DIMAGE=$copy" -DDESCRIPTION=Test "${options[@]}" \
    -P "$source_dir/cmake/SignImage.cmake" >/dev/null || fail "$name: signing failed"
  "$here/check-image.sh" "$triplet" "$arch" "$copy" "signed=$keys/cert.pem"
  if said="$("$here/check-image.sh" "$triplet" "$arch" "$copy" "$check" 2>&1)"; then
    [[ -z "$expected" ]] || fail "$name: $check passed, expected: $expected"
  elif [[ -z "$expected" || "$said" != *": $expected"* ]]; then
    fail "$name: $check said: $said; expected: ${expected:-a pass}"
  fi
done
# A wrong password signs nothing and leaves no image behind.
cp "$image" "$keys/wrong.exe"
echo wrong >"$keys/wrong-password"
if cmake -DOSSLSIGNCODE=osslsigncode "-DIMAGE=$keys/wrong.exe" -DDESCRIPTION=Test \
  "-DCERTIFICATE=$keys/cert.p12" "-DPASSWORD_FILE=$keys/wrong-password" \
  -P "$source_dir/cmake/SignImage.cmake" >/dev/null 2>&1; then
  fail "signed with a wrong password"
fi
[[ ! -e "$keys/wrong.exe" ]] || fail "a failed signing left the unsigned image"

# The whole build, signing and timestamping as a vendor's build does.
build="$work"
source "$here/side-build.sh"
side_build "$source_dir" "$build" "$toolchain" "$build_type" "$launcher" packaged_programs sign \
  "-DSUITE_SIGN_CERTIFICATE=$keys/cert.p12" "-DSUITE_SIGN_PASSWORD_FILE=$keys/password" \
  "-DSUITE_SIGN_TIMESTAMP_URL=$timestamp_url"
"$here/check-package.sh" "$build" "$build/package/$package_name" "$entries" "$programs" \
  "$triplet" "$arch" "$version" "$timestamped"
