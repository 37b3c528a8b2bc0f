# The host programs the win32 build runs: zevo-helpmap makes the help files,
# the cache builder writes the test fixtures and zevo-cache reads them back
# for the archive tests. They come from the host build in ZEVO_HOST_TOOLS;
# every win32 build first brings them up to date there, in one build of the
# host folder (two builds of one folder at once would collide), so that a
# host build of some targets only is no longer a missing file here.
set(ZEVO_HOST_TOOL_JOBS 4 CACHE STRING "Parallel jobs of the host tools' build that the win32 build starts")
set(zevo_host_tool_targets zevo-helpmap cachebuild zevo-cache)
set(zevo_host_tool_files ${ZEVO_HOST_TOOLS}/tools/helpmap/zevo-helpmap ${ZEVO_HOST_TOOLS}/tools/cachebuild/cachebuild
                         ${ZEVO_HOST_TOOLS}/src/cli/zevo-cache)
string(REPLACE ";" "," zevo_host_tool_list "${zevo_host_tool_targets}")
add_custom_target(zevo_host_tools ALL
                  COMMAND ${CMAKE_COMMAND} -DHOST=${ZEVO_HOST_TOOLS} -DTARGETS=${zevo_host_tool_list}
                          -DJOBS=${ZEVO_HOST_TOOL_JOBS} -P ${CMAKE_CURRENT_LIST_DIR}/build_host_tools.cmake
                  BYPRODUCTS ${zevo_host_tool_files}
                  COMMENT "Bringing the host tools up to date in ${ZEVO_HOST_TOOLS}"
                  USES_TERMINAL
                  VERBATIM)
