#!/usr/bin/env bash
# check-signing.sh SOURCE_DIR WORK_DIR TOOLCHAIN BUILD_TYPE LAUNCHER IMAGE PACKAGE_NAME ENTRIES
#                  PROGRAMS TRIPLET ARCH VERSION
# Makes a throwaway self-signed code-signing certificate (never kept), and fails unless
# cmake/SignImage.cmake signs a copy of the unsigned IMAGE with it in each form a vendor may
# pass (PEM certificate and key; password-protected PKCS#12), and a build in WORK_DIR
# configured with the certificate packages only programs that verify against it (the package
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
trap 'rm -rf "$keys"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Norvik throwaway test signer" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$keys/key.pem" -out "$keys/cert.pem" \
  2>/dev/null
echo "throwaway-$RANDOM$RANDOM" >"$keys/password"
openssl pkcs12 -export -in "$keys/cert.pem" -inkey "$keys/key.pem" -out "$keys/cert.p12" \
  -passout "file:$keys/password"

"$here/check-image.sh" "$triplet" "$arch" "$image" unsigned
# form | what SignImage.cmake is given
forms=(
  "pem|-DCERTIFICATE=$keys/cert.pem;-DKEY=$keys/key.pem"
  "pkcs12|-DCERTIFICATE=$keys/cert.p12;-DPASSWORD_FILE=$keys/password"
)
for form in "${forms[@]}"; do
  name="${form%%|*}"
  IFS=';' read -r -a options <<<"${form#*|}"
  copy="$keys/$name-$(basename "$image")"
  cp "$image" "$copy"
  cmake -DOSSLSIGNCODE=osslsigncode "-DIMAGE=$copy" -DDESCRIPTION=Test "${options[@]}" \
    -P "$source_dir/cmake/SignImage.cmake" >/dev/null || fail "$name: signing failed"
  "$here/check-image.sh" "$triplet" "$arch" "$copy" "signed=$keys/cert.pem"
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

# The whole build, signing as a vendor's build does.
build="$work"
source "$here/side-build.sh"
side_build "$source_dir" "$build" "$toolchain" "$build_type" "$launcher" packaged_programs sign \
  "-DSUITE_SIGN_CERTIFICATE=$keys/cert.p12" "-DSUITE_SIGN_PASSWORD_FILE=$keys/password"
"$here/check-package.sh" "$build" "$build/package/$package_name" "$entries" "$programs" \
  "$triplet" "$arch" "$version" "signed=$keys/cert.pem"
