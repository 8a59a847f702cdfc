# shellcheck shell=bash
# Sourced by wine-run.sh: turns a monitor layout into an Xorg configuration and an xrandr call.
#
# Layout: comma-separated WxH+X+Y (signs may be - too) in Windows desktop coordinates, "*" after
# the primary monitor (default: the first). Wine puts the primary monitor at 0,0, so it must be
# there; X needs positions from 0, so every monitor is shifted by the layout's top-left corner.
# Monitor i is the dummy driver's output DUMMYi.

readonly layout_min_virtual_width=4096
readonly layout_min_virtual_height=2048
readonly layout_max_monitors=16

layout_widths=()
layout_heights=()
layout_xs=()
layout_ys=()
layout_primary=0

layout_error() { echo "wine-run: monitor layout: $*" >&2; }

layout_parse() {
  local layout=$1 entry index=0 primary=-1
  local -a entries
  IFS=',' read -r -a entries <<<"$layout"
  if [[ ${#entries[@]} -eq 0 || ${#entries[@]} -gt $layout_max_monitors ]]; then
    layout_error "need 1 to $layout_max_monitors monitors in '$layout'"
    return 1
  fi
  for entry in "${entries[@]}"; do
    if [[ ! "$entry" =~ ^([0-9]+)x([0-9]+)([+-][0-9]+)([+-][0-9]+)(\*?)$ ]]; then
      layout_error "'$entry' is not WxH+X+Y"
      return 1
    fi
    layout_widths+=("${BASH_REMATCH[1]}")
    layout_heights+=("${BASH_REMATCH[2]}")
    layout_xs+=("$((BASH_REMATCH[3]))")
    layout_ys+=("$((BASH_REMATCH[4]))")
    if [[ -n "${BASH_REMATCH[5]}" ]]; then
      if [[ $primary -ge 0 ]]; then
        layout_error "more than one primary monitor in '$layout'"
        return 1
      fi
      primary=$index
    fi
    index=$((index + 1))
  done
  layout_primary=$((primary < 0 ? 0 : primary))
  if [[ ${layout_xs[$layout_primary]} -ne 0 || ${layout_ys[$layout_primary]} -ne 0 ]]; then
    layout_error "the primary monitor must be at +0+0 in '$layout'"
    return 1
  fi
}

# Prints "minX minY maxX maxY" of the whole desktop.
layout_bounds() {
  local i min_x=0 min_y=0 max_x=0 max_y=0
  for i in "${!layout_widths[@]}"; do
    ((layout_xs[i] < min_x)) && min_x=${layout_xs[i]}
    ((layout_ys[i] < min_y)) && min_y=${layout_ys[i]}
    ((layout_xs[i] + layout_widths[i] > max_x)) && max_x=$((layout_xs[i] + layout_widths[i]))
    ((layout_ys[i] + layout_heights[i] > max_y)) && max_y=$((layout_ys[i] + layout_heights[i]))
  done
  echo "$min_x $min_y $max_x $max_y"
}

layout_mode_names() {
  local i
  for i in "${!layout_widths[@]}"; do
    echo "${layout_widths[i]}x${layout_heights[i]}"
  done | sort -u
}

# A modeline named WxH; the two common sizes are fixed, others come from cvt (60 Hz).
layout_modeline() {
  local name=$1
  case "$name" in
    1024x768) echo '  Modeline "1024x768" 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync' ;;
    1280x1024)
      echo '  Modeline "1280x1024" 109.00 1280 1368 1496 1712 1024 1027 1034 1063 -hsync +vsync'
      ;;
    *)
      cvt "${name%x*}" "${name#*x}" 60 | sed -n "s/^Modeline \"[^\"]*\"/  Modeline \"$name\"/p"
      ;;
  esac
}

# Prints the Xorg configuration from the template $1.
layout_xorg_conf() {
  local template=$1 name modelines="" modes="" min_x min_y max_x max_y width height
  read -r min_x min_y max_x max_y < <(layout_bounds)
  while read -r name; do
    modelines+="$(layout_modeline "$name")"$'\n'
    modes+="\"$name\" "
  done < <(layout_mode_names)
  width=$((max_x - min_x))
  height=$((max_y - min_y))
  ((width < layout_min_virtual_width)) && width=$layout_min_virtual_width
  ((height < layout_min_virtual_height)) && height=$layout_min_virtual_height
  local line
  while IFS= read -r line; do
    case "$line" in
      @MODELINES@) printf '%s' "$modelines" ;;
      *) line="${line//@MODES@/$modes}"; echo "${line//@VIRTUAL@/$width $height}" ;;
    esac
  done <"$template"
}

# Gives every output its mode and place on display $1. The final plain xrandr re-probes the
# outputs; without it the added ones stay disconnected and Wine sees one monitor.
layout_apply() {
  local display=$1 i min_x min_y max_x max_y
  local -a args=()
  read -r min_x min_y max_x max_y < <(layout_bounds)
  for i in "${!layout_widths[@]}"; do
    local mode="${layout_widths[i]}x${layout_heights[i]}"
    if ((i > 0)); then
      DISPLAY="$display" xrandr --addmode "DUMMY$i" "$mode" || return 1
    fi
    args+=(--output "DUMMY$i" --mode "$mode"
      --pos "$((layout_xs[i] - min_x))x$((layout_ys[i] - min_y))")
    ((i == layout_primary)) && args+=(--primary)
  done
  DISPLAY="$display" xrandr "${args[@]}" || return 1
  DISPLAY="$display" xrandr >/dev/null
}
