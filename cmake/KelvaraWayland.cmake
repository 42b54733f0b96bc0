# kelvara_wayland_protocol(<target> <xml> CLIENT|SERVER)
#
# Generates the C glue of a Wayland protocol with wayland-scanner into the
# current build folder and adds it to the target: the interface tables
# and the client or server header, named <protocol>-client-protocol.h or
# <protocol>-server-protocol.h.
find_package(PkgConfig REQUIRED)
pkg_get_variable(KELVARA_WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT KELVARA_WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-scanner was not found (Debian package libwayland-bin)")
endif()
pkg_check_modules(KELVARA_WAYLAND_PROTOCOLS REQUIRED wayland-protocols>=1.27)
pkg_get_variable(KELVARA_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)

function(kelvara_wayland_protocol target xml side)
  set(xml_path ${KELVARA_WAYLAND_PROTOCOLS_DIR}/${xml})
  get_filename_component(base ${xml} NAME_WE)
  string(TOLOWER ${side} side_lower)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/${base}-${side_lower}-protocol.h)
  set(code ${CMAKE_CURRENT_BINARY_DIR}/${base}-protocol.c)
  add_custom_command(OUTPUT ${header}
    COMMAND ${KELVARA_WAYLAND_SCANNER} ${side_lower}-header ${xml_path} ${header}
    DEPENDS ${xml_path} VERBATIM)
  add_custom_command(OUTPUT ${code}
    COMMAND ${KELVARA_WAYLAND_SCANNER} private-code ${xml_path} ${code}
    DEPENDS ${xml_path} VERBATIM)
  target_sources(${target} PRIVATE ${header} ${code})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
