# ---------------------------------------------------------------------------
# Installation: `cmake --install build [--prefix P]` (DESTDIR honoured) lays
# the program out as Linux desktops expect:
#
#   lib/vorla/                 the application folder: vorla, vorlactl,
#                              vorla-vmouse, libquorvel.so, cfg.ini, text.xml,
#                              skins/, appico.ico (the programs find their
#                              files beside their real path)
#   bin/vorla, bin/vorlactl    links into lib/vorla/
#   lib/udev/rules.d/          the device rule, made from the bundled cfg.ini
#   share/applications/        the desktop entry
#   share/icons/hicolor/       the program icon, drawn by the skin generator
#   share/metainfo/            AppStream metadata
#
# Included at the end of the top-level CMakeLists.txt.
# ---------------------------------------------------------------------------

set(VORLA_APP_ID "com.example.Vorla" CACHE STRING "Desktop and AppStream id of the program")
set(VORLA_HOMEPAGE "https://vorla.example.com/" CACHE STRING "Home page named in the AppStream metadata")
set(VORLA_SCREENSHOT_URL "https://vorla.example.com/screenshots/main-window.png"
    CACHE STRING "Screenshot named in the AppStream metadata")
set(VORLA_RELEASE_DATE "2026-12-16")

set(VORLA_APP_INSTALL_DIR lib/vorla)
set(VORLA_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The version the programs report.
if(TARGET vorla)
    target_compile_definitions(vorla PRIVATE VORLA_VERSION="${PROJECT_VERSION}")
endif()

# --- Files made at build time ----------------------------------------------

set(_vorla_packaging_outputs)

# The device rule comes from the bundled product folder through the same code
# discovery uses, so the rule and the product ids tried cannot drift apart.
if(TARGET vorlactl)
    set(VORLA_UDEV_RULE ${VORLA_PACKAGING_DIR}/70-vorla-mouse.rules)
    add_custom_command(OUTPUT ${VORLA_UDEV_RULE}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLA_PACKAGING_DIR}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${VORLA_UDEV_RULE} -P ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake --
                $<TARGET_FILE:vorlactl> udev-rule --app-dir ${CMAKE_SOURCE_DIR}/product
        DEPENDS vorlactl ${CMAKE_SOURCE_DIR}/product/cfg.ini ${CMAKE_SOURCE_DIR}/product/text.xml
        COMMENT "Making the udev rule from product/cfg.ini"
        VERBATIM)
    list(APPEND _vorla_packaging_outputs ${VORLA_UDEV_RULE})
endif()

# Desktop icons in the usual sizes, drawn like appico.ico.
set(VORLA_ICON_SIZES 16 22 24 32 48 64 128 256)
if(TARGET skingen)
    set(_icons)
    foreach(size ${VORLA_ICON_SIZES})
        list(APPEND _icons ${VORLA_PACKAGING_DIR}/icons/hicolor/${size}x${size}/apps/${VORLA_APP_ID}.png)
    endforeach()
    add_custom_command(OUTPUT ${_icons}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:skingen> --icons ${VORLA_PACKAGING_DIR}/icons ${VORLA_APP_ID}
        DEPENDS skingen
        COMMENT "Drawing the desktop icons"
        VERBATIM)
    list(APPEND _vorla_packaging_outputs ${_icons})
endif()

configure_file(${CMAKE_SOURCE_DIR}/packaging/vorla.desktop.in ${VORLA_PACKAGING_DIR}/${VORLA_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/vorla.metainfo.xml.in
               ${VORLA_PACKAGING_DIR}/${VORLA_APP_ID}.metainfo.xml @ONLY)

configure_file(${CMAKE_SOURCE_DIR}/packaging/vorla-apps-watch.service.in
               ${VORLA_PACKAGING_DIR}/vorla-apps-watch.service @ONLY)

add_custom_target(packaging_files ALL DEPENDS ${_vorla_packaging_outputs})

# --- Install rules -----------------------------------------------------------

foreach(program vorla vorlactl vorla-vmouse)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${VORLA_APP_INSTALL_DIR})
    endif()
endforeach()
if(TARGET quorvel)
    install(TARGETS quorvel LIBRARY DESTINATION ${VORLA_APP_INSTALL_DIR})
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/product)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/product/ DESTINATION ${VORLA_APP_INSTALL_DIR})
endif()

# bin/vorla and bin/vorlactl: relative links, right for any prefix and DESTDIR.
install(CODE [[
    set(_bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
    file(MAKE_DIRECTORY "${_bin}")
    foreach(_program vorla vorlactl)
        message(STATUS "Installing: ${_bin}/${_program} -> ../lib/vorla/${_program}")
        file(REMOVE "${_bin}/${_program}")
        file(CREATE_LINK "../lib/vorla/${_program}" "${_bin}/${_program}" SYMBOLIC)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_bin}/${_program}")
    endforeach()
]])

if(VORLA_UDEV_RULE)
    install(FILES ${VORLA_UDEV_RULE} DESTINATION lib/udev/rules.d)
endif()
install(FILES ${VORLA_PACKAGING_DIR}/${VORLA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${VORLA_PACKAGING_DIR}/${VORLA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# The user unit of `vorlactl apps watch`, installed but not enabled.
install(FILES ${VORLA_PACKAGING_DIR}/vorla-apps-watch.service DESTINATION lib/systemd/user)
if(TARGET skingen)
    install(DIRECTORY ${VORLA_PACKAGING_DIR}/icons/ DESTINATION share/icons)
endif()

# --- The package's own test --------------------------------------------------

# Making the .deb takes longer than a unit test's deadline: a test of its own.
if(VORLA_BUILD_TESTS)
    add_test(NAME package_deb
        COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-deadline 180 ${CMAKE_SOURCE_DIR}/tests/package/check-deb
                ${CMAKE_BINARY_DIR} ${VORLA_APP_ID})
    set_tests_properties(package_deb PROPERTIES LABELS "e2e" TIMEOUT 200)
endif()
