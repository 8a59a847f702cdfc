#!/usr/bin/env bash
# Makes the second Wine the display-scaling tests run under: a Debian 13 chroot with Wine 10 and
# the X and font libraries it loads, kept outside any clone and reused while complete.
#
#   wine10-root.sh          make the chroot unless it is complete; print its folder
#   wine10-root.sh --check  exit 0 when it is complete, 1 otherwise; change nothing
#
# The chroot is built in a temporary sibling folder and renamed into place only once its
# completion marker (the recipe's stamp, written last) is there; anything else found at the
# place, or a marker of another recipe, is removed and made again. Needs root, debootstrap, and
# the network (this machine's Debian mirror).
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
readonly recipe="trixie minbase amd64; ${packages[*]}; no documentation; recipe 2"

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
cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  # The mounts live in a mount namespace of their own and vanish with it; nothing to undo here
  # but the unfinished folder.
  if [[ -n "$building" && -d "$building" ]]; then
    rm -rf --one-file-system "$building"
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Leftovers of makers that were killed before their trap ran.
for stale in "$parent/.$(basename "$root").building."*; do
  [[ "$stale" == "$building" || ! -e "$stale" ]] && continue
  rm -rf --one-file-system "$stale"
done
if [[ -e "$root" ]]; then
  log "removing the incomplete or outdated chroot at $root"
  rm -rf --one-file-system "$root"
fi

started=$SECONDS
log "debootstrap trixie from $mirror into $building"
debootstrap --variant=minbase --arch=amd64 trixie "$building" "$mirror" \
  >"$building.debootstrap.log" 2>&1 || {
  tail -n 30 "$building.debootstrap.log" >&2
  rm -f "$building.debootstrap.log"
  exit 1
}
rm -f "$building.debootstrap.log"
log "installing Wine 10 into the chroot ($((SECONDS - started)) s so far)"
# Nothing reads the documentation there, and a chroot made again after a crash starts afresh, so
# dpkg need not sync every file: less to write, and much less waiting on the disk.
printf '%s\n' force-unsafe-io 'path-exclude=/usr/share/doc/*' 'path-exclude=/usr/share/man/*' \
  'path-exclude=/usr/share/info/*' 'path-exclude=/usr/share/locale/*' \
  >"$building/etc/dpkg/dpkg.cfg.d/suite-wine10"
"$self_dir/../tools/wine/in-root.sh" "$building" / env DEBIAN_FRONTEND=noninteractive sh -c \
  "apt-get update -q && apt-get install -y -q --no-install-recommends ${packages[*]} \
   && apt-get clean" >"$building.install.log" 2>&1 || {
  tail -n 30 "$building.install.log" >&2
  rm -f "$building.install.log"
  exit 1
}
rm -f "$building.install.log"
echo "$recipe" >"$building/$marker_name"
mv -T "$building" "$root"
building=""
log "made $root in $((SECONDS - started)) s"
echo "$root"
