# The compiler cache, when the machine has one (scripts/setup.sh installs it): every
# configuration compiles through it, so a later build, in this clone or a fresh one, compiles only
# what changed. Its folder is ccache's own default, under the user's cache folder, so that it
# outlives a clone.
#
# Paths inside the clone are hashed relative to it (base_dir) and the build folder is left out of
# the hash (no hash_dir), so two clones in different folders share their results; debug
# information then names the folder of the clone that filled the cache, which no test reads.
# Depend mode takes the included files from the compiler's own dependency file, so a miss costs
# no second preprocessor run.
# The precompiled headers need the sloppiness ccache documents for them.
include_guard(GLOBAL)

option(SUITE_COMPILER_CACHE "Compile through ccache when it is installed" ON)
find_program(SUITE_CCACHE ccache)
if(SUITE_COMPILER_CACHE AND SUITE_CCACHE)
  set(launcher env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${SUITE_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  unset(launcher)
endif()

# suite_source_definitions(SOURCES <file>... DEFINITIONS <definition>...)
# Definitions that hold this clone's paths go only to the sources that read them: every other
# source of the target then compiles alike in any clone, and comes from the cache.
function(suite_source_definitions)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "SOURCES;DEFINITIONS")
  set_property(SOURCE ${arg_SOURCES} APPEND PROPERTY COMPILE_DEFINITIONS ${arg_DEFINITIONS})
endfunction()
