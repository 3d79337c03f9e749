# The language files travel with the desktop program: copied beside it in the build tree
# (again whenever one of them changes) and installed into <prefix>/share/velliro, where
# the program looks when there is no Languages folder beside it.
include(GNUInstallDirs)

function(velliro_ship_languages target)
  set(source ${PROJECT_SOURCE_DIR}/resources/Languages)
  file(GLOB language_files CONFIGURE_DEPENDS ${source}/*)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_languages.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source} $<TARGET_FILE_DIR:${target}>/Languages
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${language_files}
    COMMENT "Copying the language files beside ${target}"
    VERBATIM)
  add_custom_target(${target}_languages DEPENDS ${stamp})
  add_dependencies(${target} ${target}_languages)
  install(DIRECTORY ${source} DESTINATION ${CMAKE_INSTALL_DATADIR}/velliro)
endfunction()
