# What cmake --install puts under the prefix:
#   include/corvane/<folder>/*.h     the headers of every installed layer
#   lib/libcorvane_*.a               the static libraries
#   lib/cmake/Corvane/               the package: find_package(Corvane)
#   bin/codemo, bin/DEMOHELP.HLP     the demo, its help file beside it
#   share/man/man1/codemo.1          its manual page
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CORVANE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Corvane)

# Each installed library with the folder of its headers. Exported as
# Corvane::<export name>; the archives all carry the corvane_ prefix.
set(corvane_installed
  corvane_platform platform platform
  corvane_core core core
  corvane_objects objects objects
  corvane_graphics graphics graphics
  corvane_views views views
  corvane_app app app
  corvane_dialogs dialogs dialogs
  corvane_help help help
  hosts_common hosts/common hosts_common
  host_headless hosts/headless host_headless
  host_terminal hosts/terminal host_terminal
  host_sdl hosts/sdl host_sdl
  corvane_testing testing testing)

set(corvane_export_targets corvane_framework corvane_hosts)
set(CORVANE_PACKAGE_WITH_SDL OFF)
while(corvane_installed)
  list(POP_FRONT corvane_installed target folder export_name)
  if(NOT TARGET ${target})
    continue()
  endif()
  if(target STREQUAL "host_sdl")
    set(CORVANE_PACKAGE_WITH_SDL ON)
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  if(NOT target MATCHES "^corvane_")
    set_target_properties(${target} PROPERTIES OUTPUT_NAME corvane_${target})
  endif()
  list(APPEND corvane_export_targets ${target})
  # Only the folder's own headers: a subfolder is another program's.
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/corvane/${folder})
endwhile()
install(FILES ${PROJECT_SOURCE_DIR}/hosts/all_hosts.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/corvane/hosts)

install(TARGETS ${corvane_export_targets} EXPORT CorvaneTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT CorvaneTargets NAMESPACE Corvane:: DESTINATION ${CORVANE_PACKAGE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/CorvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake
  INSTALL_DESTINATION ${CORVANE_PACKAGE_DIR})
# Before 1.0 a minor version may change what programs see.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake ${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
  DESTINATION ${CORVANE_PACKAGE_DIR})

if(TARGET codemo)
  install(TARGETS codemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The demo looks for its help file beside itself.
  install(FILES ${PROJECT_BINARY_DIR}/demo/DEMOHELP.HLP DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET manual_page_file)
  install(FILES ${CORVANE_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
