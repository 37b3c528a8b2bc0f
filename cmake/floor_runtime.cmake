# What the two programs link so that every system from Windows 98 and NT 4.0
# on loads them. The compiler of the build is MinGW-w64's posix-thread one,
# which GoogleTest needs; its runtime brings winpthreads, whose imports
# (GetTickCount64, AddVectoredExceptionHandler, TryEnterCriticalSection,
# SetProcessAffinityMask, ...) those systems lack. The programs make their
# threads through the platform seam with Win32 calls only, so they link the
# runtime of the win32-thread compiler of the same GCC instead: libgcc,
# libstdc++ and the start files of that compiler's folder, and no
# winpthreads. The headers of the two differ only in what they declare for
# the C++ thread library (std::thread, std::mutex), which product code does
# not use; a use would leave pthread symbols unresolved and fail the link.
if(WIN32)
  execute_process(COMMAND i686-w64-mingw32-gcc-win32 -print-libgcc-file-name
                  OUTPUT_VARIABLE zevo_win32_thread_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE zevo_win32_thread_found)
  if(NOT zevo_win32_thread_found EQUAL 0 OR NOT EXISTS "${zevo_win32_thread_libgcc}")
    message(FATAL_ERROR "the win32-thread MinGW-w64 compiler is missing (g++-mingw-w64-i686-win32): run scripts/setup")
  endif()
  get_filename_component(ZEVO_WIN32_THREAD_RUNTIME "${zevo_win32_thread_libgcc}" DIRECTORY)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpfullversion OUTPUT_VARIABLE zevo_posix_gcc_version
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND i686-w64-mingw32-gcc-win32 -dumpfullversion OUTPUT_VARIABLE zevo_win32_gcc_version
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  # Debian names them 12-posix and 12-win32.
  string(REGEX REPLACE "-(posix|win32)$" "" zevo_posix_gcc_version "${zevo_posix_gcc_version}")
  string(REGEX REPLACE "-(posix|win32)$" "" zevo_win32_gcc_version "${zevo_win32_gcc_version}")
  if(NOT zevo_posix_gcc_version STREQUAL zevo_win32_gcc_version)
    message(FATAL_ERROR "the posix-thread (${zevo_posix_gcc_version}) and win32-thread (${zevo_win32_gcc_version}) MinGW-w64 compilers must be the same GCC")
  endif()
endif()

# zevo_floor_program(TARGET): a program that ships.
function(zevo_floor_program target)
  if(WIN32)
    # -B puts the win32-thread compiler's folder first for the start files
    # and its libraries; -no-pthread drops the -lpthread of the driver's specs.
    target_link_options(${target} PRIVATE "-B${ZEVO_WIN32_THREAD_RUNTIME}/" -no-pthread)
    target_sources(${target} PRIVATE ${ZEVO_REPO}/src/runtime/floor_imports_win32.cpp)
  endif()
endfunction()
