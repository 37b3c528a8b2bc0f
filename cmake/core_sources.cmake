# The portable core's sources for the sub-projects built with other
# compilers or sanitizers (fuzz targets, ThreadSanitizer tests): every
# src/<dir>/*.cpp not named *_win32.cpp, and the seam's portable part and
# POSIX side.
function(zevo_portable_core_sources repo out)
  set(sources)
  foreach(dir base format cache extract search profile app views actions)
    file(GLOB found CONFIGURE_DEPENDS ${repo}/src/${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "_win32\\.cpp$")
    list(APPEND sources ${found})
  endforeach()
  file(GLOB seam CONFIGURE_DEPENDS ${repo}/src/platform/*.cpp ${repo}/src/platform/posix/*.cpp)
  set(${out} ${sources} ${seam} PARENT_SCOPE)
endfunction()
