# The browser build (emcmake): the same targets as the desktop build, with the libraries that
# scripts/build-web-libs built for the browser in MC_WEB_LIBS and the header-only ones from Debian.
set(MC_WEB_LIBS "${PROJECT_BINARY_DIR}/libs" CACHE PATH "Prefix of the browser builds of SDL2, SDL2_mixer and Bullet")
foreach(lib SDL2 SDL2_mixer LinearMath BulletCollision BulletDynamics)
  if(NOT EXISTS "${MC_WEB_LIBS}/lib/lib${lib}.a")
    message(FATAL_ERROR "${MC_WEB_LIBS}/lib/lib${lib}.a is missing: run scripts/build-web-libs ${MC_WEB_LIBS}")
  endif()
endforeach()

# The host's include folder would bring glibc's headers in: the header-only libraries get a
# private folder of their own.
set(MC_WEB_HEADERS "${PROJECT_BINARY_DIR}/headers")
file(MAKE_DIRECTORY "${MC_WEB_HEADERS}")
foreach(dir nlohmann glm)
  if(NOT EXISTS "${MC_WEB_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${MC_WEB_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()
foreach(header stb_image_write.h stb_truetype.h)
  if(NOT EXISTS "${MC_WEB_HEADERS}/${header}")
    file(CREATE_LINK "/usr/include/stb/${header}" "${MC_WEB_HEADERS}/${header}" SYMBOLIC)
  endif()
endforeach()

# Standard headers that emscripten's own standard library lacks (web/compat).
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)

# The font the build bakes into the page (src/app/CMakeLists.txt).
set(MC_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${MC_WEB_FONT})
  message(FATAL_ERROR "${MC_WEB_FONT} is missing: install fonts-dejavu-core")
endif()

# The same names the desktop build gets from its package configs.
function(mc_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${T_LIBS}")
endfunction()
mc_web_target(nlohmann_json::nlohmann_json INCLUDES "${MC_WEB_HEADERS}")
mc_web_target(glm::glm INCLUDES "${MC_WEB_HEADERS}")
mc_web_target(PkgConfig::STB INCLUDES "${MC_WEB_HEADERS}")
mc_web_target(PkgConfig::GLES)
mc_web_target(PkgConfig::BULLET INCLUDES "${MC_WEB_LIBS}/include/bullet"
  LIBS "${MC_WEB_LIBS}/lib/libBulletDynamics.a;${MC_WEB_LIBS}/lib/libBulletCollision.a;${MC_WEB_LIBS}/lib/libLinearMath.a")
# By path: "-lSDL2" would quietly ask for emscripten's own port.
mc_web_target(PkgConfig::SDL2 INCLUDES "${MC_WEB_LIBS}/include;${MC_WEB_LIBS}/include/SDL2"
  LIBS "${MC_WEB_LIBS}/lib/libSDL2.a")
mc_web_target(PkgConfig::SDL2_MIXER INCLUDES "${MC_WEB_LIBS}/include;${MC_WEB_LIBS}/include/SDL2"
  LIBS "${MC_WEB_LIBS}/lib/libSDL2_mixer.a;PkgConfig::SDL2")
set(MC_GLM glm::glm)

# The engine reports missing references with exceptions (never on the per-frame path); emscripten
# turns them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
