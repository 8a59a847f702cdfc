#!/usr/bin/env bash
# Runs a command inside a chroot, with /proc, /dev and the given host folders mounted at their
# own paths, and exits with its exit code.
#
#   in-root.sh ROOT DIR COMMAND [ARGUMENTS...]     (DIR: the folder the command starts in)
#
# The mounts are made in a mount namespace of the command's own (unshare), so the host never
# sees them, two commands never stack them, and they go away with the namespace's last process
# on every exit path, a kill included. The environment passes through.
#
# Environment:
#   SUITE_WINE_ROOT_BINDS  colon-separated host folders mounted at the same path inside
set -euo pipefail

if [[ $# -lt 3 ]]; then
  echo "usage: in-root.sh ROOT DIR COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
root=$1
dir=$2
shift 2

if [[ -z "${SUITE_IN_ROOT_NAMESPACE:-}" ]]; then
  if [[ ! -x "$root/bin/sh" ]]; then
    echo "in-root.sh: no chroot at $root" >&2
    exit 2
  fi
  SUITE_IN_ROOT_NAMESPACE=1 exec unshare --mount --propagation private -- \
    "${BASH_SOURCE[0]}" "$root" "$dir" "$@"
fi
unset SUITE_IN_ROOT_NAMESPACE

mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
IFS=: read -r -a binds <<<"${SUITE_WINE_ROOT_BINDS:-}"
declare -A mounted=()
for bind in "${binds[@]}"; do
  [[ -n "$bind" && -z "${mounted[$bind]:-}" ]] || continue
  mkdir -p "$root$bind"
  mount --rbind "$bind" "$root$bind"
  mounted[$bind]=1
done
# shellcheck disable=SC2016  # expanded by the chroot's shell
exec chroot "$root" /bin/sh -c 'cd "$1" && shift && exec "$@"' in-root "$dir" "$@"
