# Velliro as a citizen of the Linux desktop: the local socket of the single-instance
# guard, the files a desktop needs (menu entry, metainfo, icons, manual pages, shell
# completion, offline help) and the Debian package. Included last from the top level.
include(GNUInstallDirs)

# The running window takes the files of a later start over a local socket.
if(TARGET velliro_ui)
  find_package(Qt6 REQUIRED COMPONENTS Network GLOBAL)
  target_link_libraries(velliro_ui PUBLIC Qt6::Network)
endif()
