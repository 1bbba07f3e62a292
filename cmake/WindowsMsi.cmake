# Builds the Windows installer from the zip (cmake -P, run by the windows_msi
# target of cmake/WindowsGui.cmake), so that both hold exactly the same files:
#   ZIP      the zip (cmake/WindowsZip.cmake)   NAME   the folder inside it
#   STAGE    a scratch folder                   MSI    the installer to write
#   VERSION  the product's version (major.minor.patch: what an upgrade compares)
#   WXS      packaging/windows/vorla.wxs        WIXL, WIXL_HEAT  msitools' programs
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${STAGE}")
file(REMOVE "${MSI}")
file(MAKE_DIRECTORY "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${ZIP}" WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE failed)
if(failed OR NOT EXISTS "${STAGE}/${NAME}/vorla.exe")
    message(FATAL_ERROR "${ZIP} could not be unpacked into ${STAGE}, or holds no ${NAME}/vorla.exe")
endif()

# Every file of the folder, one component each (wixl-heat lists them).
file(GLOB_RECURSE files RELATIVE "${STAGE}" "${STAGE}/${NAME}/*")
list(SORT files)
string(REPLACE ";" "\n" list "${files}")
file(WRITE "${STAGE}/files.txt" "${list}\n")
execute_process(COMMAND "${WIXL_HEAT}" -p "${NAME}/" --directory-ref INSTALLDIR --component-group Files
                        --var var.SourceDir --win64
                INPUT_FILE "${STAGE}/files.txt" OUTPUT_FILE "${STAGE}/files.wxs"
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "wixl-heat could not list ${STAGE}/${NAME}")
endif()

# wixl finds files only by relative names: it runs in the stage.
execute_process(COMMAND "${WIXL}" -a x64 -D "SourceDir=${NAME}" -D "Version=${VERSION}" -D Win64=yes
                        -o "${MSI}" "${WXS}" "${STAGE}/files.wxs"
                WORKING_DIRECTORY "${STAGE}"
                RESULT_VARIABLE failed ERROR_VARIABLE errors)
if(failed)
    message(FATAL_ERROR "wixl could not build ${MSI}: ${errors}")
endif()
list(LENGTH files count)
message(STATUS "${MSI}: ${count} files, version ${VERSION}")
