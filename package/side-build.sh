# Sourced by the checks that build the suite a second time beside the build under test.
# side_build SOURCE_DIR BUILD_DIR TOOLCHAIN BUILD_TYPE LAUNCHER TARGET LOG_NAME [-DOPTION...]
# configures BUILD_DIR (Ninja, the compiler cache LAUNCHER if not empty) and builds TARGET,
# failing through the caller's fail() with the end of the log.
side_build() {
  local source_dir="$1" build="$2" toolchain="$3" build_type="$4" launcher="$5" target="$6"
  local log="$2/$7"
  shift 7
  local options=(-G Ninja --toolchain "$toolchain" "-DCMAKE_BUILD_TYPE=$build_type" "$@")
  if [[ -n "$launcher" ]]; then
    options+=("-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher" "-DCMAKE_C_COMPILER_LAUNCHER=$launcher")
  fi
  mkdir -p "$build"
  cmake -S "$source_dir" -B "$build" "${options[@]}" >"$log-configure.log" ||
    fail "configure failed: $(tail -n 5 "$log-configure.log")"
  cmake --build "$build" --target "$target" >"$log-build.log" ||
    fail "build failed: $(tail -n 20 "$log-build.log")"
}
