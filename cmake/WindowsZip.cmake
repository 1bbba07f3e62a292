# Assembles the zip a Windows user unpacks (cmake -P, run by the windows_zip
# target of cmake/WindowsGui.cmake):
#   ZIP       the zip to write            STAGE    a scratch folder for it
#   NAME      the folder inside the zip   PROGRAMS the programs and quorvel.dll, |-separated
#   PRODUCT   cfg.ini, text.xml, skins/, appico.ico
#   README    the README for Windows users
#   QT        Qt for Windows (scripts/qt-windows)
#   CXX       the cross compiler (it knows where its runtime DLLs are)
#   OBJDUMP   the cross objdump (it lists a program's imports)
#   STRIP     the cross strip: the programs and DLLs go without their symbol
#             tables and debug information (nothing a user's run needs)
#
# The DLLs are found by following the imports of every program and plugin,
# and of every DLL found that way, through Qt's DLLs and the compiler's
# runtime. An import found in neither is Windows' own when Wine has a DLL of
# that name; anything else stops the zip, naming who needs it.
cmake_minimum_required(VERSION 3.25)

set(dest "${STAGE}/${NAME}")
file(REMOVE_RECURSE "${STAGE}")
file(REMOVE "${ZIP}")
file(MAKE_DIRECTORY "${dest}")

string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
file(COPY ${PROGRAMS} DESTINATION "${dest}")
# Qt's plugins are loaded, not imported: the Windows platform plugin (without
# it no window opens), the .ico reader (the window's icon, appico.ico) and
# the native style of Qt's own dialogs (colour, text input).
set(plugins platforms/qwindows.dll imageformats/qico.dll styles/qwindowsvistastyle.dll)
set(queue)
foreach(p ${PROGRAMS})
    get_filename_component(n "${p}" NAME)
    list(APPEND queue "${dest}/${n}")
endforeach()
foreach(p ${plugins})
    if(NOT EXISTS "${QT}/plugins/${p}")
        if(p STREQUAL "platforms/qwindows.dll")
            message(FATAL_ERROR "${QT}/plugins/${p} is missing: this Qt cannot open windows on Windows")
        endif()
        continue()
    endif()
    get_filename_component(sub "${p}" DIRECTORY)
    file(COPY "${QT}/plugins/${p}" DESTINATION "${dest}/${sub}")
    list(APPEND queue "${dest}/${p}")
endforeach()

# Where imported DLLs are looked for.
set(dirs "${QT}/bin")
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CXX}" -print-file-name=${runtime} OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(dir "${found}" DIRECTORY)
    get_filename_component(dir "${dir}" REALPATH)
    list(APPEND dirs "${dir}")
endforeach()
file(GLOB wine_dirs LIST_DIRECTORIES true /usr/lib/*/wine/x86_64-windows)
set(system)
foreach(dir ${wine_dirs})
    file(GLOB names RELATIVE "${dir}" "${dir}/*.dll")
    list(APPEND system ${names})
endforeach()
string(TOLOWER "${system}" system)

set(copied)
while(queue)
    list(POP_FRONT queue file)
    execute_process(COMMAND "${OBJDUMP}" -p "${file}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${OBJDUMP} cannot read ${file}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    foreach(line ${imports})
        string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
        string(STRIP "${dll}" dll)
        string(TOLOWER "${dll}" lower)
        if(lower IN_LIST copied)
            continue()
        endif()
        set(source)
        foreach(dir ${dirs})
            if(EXISTS "${dir}/${dll}")
                set(source "${dir}/${dll}")
                break()
            endif()
        endforeach()
        if(source)
            file(COPY "${source}" DESTINATION "${dest}")
            list(APPEND copied "${lower}")
            list(APPEND queue "${dest}/${dll}")
        elseif(NOT lower IN_LIST system AND NOT lower MATCHES "^(api|ext)-ms-")
            get_filename_component(who "${file}" NAME)
            message(FATAL_ERROR "${dll}, which ${who} imports, is neither Qt's, the compiler's runtime nor Windows' own")
        endif()
    endforeach()
endwhile()

# Stripped: the symbol tables and debug information are for a developer's
# debugger; Windows loads a program by its import and export tables, which stay.
file(GLOB_RECURSE binaries "${dest}/*.exe" "${dest}/*.dll")
set(before 0)
set(after 0)
foreach(b ${binaries})
    file(SIZE "${b}" size)
    math(EXPR before "${before} + ${size}")
    if(b MATCHES "\\.exe$")
        set(how --strip-all)
    else()
        set(how --strip-unneeded)
    endif()
    execute_process(COMMAND "${STRIP}" ${how} "${b}" RESULT_VARIABLE failed ERROR_VARIABLE errors)
    if(failed)
        message(FATAL_ERROR "${STRIP} ${how} ${b}: ${errors}")
    endif()
    file(SIZE "${b}" size)
    math(EXPR after "${after} + ${size}")
endforeach()
math(EXPR before_kb "${before} / 1024")
math(EXPR after_kb "${after} / 1024")
message(STATUS "${ZIP}: programs and DLLs ${before_kb} KiB, stripped ${after_kb} KiB")

file(COPY "${PRODUCT}/" DESTINATION "${dest}")
file(COPY "${README}" DESTINATION "${dest}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip "${NAME}"
                WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${ZIP} could not be written")
endif()
list(SORT copied)
string(REPLACE ";" ", " copied "${copied}")
message(STATUS "${ZIP}: DLLs ${copied}")
