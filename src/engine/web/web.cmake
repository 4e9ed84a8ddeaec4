# The web build's libraries and page, for scripts/web. ROOST_WEB_LIBS lists the prefixes of the
# libraries built for the browser (include/ and lib/ each); ROOST_WEB_HEADERS holds the
# header-only libraries (nlohmann/json, fmt).
set(CMAKE_CXX_STANDARD 20)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${ROOST_WEB_HEADERS})
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${ROOST_WEB_HEADERS})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(roost_web_libs INTERFACE)
foreach(prefix IN LISTS ROOST_WEB_LIBS)
  target_include_directories(roost_web_libs INTERFACE ${prefix}/include)
  if(EXISTS ${prefix}/include/SDL2)
    target_include_directories(roost_web_libs INTERFACE ${prefix}/include/SDL2)
  endif()
  file(GLOB libs ${prefix}/lib/*.a)
  list(FILTER libs EXCLUDE REGEX "SDL2main")
  target_link_libraries(roost_web_libs INTERFACE ${libs})
endforeach()

# Every object: C++ exceptions (the JSON readers catch them), SSE2 through wasm SIMD for the
# rasteriser.
add_compile_options(-fexceptions -msimd128 -msse2
  # Emscripten's inline JavaScript, and the coroutine header clang 14 has (see Coroutine.h).
  -Wno-dollar-in-identifier-extension -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(ROOST_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
function(roost_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=512MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_FUNCTIONS=_main,_roost_dump_json,_roost_stats_json,_roost_page_hidden
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,FS
    -sENVIRONMENT=web -sEXIT_RUNTIME=0
    # SDL's audio and timers call these helpers of Emscripten's library.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${ROOST_WEB_DIR}/library-funcs.json
    "SHELL:--pre-js ${ROOST_WEB_DIR}/page.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${ROOST_WEB_FONTS}@/fonts"
    "SHELL:--exclude-file *.md")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ROOST_WEB_DIR}/page.js)
endfunction()
