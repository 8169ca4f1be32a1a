# A library made from a stored form (a .ui file): moc and uic run on its
# sources, and since its header includes the ui_*.h that uic writes, the
# folder uic writes into is part of what its users include, taken from the
# target's own AUTOGEN_BUILD_DIR.
#
#   ostra_form_library(target)   (after add_library)
function(ostra_form_library target)
  get_target_property(binary_dir ${target} BINARY_DIR)
  # The folder CMake would choose itself, set on the target so that it can
  # be read from it.
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON
                        AUTOGEN_BUILD_DIR ${binary_dir}/${target}_autogen)
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(multi_config)
    set(include include_$<CONFIG>)
  else()
    set(include include)
  endif()
  target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},AUTOGEN_BUILD_DIR>/${include})
endfunction()
