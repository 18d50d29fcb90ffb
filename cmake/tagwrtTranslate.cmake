# cmake -DOUTPUT=file -DWRITING=file.new -P tagwrtTranslate.cmake -- tagwrt arguments...
# Runs tagwrt, whose destination is WRITING, a name of its own in OUTPUT's
# folder, and renames it to OUTPUT once the run has succeeded: a build that
# crashes half way (the power, the machine) leaves no part of a
# translation under OUTPUT, with a fresh time stamp, that the next build
# would take as up to date. When tagwrt fails, both are removed, so that no
# stale or partial file is assembled.
cmake_minimum_required(VERSION 3.25)
set(command "")
set(taking OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(taking)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(taking ON)
  endif()
endforeach()
execute_process(COMMAND ${command} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${WRITING}" "${OUTPUT}")
  message(FATAL_ERROR "tagwrt failed (${status}); ${OUTPUT} removed")
endif()
file(RENAME "${WRITING}" "${OUTPUT}")
