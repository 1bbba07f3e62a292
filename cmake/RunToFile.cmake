# cmake -DOUTPUT=FILE -P RunToFile.cmake -- PROGRAM ARGS...
# Runs PROGRAM with ARGS and writes what it prints to FILE; fails the build
# step (and leaves no FILE behind) when the program fails.
set(_cmd)
set(_take OFF)
math(EXPR _last "${CMAKE_ARGC} - 1")
foreach(i RANGE 0 ${_last})
    if(_take)
        list(APPEND _cmd "${CMAKE_ARGV${i}}")
    elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
        set(_take ON)
    endif()
endforeach()
execute_process(COMMAND ${_cmd} OUTPUT_FILE "${OUTPUT}.part" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    file(REMOVE "${OUTPUT}.part")
    message(FATAL_ERROR "${_cmd} failed (${_rc})")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
