# One static library per layer of the source tree.
#
# Every layer gets an include root of its own that holds only its folder (a link into
# src/), and hands it on to the layers that link it. A header of a layer that is not
# linked cannot be found, so an include that runs back up the layers does not build.
#
#   velliro_layer(<target> <folder> SOURCES <files relative to folder, or absolute>...
#                 [USES <layer targets>...] [LIBS <other libraries>...])

function(velliro_layer target folder)
  cmake_parse_arguments(LAYER "" "" "SOURCES;USES;LIBS" ${ARGN})
  set(folder_path ${PROJECT_SOURCE_DIR}/src/${folder})
  set(sources)
  foreach(source ${LAYER_SOURCES})
    if(NOT IS_ABSOLUTE ${source})
      set(source ${folder_path}/${source})
    endif()
    list(APPEND sources ${source})
  endforeach()
  add_library(${target} STATIC ${sources})

  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  get_filename_component(link_parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${folder_path} ${root}/${folder} SYMBOLIC RESULT link_error)
  endif()
  if(link_error)
    # Where links cannot be made (Windows without the right) the layers share src/:
    # everything still builds, only the check is lost.
    message(STATUS "${target}: no link for ${folder} (${link_error}); layers share src/")
    set(root ${PROJECT_SOURCE_DIR}/src)
  endif()
  target_include_directories(${target} PUBLIC ${root})
  target_compile_options(${target} PRIVATE ${VELLIRO_WARNINGS})
  target_link_libraries(${target} PUBLIC ${LAYER_USES} ${LAYER_LIBS})
endfunction()
