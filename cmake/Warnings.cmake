# Strict warnings on our own targets only; sanitizers on everything when asked.
# The fuzz build's clang warns of things GCC does not; there they are shown, not fatal.
function(mc_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(NOT MC_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

add_compile_definitions(GLM_ENABLE_EXPERIMENTAL)

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  # Deep symmetric transfer between coroutines overflows the stack without tail calls.
  add_compile_options(-foptimize-sibling-calls)
endif()

if(MC_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz targets alone link its driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(MC_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A static library of every .cpp below `dir` (an interface library while the folder is empty).
function(mc_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    mc_strict(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    set(${name}_KIND PUBLIC PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    set(${name}_KIND INTERFACE PARENT_SCOPE)
  endif()
endfunction()

# A GoogleTest executable of every .cpp below `dir`, registered with ctest.
function(mc_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  mc_strict(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    MC_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
    MC_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The environment (offscreen video, dummy audio, a scratch data folder) comes from `make test`.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
