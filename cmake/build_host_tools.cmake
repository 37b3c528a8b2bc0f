# cmake -DHOST=FOLDER -DTARGETS=a,b,c -DJOBS=N -P build_host_tools.cmake
# Builds the host tools the win32 build needs in the host build folder, or
# says how to make that folder first.
string(REPLACE "," ";" targets "${TARGETS}")
string(REPLACE "," " " named "${TARGETS}")
if(NOT EXISTS "${HOST}/CMakeCache.txt")
  message(FATAL_ERROR "The win32 build runs the host tools ${named} of the host build in ${HOST}, "
                      "which is not configured. Make them first:\n"
                      "  cmake --preset host && cmake --build --preset host --target ${named}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${HOST}" --target ${targets} --parallel ${JOBS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The host tools ${named} did not build in ${HOST}: "
                      "cmake --build --preset host --target ${named}")
endif()
