# Libraries the engine's backends wrap. They are linked privately: game code never includes them.
if(EMSCRIPTEN)
  # Built for the browser by scripts/web (web.cmake names them); fetch stands in for curl, the
  # page's own digest for OpenSSL's, and videos are not played.
  target_link_libraries(roost_engine PRIVATE roost_web_libs)
  return()
endif()
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(PNG REQUIRED)
target_link_libraries(roost_engine PRIVATE
  SQLite::SQLite3 CURL::libcurl PNG::PNG
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
# Digests (OpenSSL's EVP interface), video decoding (FFmpeg).
find_package(OpenSSL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG REQUIRED libavformat libavcodec libswscale libavutil)
# FFmpeg is opened with dlopen when the first video plays (engine/render/FfmpegLibrary): its
# headers only, no link.
target_include_directories(roost_engine SYSTEM PRIVATE ${FFMPEG_INCLUDE_DIRS})
target_link_libraries(roost_engine PRIVATE OpenSSL::Crypto ${CMAKE_DL_LIBS})
# Downloaded pictures: decoded a slice at a time, reduced while they decode (libjpeg-turbo; libpng
# above).
find_package(JPEG REQUIRED)
target_link_libraries(roost_engine PRIVATE JPEG::JPEG)
