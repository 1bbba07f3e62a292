# ---------------------------------------------------------------------------
# The Windows build (cross-compiled with mingw-w64, cmake/mingw-w64-x86_64.cmake):
# the core library, quorvel.dll, vorlactl.exe and their tests, which run
# under Wine (scripts/test --windows); the window with Qt for Windows
# (cmake/WindowsGui.cmake).
#
# Third-party code comes from Debian's own sources: pugixml from its source
# package (scripts/build --windows unpacks it and passes VORLA_PUGIXML_DIR),
# GoogleTest from /usr/src/googletest (package googletest).
#
# Included by the top-level CMakeLists.txt once VORLA_CORE_SOURCES is known.
# ---------------------------------------------------------------------------
set(VORLA_PUGIXML_DIR "" CACHE PATH "src/ of Debian's pugixml source package (pugixml.cpp, pugixml.hpp)")
if(NOT EXISTS "${VORLA_PUGIXML_DIR}/pugixml.cpp")
    message(FATAL_ERROR "VORLA_PUGIXML_DIR must name the src/ folder of Debian's pugixml source "
                        "(scripts/build --windows unpacks it)")
endif()

# Unicode calls everywhere (file names are UTF-16 on Windows), Windows 7 and later.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# The C++ runtime, libgcc and winpthread are linked in: the programs and
# quorvel.dll need no DLL but the system's.
add_link_options(-static)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

add_library(vorla_pugixml STATIC ${VORLA_PUGIXML_DIR}/pugixml.cpp)
target_include_directories(vorla_pugixml SYSTEM PUBLIC ${VORLA_PUGIXML_DIR})
target_compile_options(vorla_pugixml PRIVATE -w) # third-party code: its own warnings are not ours

add_library(vorla_core STATIC ${VORLA_CORE_SOURCES})
target_include_directories(vorla_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vorla_core PUBLIC vorla_pugixml Threads::Threads shell32 ole32 uuid user32 ws2_32)

file(GLOB _cli CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cli/*.cpp)
add_executable(vorlactl ${_cli})
target_link_libraries(vorlactl PRIVATE vorla_core)

# quorvel.dll: the Windows HID backend and the virtual mouse's.
file(GLOB _hidlib CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/hidlib/*.cpp)
list(FILTER _hidlib EXCLUDE REGEX "/HidrawBackend\\.cpp$")
add_library(quorvel SHARED ${_hidlib} ${VORLA_SOCKET_SOURCES})
target_include_directories(quorvel PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(quorvel PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden)
target_link_libraries(quorvel PRIVATE setupapi hid ws2_32 Threads::Threads)

# The product files beside the programs, as on Linux.
add_custom_target(product_files ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLA_BIN_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/product ${VORLA_BIN_DIR}
    COMMENT "Assembling the application folder in ${VORLA_BIN_DIR}")

include(cmake/WindowsGui.cmake)

if(VORLA_BUILD_TESTS)
    enable_testing()
    add_subdirectory(tests/windows)
endif()
