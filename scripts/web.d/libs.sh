# Builds the libraries the web build links, from Debian's source packages, once per version.
# Sourced by scripts/web. Each library is pinned by its Debian version and the SHA-256 of its
# upstream tarball, and lands in "$cache/<name>-<version>-<sha>" (include/, lib/); a folder
# with its "built" mark is never built again, so a fresh clone reuses it.

cache="${ROOST_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/roost-web}"
jobs="$(nproc)"; (( jobs > 4 )) && jobs=4   # emcc is hungry: at most four at once
libs_flags=(-O2)

# name|source package|Debian version|upstream tarball|sha256
lib_pins=(
  "sdl2|libsdl2|2.26.5+dfsg-1|libsdl2_2.26.5+dfsg.orig.tar.gz|b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3"
  "freetype|freetype|2.12.1+dfsg-5+deb12u4|freetype_2.12.1+dfsg.orig.tar.xz|7dedb6b9adf331559daea614a83b8de42a753e685ec8e1c4bdb4529eb880b0d1"
  "sdl2-ttf|libsdl2-ttf|2.20.1+dfsg-2|libsdl2-ttf_2.20.1+dfsg.orig.tar.xz|89a5712f569ef3444b3388561eaa3cfa2ddfe2551c3146efac774a88c2e2e8af"
  "sdl2-image|libsdl2-image|2.6.3+dfsg-1|libsdl2-image_2.6.3+dfsg.orig.tar.gz|6ab05c624f6c7a5d2701e36d6b16079be8c6445fca29f6f0a85eb8e746b4b3d6"
  "sdl2-mixer|libsdl2-mixer|2.6.2+dfsg-2|libsdl2-mixer_2.6.2+dfsg.orig.tar.xz|648d9545a92a4839b5edecc775d54608516bc8963d609a8d2193df94518ca072"
  "sqlite|sqlite3|3.40.1-2+deb12u2|sqlite3_3.40.1.orig.tar.xz|aaa776260ab4dc976db34aa7891819484c8676b5b2783123ebc6301e2ca5d655"
  "md|libmd|1.0.4-2|libmd_1.0.4.orig.tar.xz|f51c921042e34beddeded4b75557656559cf5b1f2448033b4c1eec11c07e530f"
  "zlib|zlib|1:1.2.13.dfsg-1+deb12u1|zlib_1.2.13.dfsg.orig.tar.bz2|71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1"
  "png|libpng1.6|1.6.39-2+deb12u6|libpng1.6_1.6.39.orig.tar.gz|a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441"
  "jpeg|libjpeg-turbo|1:2.1.5-2|libjpeg-turbo_2.1.5.orig.tar.gz|254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c"
)
# The order they are built in (each after what it needs).
lib_names=(zlib sdl2 freetype sdl2-ttf sdl2-image sdl2-mixer sqlite md png jpeg)

# apt-get with a private state under the cache: the system's Debian sources as deb-src lines,
# so no root is needed and the system's own lists stay as they are.
apt_private() {
  local state="$cache/apt"
  mkdir -p "$state/lists/partial" "$state/archives/partial" "$state/etc"
  local opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$state/etc"
              -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state" -o Debug::NoLocking=1)
  [[ "$(id -u)" -eq 0 ]] && opts+=(-o APT::Sandbox::User=root)
  if [[ ! -s "$state/etc/debian.sources" ]]; then
    local found=0
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$f" ]] || continue
      if grep -q '^Types:.*deb' "$f" && grep -qi 'debian' "$f"; then
        sed 's/^Types:.*/Types: deb-src/' "$f" >>"$state/etc/debian.sources"; found=1
      fi
    done
    if [[ $found -eq 0 && -f /etc/apt/sources.list ]]; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$state/etc/debian.list"
      mv "$state/etc/debian.list" "$state/etc/debian.sources.list" 2>/dev/null || true
    fi
  fi
  apt-get -q "${opts[@]}" "$@"
}

# Unpacks the pinned source of $1 (a lib_pins line) into $2, checking the tarball first.
fetch_source() {
  local name pkg ver tarball sha
  IFS='|' read -r name pkg ver tarball sha <<<"$1"
  local dl="$cache/dl"
  mkdir -p "$dl"
  if [[ ! -f "$dl/$tarball" ]]; then
    if [[ ! -f "$cache/apt/updated" ]]; then
      apt_private update >/dev/null
      touch "$cache/apt/updated"
    fi
    (cd "$dl" && apt_private source --download-only "$pkg=$ver" >/dev/null)
  fi
  if ! echo "$sha  $dl/$tarball" | sha256sum -c --quiet - ; then
    echo "web: $tarball does not have the pinned checksum" >&2
    return 1
  fi
  rm -rf "$2"; mkdir -p "$2"
  tar -xf "$dl/$tarball" -C "$2" --strip-components=1
}

lib_dir() {  # the prefix of library $1
  local line
  for line in "${lib_pins[@]}"; do
    if [[ "$line" == "$1|"* ]]; then
      local name pkg ver tarball sha
      IFS='|' read -r name pkg ver tarball sha <<<"$line"
      echo "$cache/$name-${ver//:/_}-${sha:0:12}"
      return
    fi
  done
  return 1
}

