# The browser build's program and page (included by src/CMakeLists.txt under Emscripten):
# strikepoint.js, strikepoint.wasm and strikepoint.data (the content folders, preloaded into
# the page's file system) beside our own index.html.

# SP_WEB_BUILT_CONTENT: the built level packs and remote documents (a native build's content/,
# made by scripts/web with the native content builder).
if(NOT SP_WEB_BUILT_CONTENT OR NOT EXISTS ${SP_WEB_BUILT_CONTENT}/packs)
  message(FATAL_ERROR "SP_WEB_BUILT_CONTENT must name a built content folder (scripts/web sets it)")
endif()

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/WebLibraryFunctions.rsp
  CONTENT "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n" @ONLY)
set(SP_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)
add_executable(strikepoint ${CMAKE_CURRENT_SOURCE_DIR}/app/WebMain.cpp)
target_compile_options(strikepoint PRIVATE ${SP_WARNINGS})
sp_use_view(strikepoint sp_app)
set_target_properties(strikepoint PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
file(GLOB_RECURSE SP_WEB_CONTENT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*
  ${SP_WEB_BUILT_CONTENT}/*)
set_property(TARGET strikepoint APPEND PROPERTY LINK_DEPENDS ${SP_WEB_CONTENT_FILES}
  ${PROJECT_SOURCE_DIR}/packaging/web/strikepoint-pre.js ${PROJECT_SOURCE_DIR}/packaging/web/remote.json)
target_link_options(strikepoint PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/packaging/web/strikepoint-pre.js"
  # SDL's audio and timers call these library functions from its own JavaScript (a response
  # file, as their names begin with a dollar sign that no build tool passes unharmed).
  @${PROJECT_BINARY_DIR}/generated/WebLibraryFunctions.rsp
  # The content, with the browser's own remote settings in place of the desktop's; the level
  # packs and remote documents are not in it: they are files of the site (below), fetched.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--exclude-file */content/remote.json"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/packaging/web/remote.json@/content/remote.json"
  "SHELL:--exclude-file *.built"
  # The UI's fonts, at the path the game reads them from on Debian.
  "SHELL:--preload-file ${SP_WEB_FONT_DIR}/DejaVuSans.ttf@${SP_WEB_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${SP_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@${SP_WEB_FONT_DIR}/DejaVuSans-Bold.ttf")

# The page itself, and the level packs and remote documents beside it, as a web host serves them.
add_custom_command(TARGET strikepoint POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/web/index.html ${PROJECT_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/packs ${PROJECT_BINARY_DIR}/remote
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${SP_WEB_BUILT_CONTENT}/packs ${PROJECT_BINARY_DIR}/packs
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${SP_WEB_BUILT_CONTENT}/remote ${PROJECT_BINARY_DIR}/remote)
