# ostrel_add_version_resource(TARGET DESCRIPTION): gives the Windows program TARGET a version
# resource (Explorer's Details tab, "Add or remove programs"), with the project's version as
# file and product version, TARGET.exe as the original file name and DESCRIPTION as the file
# description.
function(ostrel_add_version_resource target description)
  set(version_file_name ${target}.exe)
  set(version_internal_name ${target})
  set(version_description ${description})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ProgramVersion.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