build_one() {
  local name="$1" line prefix src
  prefix="$(lib_dir "$name")"
  [[ -f "$prefix/built" ]] && return 0
  for line in "${lib_pins[@]}"; do [[ "$line" == "$name|"* ]] && break; done
  echo "web: building $name into $prefix"
  src="$prefix.src"
  fetch_source "$line" "$src"
  rm -rf "$prefix/include" "$prefix/lib"; mkdir -p "$prefix/include" "$prefix/lib"
  local sdl; sdl="$(lib_dir sdl2)"
  case "$name" in
    sdl2)
      emcmake cmake -S "$src" -B "$src/b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >/dev/null
      cmake --build "$src/b" -j "$jobs" >/dev/null
      cmake --install "$src/b" >/dev/null ;;
    freetype)
      # With our zlib: its own copy would clash with the one libpng needs.
      emcmake cmake -S "$src" -B "$src/b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$(lib_dir zlib)/lib/libz.a" -DZLIB_INCLUDE_DIR="$(lib_dir zlib)/include" \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
      cmake --build "$src/b" -j "$jobs" >/dev/null
      cmake --install "$src/b" >/dev/null ;;
    sdl2-ttf)
      local ft; ft="$(lib_dir freetype)"
      emcc "${libs_flags[@]}" -c "$src/SDL_ttf.c" -o "$src/SDL_ttf.o" -I"$sdl/include/SDL2" \
        -I"$ft/include/freetype2" -DTTF_USE_HARFBUZZ=0
      emar rcs "$prefix/lib/libSDL2_ttf.a" "$src/SDL_ttf.o"
      cp "$src/SDL_ttf.h" "$prefix/include/" ;;
    sdl2-image)
      # PNG and JPEG through the bundled stb_image, SVG through nanosvg, PNG saving through miniz.
      # The other formats' files compile to stubs that answer "not supported".
      local objs=() f
      for f in IMG IMG_avif IMG_bmp IMG_gif IMG_jpg IMG_jxl IMG_lbm IMG_pcx IMG_png IMG_pnm IMG_qoi \
               IMG_stb IMG_svg IMG_tga IMG_tif IMG_webp IMG_xcf IMG_xpm IMG_xv IMG_xxx; do
        emcc "${libs_flags[@]}" -c "$src/$f.c" -o "$src/$f.o" -I"$sdl/include/SDL2" \
          -DLOAD_PNG -DLOAD_JPG -DLOAD_SVG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 -DSDL_IMAGE_SAVE_JPG=0
        objs+=("$src/$f.o")
      done
      emar rcs "$prefix/lib/libSDL2_image.a" "${objs[@]}"
      cp "$src/SDL_image.h" "$prefix/include/" ;;
    sdl2-mixer)
      # WAV only: the game makes its sounds itself.
      local objs=() f
      for f in mixer music utils effect_position effect_stereoreverse effects_internal \
               codecs/load_aiff codecs/load_voc codecs/music_wav codecs/mp3utils; do
        emcc "${libs_flags[@]}" -c "$src/src/$f.c" -o "$src/$(basename "$f").o" -I"$sdl/include/SDL2" \
          -I"$src/include" -I"$src/src" -I"$src/src/codecs" -DMUSIC_WAV
        objs+=("$src/$(basename "$f").o")
      done
      emar rcs "$prefix/lib/libSDL2_mixer.a" "${objs[@]}"
      cp "$src/include/SDL_mixer.h" "$prefix/include/" ;;
    sqlite)
      # The one-file form is made natively (it needs tclsh), then compiled for the web.
      (cd "$src" && mkdir -p native && cd native && ../configure --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
      emcc "${libs_flags[@]}" -c "$src/native/sqlite3.c" -o "$src/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_WAL_SYNCHRONOUS=1
      emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3.o"
      cp "$src/native/sqlite3.h" "$prefix/include/" ;;
    zlib)
      local objs=() f
      for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
        emcc "${libs_flags[@]}" -c "$src/$f.c" -o "$src/$f.o" -I"$src" -DHAVE_UNISTD_H -DZ_HAVE_UNISTD_H -DHAVE_STDARG_H
        objs+=("$src/$f.o")
      done
      emar rcs "$prefix/lib/libz.a" "${objs[@]}"
      cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/" ;;
    png)
      local objs=() f z; z="$(lib_dir zlib)"
      cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
      for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil; do
        emcc "${libs_flags[@]}" -c "$src/$f.c" -o "$src/$f.o" -I"$src" -I"$z/include"
        objs+=("$src/$f.o")
      done
      emar rcs "$prefix/lib/libpng.a" "${objs[@]}"
      cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/" ;;
    jpeg)
      # Without its SIMD parts (x86 and Arm assembly); the TurboJPEG interface is not used. The
      # sizes are given: CMake's probe misreads them from a WebAssembly object.
      emcmake cmake -S "$src" -B "$src/b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
        -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 >/dev/null
      cmake --build "$src/b" -j "$jobs" --target jpeg-static >/dev/null
      cp "$src/b/libjpeg.a" "$prefix/lib/"
      cp "$src/jpeglib.h" "$src/jerror.h" "$src/jmorecfg.h" "$src/b/jconfig.h" "$prefix/include/" ;;
    md)
      printf '#define _GNU_SOURCE 1\n' >"$src/config.h"
      emcc "${libs_flags[@]}" -c "$src/src/md5.c" -o "$src/md5.o" -I"$src" -I"$src/include"
      emar rcs "$prefix/lib/libmd.a" "$src/md5.o"
      cp "$src/include/md5.h" "$prefix/include/" ;;
  esac
  rm -rf "$src"
  touch "$prefix/built"
}

build_libs() {
  local name
  for name in "${lib_names[@]}"; do build_one "$name"; done
}
