# Batched compilation: a target's .cpp files are compiled a few at a time, each batch one
# compiler run over a generated file that includes them. Nearly every file pulls in the same
# heavy headers (the standard library, JSON, fmt, GoogleTest) and instantiates the same inline
# code; in a batch that work is done once instead of once a file, which more than halves the
# time of a full build. The generated files include the sources by paths relative to
# themselves, so ccache (with base_dir) hits across checkouts as it does for single files.
#
# The files of a batch share one translation unit: names they keep to themselves (an anonymous
# namespace, `static`, `using namespace`) must not clash with another file's of the same target.
# A file whose local names do is compiled on its own: list it in roost_compile_alone().
#
# ROOST_BATCH_SIZE files a batch (0 or 1: every file on its own, as without batches).
set(ROOST_BATCH_SIZE 8 CACHE STRING "Source files compiled together in one compiler run (0 or 1: one at a time)")

# roost_compile_alone(<file>...): these files (relative to the calling CMakeLists.txt) stay out
# of the batches.
function(roost_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES ROOST_COMPILE_ALONE ON)
endfunction()

# roost_batch_sources(<target>): compiles the target's .cpp files in batches. Call it in the
# CMakeLists.txt that made the target, after its sources are all added.
function(roost_batch_sources target)
  if(NOT ROOST_BATCH_SIZE GREATER 1)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batchable)
  foreach(src IN LISTS sources)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_source_file_property(alone "${path}" ROOST_COMPILE_ALONE)
    if(path MATCHES "\\.cpp$" AND NOT alone)
      list(APPEND batchable "${path}")
    endif()
  endforeach()
  list(LENGTH batchable count)
  if(count LESS 2)
    return()
  endif()
  list(SORT batchable)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}.batches")
  set(index 0)
  set(text "")
  set(in_batch 0)
  set(batch_files)
  foreach(path IN LISTS batchable)
    file(RELATIVE_PATH rel "${dir}" "${path}")
    string(APPEND text "#include \"${rel}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL ROOST_BATCH_SIZE)
      file(CONFIGURE OUTPUT "${dir}/batch_${index}.cpp" CONTENT "${text}" @ONLY)
      list(APPEND batch_files "${dir}/batch_${index}.cpp")
      math(EXPR index "${index} + 1")
      set(text "")
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    file(CONFIGURE OUTPUT "${dir}/batch_${index}.cpp" CONTENT "${text}" @ONLY)
    list(APPEND batch_files "${dir}/batch_${index}.cpp")
  endif()
  # The sources stay in the target (editors and the dependency scan see them) but are compiled
  # through their batch.
  set_source_files_properties(${batchable} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batch_files})
endfunction()
