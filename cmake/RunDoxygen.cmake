# Runs Doxygen on the API reference's configuration and shows its warnings; with STRICT, a
# warning fails the run (the test Docs.ApiReferenceHasNoWarnings), and so do a start page that
# lacks one of START_PAGE_NAMES and a page that NO_PAGES names.
#   cmake -DDOXYGEN=<doxygen> -DDOXYFILE=<Doxyfile> -DLOG=<its WARN_LOGFILE> [-DSTRICT=ON]
#         [-DSTART_PAGE_NAMES=<names>] [-DNO_PAGES=<html files>] -P RunDoxygen.cmake
get_filename_component(dir ${DOXYFILE} DIRECTORY)
# Written anew: a page of a header that is gone would stay behind.
file(REMOVE_RECURSE ${dir}/html)
file(REMOVE ${LOG})
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE} WORKING_DIRECTORY ${dir}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Doxygen failed (${rc}):\n${out}")
endif()
set(warnings "")
if(EXISTS ${LOG})
  file(READ ${LOG} warnings)
endif()
if(warnings STREQUAL "")
  message(STATUS "The API reference is in ${dir}/html")
elseif(STRICT)
  message(FATAL_ERROR "Doxygen warned about the headers' comments:\n${warnings}")
else()
  message(WARNING "Doxygen warned about the headers' comments:\n${warnings}")
endif()

file(READ ${dir}/html/index.html start)
foreach(name IN LISTS START_PAGE_NAMES)
  if(NOT start MATCHES "${name}")
    message(FATAL_ERROR "The start page of the API reference does not name ${name}")
  endif()
endforeach()
foreach(page IN LISTS NO_PAGES)
  if(EXISTS ${dir}/html/${page})
    message(FATAL_ERROR "The API reference documents a header that is not installed: ${page}")
  endif()
endforeach()
