# ccache when present; paths are made relative so clones in other folders share hits.
# QUILVANO_LANZADOR (a list: program and its first arguments) replaces it, for
# scripts/medir_construccion.sh, which times every compile and link step.
find_program(CCACHE_PROGRAM ccache)
if(QUILVANO_LANZADOR)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QUILVANO_LANZADOR})
  set(CMAKE_CXX_LINKER_LAUNCHER ${QUILVANO_LANZADOR})
elseif(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_NOHASHDIR=1
      ${CCACHE_PROGRAM})
endif()
