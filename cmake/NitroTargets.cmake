# Helpers that keep the build files short: libraries are the .cpp files under
# their folders, so adding a source file needs no CMake edit.

function(nitro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's optimiser reports impossible sizes inside libstdc++ (string,
    # vector, regex) once it inlines deeply; they stay visible as warnings.
    target_compile_options(${target} PRIVATE -Wno-error=stringop-overflow -Wno-error=restrict
      -Wno-error=array-bounds -Wno-error=maybe-uninitialized)
  endif()
  if(NITRO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC 12 reports false maybe-uninitialized warnings inside <regex> and
      # <functional> once the sanitizers instrument them; other builds keep it.
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
  endif()
  if(NITRO_FUZZ)
    # Coverage for libFuzzer in everything the targets link. The GCC builds
    # hold the warnings gate; clang's own extra warnings stay warnings here,
    # so a fuzzing run never stops on one.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link -Wno-error)
  endif()
endfunction()

if(NITRO_SANITIZE)
  add_link_options(-fsanitize=address,undefined)
endif()

# nitro_add_library(name dir-or-file.cpp... [EXCLUDE prefix...])
function(nitro_add_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    if(dir MATCHES "\\.cpp$")
      list(APPEND sources ${CMAKE_SOURCE_DIR}/${dir})
      continue()
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(prefix IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${prefix}")
  endforeach()
  if(NOT sources)
    # An empty folder still yields a linkable target.
    set(stub ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${stub} "")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  nitro_warnings(${name})
endfunction()
