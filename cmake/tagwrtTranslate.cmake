# cmake -DOUTPUT=file -P tagwrtTranslate.cmake -- tagwrt arguments...
# Runs tagwrt; when it fails, its destination is removed, so that a partial
# translation with a fresh time stamp is never taken as up to date.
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
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "tagwrt failed (${status}); ${OUTPUT} removed")
endif()
