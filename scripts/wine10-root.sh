#!/usr/bin/env bash
# Makes the second Wine the display-scaling tests run under: a Debian 13 chroot with Wine 10 and
# the X and font libraries it loads, kept outside any clone and reused while complete.
#
#   wine10-root.sh          make the chroot unless it is complete; print its folder
#   wine10-root.sh --check  exit 0 when it is complete, 1 otherwise; change nothing
#
# The chroot is built in a temporary sibling folder and renamed into place only once its
# completion marker (the recipe's stamp, written last) is there; a chroot without it, or with a
# marker of another recipe, is made again and then replaced. What a stopped maker left is
# removed. Needs root, debootstrap, and the network (this machine's Debian mirror).
#
# Environment:
#   SUITE_WINE10_ROOT    the chroot's folder (default /var/cache/suite-wine10)
#   SUITE_WINE10_MIRROR  the Debian mirror (default: the first one of this machine's apt sources)
set -euo pipefail

self_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
readonly self_dir
root="${SUITE_WINE10_ROOT:-/var/cache/suite-wine10}"
readonly root
readonly marker_name=.suite-wine10-complete
readonly packages=(wine wine64 xvfb libxinerama1 libxcursor1 libxi6 libxcomposite1 fonts-wine
  fonts-liberation)
# Changes with anything that changes what is in the chroot, so an older chroot is made again.
readonly recipe="trixie minbase amd64; ${packages[*]}; no documentation; recipe 3"

log() { echo "wine10-root: $*" >&2; }

complete() {
  [[ -f "$root/$marker_name" && "$(cat "$root/$marker_name")" == "$recipe" ]]
}

if [[ "${1:-}" == "--check" ]]; then
  complete
  exit
fi
if complete; then
  echo "$root"
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  log "need root to make $root (debootstrap, chroot, mounts)"
  exit 1
fi
for tool in debootstrap unshare chroot; do
  command -v "$tool" >/dev/null || {
    log "$tool is missing (scripts/setup.sh installs it)"
    exit 1
  }
done

mirror="${SUITE_WINE10_MIRROR:-}"
if [[ -z "$mirror" ]]; then
  mirror="$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*debian\)\/*$/\1/p' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)"
fi
if [[ -z "$mirror" ]]; then
  mirror="$(awk '$1 == "deb" && $2 ~ /debian\/?$/ { print $2; exit }' /etc/apt/sources.list \
    2>/dev/null || true)"
fi
mirror="${mirror:-http://deb.debian.org/debian}"

parent="$(dirname "$root")"
mkdir -p "$parent"
# Only one maker at a time; a second one waits and then finds the chroot complete.
exec 8>"$root.lock"
flock 8
if complete; then
  echo "$root"
  exit 0
fi

building="$(mktemp -d "$parent/.$(basename "$root").building.XXXXXX")"
step_pid=""
cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  if [[ -n "$step_pid" ]]; then
    kill -TERM -- "-$step_pid" 2>/dev/null || true
    wait "$step_pid" 2>/dev/null || true
  fi
  # Every mount lives in a mount namespace of the step's own and went with it: nothing to undo
  # but the unfinished folder.
  if [[ -n "$building" ]]; then
    rm -rf --one-file-system "$building" "$building".*
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Leftovers of makers that were killed before their trap could run.
for stale in "$parent/.$(basename "$root")".{building,old}.*; do
  [[ "$stale" == "$building" || ! -e "$stale" ]] && continue
  rm -rf --one-file-system "$stale"
done

# Runs one step of the making in the background and in a session of its own, so that a signal is
# handled at once and ends the step's every process; its output goes to a log shown only when it
# fails.
step() {
  local name=$1
  shift
  setsid "$@" >"$building.$name.log" 2>&1 &
  step_pid=$!
  if ! wait "$step_pid"; then
    step_pid=""
    log "$name failed:"
    tail -n 30 "$building.$name.log" >&2
    exit 1
  fi
  step_pid=""
  rm -f "$building.$name.log"
}

started=$SECONDS
log "debootstrap trixie from $mirror into $building"
# Its first stage downloads and unpacks; the second installs inside the chroot, where dpkg then
# reads the setting below. In a mount namespace of its own, so no mount outlives it.
step debootstrap unshare --mount --propagation private -- \
  debootstrap --foreign --variant=minbase --arch=amd64 trixie "$building" "$mirror"
# Nothing reads the documentation there, and a chroot whose making stops is made afresh, so dpkg
# need not sync every file: less to write, and much less waiting on the disk.
mkdir -p "$building/etc/dpkg/dpkg.cfg.d"
printf '%s\n' force-unsafe-io 'path-exclude=/usr/share/doc/*' 'path-exclude=/usr/share/man/*' \
  'path-exclude=/usr/share/info/*' 'path-exclude=/usr/share/locale/*' \
  >"$building/etc/dpkg/dpkg.cfg.d/suite-wine10"
step second-stage "$self_dir/../tools/wine/in-root.sh" "$building" / \
  /debootstrap/debootstrap --second-stage
log "installing Wine 10 into the chroot ($((SECONDS - started)) s so far)"
step install "$self_dir/../tools/wine/in-root.sh" "$building" / \
  env DEBIAN_FRONTEND=noninteractive sh -c "apt-get update -q \
    && apt-get install -y -q --no-install-recommends ${packages[*]} && apt-get clean"
echo "$recipe" >"$building/$marker_name"
# An outdated chroot is moved aside only now, and removed once the new one is in its place.
old=""
if [[ -e "$root" ]]; then
  old="$parent/.$(basename "$root").old.$$"
  log "replacing the incomplete or outdated chroot at $root"
  mv -T "$root" "$old"
fi
mv -T "$building" "$root"
building=""
log "made $root in $((SECONDS - started)) s"
[[ -z "$old" ]] || rm -rf --one-file-system "$old"
echo "$root"
