# ---------------------------------------------------------------------------
# The window for Windows (vorla.exe) and the zip a Windows user unpacks.
#
# Built only when VORLA_QT_WINDOWS_DIR names a Qt for Windows: scripts/qt-windows
# builds one from Debian's qt6-base source into a cache, and scripts/build
# --windows passes its folder. Qt's tools (moc) are Debian's Linux ones
# (QT_HOST_PATH=/usr), as Qt itself was built with them.
#
# Included by cmake/Windows.cmake.
# ---------------------------------------------------------------------------
set(VORLA_QT_WINDOWS_DIR "" CACHE PATH "Qt for Windows (scripts/qt-windows): with it the window is built too")
if(NOT VORLA_QT_WINDOWS_DIR)
    return()
endif()

# Qt's packages lie outside the cross compiler's root: searched there the way
# Qt's own toolchain file does it (the install folder as one more root).
list(PREPEND CMAKE_FIND_ROOT_PATH "${VORLA_QT_WINDOWS_DIR}")
list(PREPEND CMAKE_PREFIX_PATH "${VORLA_QT_WINDOWS_DIR}/lib/cmake")
set(QT_HOST_PATH /usr)
file(GLOB _host_info /usr/lib/*/cmake/Qt6HostInfo)
if(NOT _host_info)
    message(FATAL_ERROR "Qt's Linux tools are missing (package qt6-base-dev-tools; scripts/deps installs it)")
endif()
list(GET _host_info 0 _host_info)
get_filename_component(QT_HOST_PATH_CMAKE_DIR "${_host_info}" DIRECTORY)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)

add_library(vorla_gui STATIC ${VORLA_GUI_SOURCES})
set_target_properties(vorla_gui PROPERTIES AUTOMOC ON)
target_include_directories(vorla_gui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vorla_gui PUBLIC vorla_core Qt6::Widgets)

# Version information and the program icon in an executable, from
# packaging/windows/vorla.rc.in.
function(vorla_windows_resources target description)
    string(REPLACE "." "," _numbers "${PROJECT_VERSION}.0")
    set(VORLA_RC_NUMBERS "${_numbers}")
    set(VORLA_RC_VERSION "${PROJECT_VERSION}")
    set(VORLA_RC_DESCRIPTION "${description}")
    set(VORLA_RC_FILE "${target}.exe")
    set(VORLA_RC_ICON "${CMAKE_SOURCE_DIR}/product/appico.ico")
    set(_rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
    configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/vorla.rc.in "${_rc}" @ONLY)
    target_sources(${target} PRIVATE "${_rc}")
    set_property(SOURCE "${_rc}" APPEND PROPERTY OBJECT_DEPENDS "${VORLA_RC_ICON}")
endfunction()

add_executable(vorla WIN32 ${CMAKE_SOURCE_DIR}/ui/app/main.cpp)
set_target_properties(vorla PROPERTIES AUTOMOC ON)
target_link_libraries(vorla PRIVATE vorla_gui)
target_compile_definitions(vorla PRIVATE VORLA_VERSION="${PROJECT_VERSION}")
# Qt's DLLs use the C++ runtime's DLLs: the window uses the same ones (one
# runtime in the process) rather than linking its own copy in.
set_target_properties(vorla PROPERTIES LINK_OPTIONS "")
vorla_windows_resources(vorla "Vorla mouse configuration")
vorla_windows_resources(vorlactl "Vorla command line")

# build-win/vorla-<version>-windows-x64.zip: the programs, the DLLs they load
# (found by following the imports), Qt's Windows plugin, the product files
# and a README for Windows users.
set(VORLA_WINDOWS_ZIP "${CMAKE_BINARY_DIR}/vorla-${PROJECT_VERSION}-windows-x64.zip")
find_program(VORLA_OBJDUMP NAMES x86_64-w64-mingw32-objdump REQUIRED)
find_program(VORLA_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)
file(GLOB_RECURSE _product CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/product/*)
add_custom_command(OUTPUT "${VORLA_WINDOWS_ZIP}"
    COMMAND ${CMAKE_COMMAND}
        -DZIP=${VORLA_WINDOWS_ZIP}
        -DSTAGE=${CMAKE_BINARY_DIR}/zip
        -DNAME=vorla-${PROJECT_VERSION}-windows-x64
        -DPROGRAMS=$<TARGET_FILE:vorla>|$<TARGET_FILE:vorlactl>|$<TARGET_FILE:quorvel>
        -DPRODUCT=${CMAKE_SOURCE_DIR}/product
        -DREADME=${CMAKE_SOURCE_DIR}/packaging/windows/README.txt
        -DQT=${VORLA_QT_WINDOWS_DIR}
        -DCXX=${CMAKE_CXX_COMPILER}
        -DOBJDUMP=${VORLA_OBJDUMP}
        -DSTRIP=${VORLA_STRIP}
        -P ${CMAKE_SOURCE_DIR}/cmake/WindowsZip.cmake
    DEPENDS vorla vorlactl quorvel ${CMAKE_SOURCE_DIR}/cmake/WindowsZip.cmake
            ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt ${_product}
    COMMENT "Assembling ${VORLA_WINDOWS_ZIP}"
    VERBATIM) # the programs' list is |-separated: no shell pipe
add_custom_target(windows_zip DEPENDS "${VORLA_WINDOWS_ZIP}")

# build-win/vorla-<version>-windows-x64.msi: the installer (wixl, of
# msitools), made from the zip's files: per machine into Program Files\Vorla,
# a Start-menu shortcut, an entry in "Apps & features", upgrades by its
# upgrade code (packaging/windows/vorla.wxs).
find_program(VORLA_WIXL NAMES wixl REQUIRED)
find_program(VORLA_WIXL_HEAT NAMES wixl-heat REQUIRED)
set(VORLA_WINDOWS_MSI "${CMAKE_BINARY_DIR}/vorla-${PROJECT_VERSION}-windows-x64.msi")
function(vorla_windows_msi output version stage)
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND}
            -DZIP=${VORLA_WINDOWS_ZIP}
            -DNAME=vorla-${PROJECT_VERSION}-windows-x64
            -DSTAGE=${stage}
            -DMSI=${output}
            -DVERSION=${version}
            -DWXS=${CMAKE_SOURCE_DIR}/packaging/windows/vorla.wxs
            -DWIXL=${VORLA_WIXL}
            -DWIXL_HEAT=${VORLA_WIXL_HEAT}
            -P ${CMAKE_SOURCE_DIR}/cmake/WindowsMsi.cmake
        DEPENDS "${VORLA_WINDOWS_ZIP}" ${CMAKE_SOURCE_DIR}/cmake/WindowsMsi.cmake
                ${CMAKE_SOURCE_DIR}/packaging/windows/vorla.wxs
        COMMENT "Building ${output}"
        VERBATIM)
endfunction()
vorla_windows_msi("${VORLA_WINDOWS_MSI}" "${PROJECT_VERSION}" "${CMAKE_BINARY_DIR}/msi")
add_custom_target(windows_msi DEPENDS "${VORLA_WINDOWS_MSI}")
# For the installer's test (win_installer): the same files as the next
# version, which must replace this one in place.
math(EXPR _next_patch "${PROJECT_VERSION_PATCH} + 1")
set(VORLA_WINDOWS_MSI_NEXT_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${_next_patch}")
set(VORLA_WINDOWS_MSI_NEXT "${CMAKE_BINARY_DIR}/tests/vorla-${VORLA_WINDOWS_MSI_NEXT_VERSION}-test.msi")
vorla_windows_msi("${VORLA_WINDOWS_MSI_NEXT}" "${VORLA_WINDOWS_MSI_NEXT_VERSION}" "${CMAKE_BINARY_DIR}/msi-next")
add_custom_target(windows_msi_next DEPENDS "${VORLA_WINDOWS_MSI_NEXT}")
