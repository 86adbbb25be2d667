# The API reference of the installed headers, made by Doxygen when it is found:
#   cmake --build build --target docs_api      -> build/docs/api/html/index.html
# cmake --install makes it too (when a header changed since) and installs it in
# <prefix>/share/doc/quindle/api. The test run builds it and fails on any Doxygen warning, on a
# start page that does not list the libraries, and on a page of a header that is not installed
# (cmake/RunDoxygen.cmake).
find_package(Doxygen)
if(NOT DOXYGEN_FOUND)
  return()
endif()

set(QUINDLE_API_DOCS_DIR ${CMAKE_BINARY_DIR}/docs/api)
# The headers the package installs (cmake/QuindleInstall.cmake), the version header the build
# makes, and the start page.
set(QUINDLE_API_DOCS_INPUT "")
set(QUINDLE_API_DOCS_EXCLUDE "")
set(headers "")
foreach(dir IN LISTS QUINDLE_HEADER_FOLDERS)
  string(APPEND QUINDLE_API_DOCS_INPUT " ${CMAKE_SOURCE_DIR}/${dir}")
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(APPEND headers ${found})
endforeach()
foreach(header IN LISTS QUINDLE_PRIVATE_HEADERS)
  string(APPEND QUINDLE_API_DOCS_EXCLUDE " */${header}")
endforeach()
set(main_page ${CMAKE_SOURCE_DIR}/docs/api/MainPage.md)
string(APPEND QUINDLE_API_DOCS_INPUT " ${CMAKE_BINARY_DIR}/generated/rtl/Zor.LibVersion.h ${main_page}")
configure_file(${CMAKE_SOURCE_DIR}/docs/api/Doxyfile.in ${QUINDLE_API_DOCS_DIR}/Doxyfile @ONLY)

set(run_doxygen ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE} -DDOXYFILE=${QUINDLE_API_DOCS_DIR}/Doxyfile
  -DLOG=${QUINDLE_API_DOCS_DIR}/warnings.log -P ${CMAKE_SOURCE_DIR}/cmake/RunDoxygen.cmake)
add_custom_command(OUTPUT ${QUINDLE_API_DOCS_DIR}/html/index.html
  COMMAND ${run_doxygen}
  DEPENDS ${headers} ${main_page} ${CMAKE_SOURCE_DIR}/docs/api/DocComments.sed
    ${QUINDLE_API_DOCS_DIR}/Doxyfile ${CMAKE_BINARY_DIR}/generated/rtl/Zor.LibVersion.h
  COMMENT "Writing the API reference to ${QUINDLE_API_DOCS_DIR}/html" VERBATIM)
add_custom_target(docs_api DEPENDS ${QUINDLE_API_DOCS_DIR}/html/index.html)

# The reference goes with the package: an install first brings it up to date.
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\" --target docs_api
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR \"The API reference could not be made\")
endif()")
install(DIRECTORY ${QUINDLE_API_DOCS_DIR}/html/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/api)

# It reads the headers alone: a sanitizer build leaves it to the plain one.
if(QUINDLE_BUILD_TESTS AND NOT QUINDLE_SANITIZE AND NOT QUINDLE_TSAN)
  # The start page lists the libraries; the headers kept private have no page.
  set(private_pages "")
  foreach(header IN LISTS QUINDLE_PRIVATE_HEADERS)
    string(REPLACE "." "_8" page ${header})
    list(APPEND private_pages ${page}.html)
  endforeach()
  add_test(NAME Docs.ApiReferenceHasNoWarnings
    COMMAND ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE} -DDOXYFILE=${QUINDLE_API_DOCS_DIR}/Doxyfile
      -DLOG=${QUINDLE_API_DOCS_DIR}/warnings.log -DSTRICT=ON "-DSTART_PAGE_NAMES=${QUINDLE_LIBRARIES}"
      "-DNO_PAGES=${private_pages}" -P ${CMAKE_SOURCE_DIR}/cmake/RunDoxygen.cmake)
  # The install test installs the same pages.
  set_tests_properties(Docs.ApiReferenceHasNoWarnings PROPERTIES TIMEOUT 300 RESOURCE_LOCK quindle_api_docs)
endif()
