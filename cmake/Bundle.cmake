# Helpers that lay executables out in the bundle tree the system expects:
#   <Name>.app/Contents/Info.plist, MacOS/<exe>, Resources/...
function(qv_bundle_executable target bundle_dir info_plist)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${bundle_dir}/Contents/MacOS)
  if(info_plist)
    configure_file(${info_plist} ${bundle_dir}/Contents/Info.plist @ONLY)
  endif()
endfunction()

# Copies a resource file or directory into a bundle's Resources folder at build time.
function(qv_bundle_resources target bundle_dir)
  foreach(res IN LISTS ARGN)
    get_filename_component(name ${res} NAME)
    if(IS_DIRECTORY ${res})
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${res} ${bundle_dir}/Contents/Resources/${name})
    else()
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${res} ${bundle_dir}/Contents/Resources/${name})
    endif()
  endforeach()
endfunction()
