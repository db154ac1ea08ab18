# Strict warnings on our own targets only; sanitizers on everything when asked.
function(mc_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

add_compile_definitions(GLM_ENABLE_EXPERIMENTAL)

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  # Deep symmetric transfer between coroutines overflows the stack without tail calls.
  add_compile_options(-foptimize-sibling-calls)
endif()

if(MC_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
