# The libraries of the browser build, under the names the native build finds them by, so
# src/CMakeLists.txt links the same targets either way. The compiled ones come from
# scripts/web-libs (SP_WEB_PREFIXES: its folders, one per library); the header-only ones are
# Debian's headers, seen through a folder of links to just them (never all of /usr/include).

set(SP_WEB_HEADERS ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${SP_WEB_HEADERS})
foreach(dir glm nlohmann stb fmt spdlog)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "the browser build needs /usr/include/${dir} (scripts/deps installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${SP_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()

# sp_web_prefix(PACKAGE OUT): the folder scripts/web-libs built PACKAGE into.
function(sp_web_prefix package out)
  foreach(prefix ${SP_WEB_PREFIXES})
    get_filename_component(name ${prefix} NAME)
    if(name MATCHES "^${package}-")
      set(${out} ${prefix} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no ${package} among SP_WEB_PREFIXES (scripts/web passes the folders of scripts/web-libs)")
endfunction()

# sp_web_library(TARGET PACKAGE INCLUDE_SUBDIR LIB...): an imported target of static libraries.
function(sp_web_library target package include_subdir)
  sp_web_prefix(${package} prefix)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${prefix}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include${include_subdir}
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

sp_web_library(SDL2::SDL2 libsdl2 /SDL2 SDL2)
sp_web_library(PkgConfig::BULLET bullet /bullet BulletDynamics BulletCollision LinearMath)
sp_web_library(recast recastnavigation /recastnavigation DetourTileCache DetourCrowd Detour Recast)
sp_web_library(SQLite::SQLite3 sqlite3 "" sqlite3)
sp_web_library(pugixml::pugixml pugixml "" pugixml)

add_library(sp_web_headers INTERFACE)
target_include_directories(sp_web_headers SYSTEM INTERFACE ${SP_WEB_HEADERS})
add_library(fmt::fmt ALIAS sp_web_headers)
add_library(glm::glm ALIAS sp_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS sp_web_headers)
add_library(sp_web_spdlog INTERFACE)
target_link_libraries(sp_web_spdlog INTERFACE sp_web_headers)
target_compile_definitions(sp_web_spdlog INTERFACE FMT_HEADER_ONLY SPDLOG_HEADER_ONLY)
add_library(spdlog::spdlog ALIAS sp_web_spdlog)
# Debian links stb's image writer and font rasteriser from its libstb; here they are compiled
# from the same headers (the image reader is compiled in web/Png.cpp on both).
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/StbImplementation.c CONTENT
"#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(sp_web_stb STATIC ${PROJECT_BINARY_DIR}/generated/StbImplementation.c)
target_include_directories(sp_web_stb SYSTEM PUBLIC ${SP_WEB_HEADERS}/stb)
add_library(PkgConfig::STB ALIAS sp_web_stb)
# No GL loader (the browser binds WebGL 2 itself), no libcurl (the browser's fetch), no threads
# (a page that is not cross-origin isolated has none).
add_library(sp_web_none INTERFACE)
add_library(PkgConfig::EPOXY ALIAS sp_web_none)
add_library(CURL::libcurl ALIAS sp_web_none)
add_library(Threads::Threads ALIAS sp_web_none)
