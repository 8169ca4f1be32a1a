# The layers and what each may include. Every library's headers are included
# by their folder in the source tree ("core/temperature.h",
# "ui/controls/advedit.h"), but no target has the source tree itself as an
# include folder. Instead each library exports a folder of its own in the
# build tree that holds a link to its source folder and nothing else, so a
# header is found only by the library itself and by targets that link it:
# an include the wrong way across a layer (the core including a control, a
# control including a window) fails to build.
#
#   ostra_export_headers(target folder)   (folder: relative to the source root)
#
# The targets of one folder (app/) share its exported folder.
function(ostra_export_headers target folder)
  string(REPLACE "/" "_" key "${folder}")
  set(root ${PROJECT_BINARY_DIR}/exported/${key})
  set(link ${root}/${folder})
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY ${root}/${parent})
  # Made again whenever it points elsewhere: a build folder copied or moved
  # with its tree, or a tree moved under its build folder, must not go on
  # compiling against the old tree's headers.
  set(target_folder ${PROJECT_SOURCE_DIR}/${folder})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
  else()
    set(current "")
  endif()
  if(NOT current STREQUAL target_folder)
    file(REMOVE ${link})
    file(CREATE_LINK ${target_folder} ${link} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
