# Velliro as a citizen of the Linux desktop: the local socket of the single-instance
# guard, the files a desktop needs (menu entry, metainfo, icons, manual pages, shell
# completion, offline help) and the Debian package. Included last from the top level.
include(GNUInstallDirs)

# The running window takes the files of a later start over a local socket.
if(TARGET velliro_ui)
  find_package(Qt6 REQUIRED COMPONENTS Network GLOBAL)
  target_link_libraries(velliro_ui PUBLIC Qt6::Network)
endif()

set(VELLIRO_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(VELLIRO_APP_ID app.velliro.Velliro)
set(VELLIRO_DESKTOP_OUT ${PROJECT_BINARY_DIR}/desktop)

# Manual pages and the changelog are installed compressed, as Debian wants them
# (gzip -n: no name or time in the header, so the package is reproducible).
find_program(VELLIRO_GZIP gzip REQUIRED)
configure_file(${VELLIRO_PACKAGING}/changelog.in ${VELLIRO_DESKTOP_OUT}/changelog @ONLY)
set(velliro_compressed)
foreach(source ${VELLIRO_PACKAGING}/velliro.1 ${VELLIRO_PACKAGING}/velliro-cli.1
               ${VELLIRO_DESKTOP_OUT}/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${VELLIRO_DESKTOP_OUT}/${name}.gz
    COMMAND ${VELLIRO_GZIP} -9n -c ${source} > ${VELLIRO_DESKTOP_OUT}/${name}.gz
    DEPENDS ${source}
    VERBATIM)
  list(APPEND velliro_compressed ${VELLIRO_DESKTOP_OUT}/${name}.gz)
endforeach()
add_custom_target(velliro_desktop_files ALL DEPENDS ${velliro_compressed})

# The manual beside the program in the build tree too, so Help works from there.
file(GLOB_RECURSE velliro_help_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/help/*)
if(TARGET velliro)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/velliro_help.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources/help
            $<TARGET_FILE_DIR:velliro>/help
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${velliro_help_files}
    COMMENT "Copying the manual beside velliro"
    VERBATIM)
  add_custom_target(velliro_help DEPENDS ${stamp})
  add_dependencies(velliro velliro_help)
endif()

set(datadir ${CMAKE_INSTALL_DATADIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/help/ DESTINATION ${datadir}/velliro/help)
install(FILES ${VELLIRO_PACKAGING}/${VELLIRO_APP_ID}.desktop DESTINATION ${datadir}/applications)
install(FILES ${VELLIRO_PACKAGING}/${VELLIRO_APP_ID}.metainfo.xml DESTINATION ${datadir}/metainfo)
install(FILES ${VELLIRO_PACKAGING}/icons/${VELLIRO_APP_ID}.svg
        DESTINATION ${datadir}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${VELLIRO_PACKAGING}/icons/${VELLIRO_APP_ID}-${size}.png
          DESTINATION ${datadir}/icons/hicolor/${size}x${size}/apps
          RENAME ${VELLIRO_APP_ID}.png)
endforeach()
install(FILES ${VELLIRO_DESKTOP_OUT}/velliro.1.gz ${VELLIRO_DESKTOP_OUT}/velliro-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VELLIRO_PACKAGING}/velliro-cli.bash-completion
        DESTINATION ${datadir}/bash-completion/completions RENAME velliro-cli)
install(FILES ${VELLIRO_PACKAGING}/copyright ${VELLIRO_DESKTOP_OUT}/changelog.gz
        DESTINATION ${datadir}/doc/velliro)

# Checks of the installed files, run by ctest: the validators when they are present, and
# an install into a scratch prefix that must hold every file and work from there.
find_program(VELLIRO_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(VELLIRO_APPSTREAMCLI appstreamcli)
if(VELLIRO_DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop_entry_validates
    COMMAND ${VELLIRO_DESKTOP_FILE_VALIDATE} ${VELLIRO_PACKAGING}/${VELLIRO_APP_ID}.desktop)
  # Hints are fine (two main categories are on purpose); warnings and errors are not.
  set_tests_properties(desktop_entry_validates PROPERTIES FAIL_REGULAR_EXPRESSION "error:|warning:")
endif()
if(VELLIRO_APPSTREAMCLI)
  add_test(NAME metainfo_validates
    COMMAND ${VELLIRO_APPSTREAMCLI} validate --no-net
            ${VELLIRO_PACKAGING}/${VELLIRO_APP_ID}.metainfo.xml)
endif()
if(TARGET velliro AND TARGET velliro-cli)
  add_test(NAME install_tree
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check_install.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(install_tree PROPERTIES TIMEOUT 300)
endif()

# make package: a Debian package of the installed tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velliro)
set(CPACK_PACKAGE_VENDOR "The Velliro developers")
set(CPACK_PACKAGE_CONTACT "The Velliro developers <maintainers@velliro.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a list of pictures into one PDF document")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://velliro.app/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 and SVG plugins come with the libraries found from the binaries; Wayland's
# and the desktop's URL opener are loaded at run time only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The summary above is the first line; CPack indents these lines and marks the blank one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Velliro collects pictures in a thumbnail list, where they are ordered,
turned and pruned, lays them out on pages (paper sizes, each picture's own
size or a custom size; margin, position, up to 4 x 4 pictures per page,
page numbers) and writes them into one PDF document, uncompressed,
run-length, CCITT fax, JPEG or LZW compressed.

velliro-cli does the same conversion from the command line.")
include(CPack)
