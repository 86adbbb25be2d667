# Installs the built library into a fresh prefix, moves the prefix elsewhere, and checks that a
# host project builds and runs against it as an application developer builds one:
# - the installed binaries find what they need relative to themselves (no LD_LIBRARY_PATH);
# - no installed header or target asks the host for nlohmann, every header an installed header
#   includes is installed, and the API reference is installed;
# - the host project (tests/install/host) configures with find_package, builds and runs: each
#   bundled sample loaded with its data and exported, every record (the PDF's text read back);
#   a label drawn and saved; the editor and inspector shown (loading the Designer plugin, for
#   shared libraries); and, for static libraries, the same with what they link privately found;
# - the same project as a program of Qt Gui alone, on a machine without the Qt Widgets and Print
#   Support development files (their packages hidden from its configure), builds and runs;
# - the installed command-line tool exports.
# Inputs: BUILD (the library's build folder), HOST (the host project), WORK (a scratch folder),
# HOST_FLAGS (compiler and linker flags of the host: the sanitizers of a sanitizer build),
# SAMPLES (the folder of the bundled samples), SHARED (whether the libraries are shared).
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
unset(ENV{LD_LIBRARY_PATH})
set(ENV{QT_QPA_PLATFORM} offscreen)

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGV}\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# Each installed binary carries a RUNPATH relative to itself, and the loader resolves all it needs.
function(check_finds_its_libraries file)
  execute_process(COMMAND readelf -d ${file} OUTPUT_VARIABLE dynamic)
  if(NOT dynamic MATCHES "RUNPATH\\)[^\n]*\\[\\$ORIGIN")
    message(FATAL_ERROR "${file} has no RUNPATH relative to itself:\n${dynamic}")
  endif()
  execute_process(COMMAND ldd ${file} OUTPUT_VARIABLE needed ERROR_VARIABLE needed)
  if(needed MATCHES "not found")
    message(FATAL_ERROR "${file} does not find all its libraries:\n${needed}")
  endif()
endfunction()

# Stops when a line of one of files matches regex: "<file> <what>: <line>".
function(refuse_lines files regex what)
  foreach(file IN LISTS files)
    file(STRINGS ${file} found REGEX "${regex}")
    if(found)
      message(FATAL_ERROR "${file} ${what}: ${found}")
    endif()
  endforeach()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
file(GLOB programs ${prefix}/lib*/quindle/*.so ${prefix}/lib*/qt6/plugins/designer/libquindle_design.so
  ${prefix}/bin/quindle)
if(SHARED)
  file(GLOB libraries ${prefix}/lib*/libquindle_*.so)
else()
  file(GLOB libraries ${prefix}/lib*/libquindle_*.a)
endif()
list(LENGTH programs program_count)
list(LENGTH libraries library_count)
if(NOT program_count EQUAL 3 OR NOT library_count EQUAL 4)
  message(FATAL_ERROR "expected the print module, the Designer plugin, the tool and four libraries: "
    "${programs} ${libraries}")
endif()
if(SHARED)
  list(APPEND programs ${libraries})
endif()
foreach(file IN LISTS programs)
  check_finds_its_libraries(${file})
endforeach()

# A host needs no nlohmann headers: no installed header includes them, no target asks for them.
file(GLOB_RECURSE headers ${prefix}/include/*.h)
refuse_lines("${headers}" "#[ \t]*include[ \t]*<nlohmann" "includes nlohmann")
file(GLOB targets ${prefix}/lib*/cmake/quindle/*.cmake)
refuse_lines("${targets}" "nlohmann" "asks the host for nlohmann")
# Every header an installed header names is installed: beside it, or from include/quindle.
foreach(header IN LISTS headers)
  get_filename_component(dir ${header} DIRECTORY)
  file(STRINGS ${header} includes REGEX "^#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
    if(NOT EXISTS ${dir}/${name} AND NOT EXISTS ${prefix}/include/quindle/${name})
      message(FATAL_ERROR "${header} includes \"${name}\", which is not installed")
    endif()
  endforeach()
endforeach()
# The build makes the API reference when it found Doxygen.
if(EXISTS ${BUILD}/docs/api/Doxyfile AND NOT EXISTS ${prefix}/share/doc/quindle/api/index.html)
  message(FATAL_ERROR "the API reference is not installed in share/doc/quindle/api")
endif()

# A prefix is not tied to its place: everything below runs from a moved one.
set(moved ${WORK}/moved)
file(RENAME ${prefix} ${moved})
find_program(PDFTOTEXT pdftotext)
if(NOT PDFTOTEXT)
  message(FATAL_ERROR "pdftotext reads the exported PDFs back: install poppler-utils")
endif()

# Builds the host project in folder against the moved prefix, with the arguments given.
function(build_host folder)
  run(${CMAKE_COMMAND} -S ${HOST} -B ${folder} -DCMAKE_PREFIX_PATH=${moved} -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS=${HOST_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${HOST_FLAGS}" ${ARGN})
  run(${CMAKE_COMMAND} --build ${folder})
endfunction()

# The host's sample_host in folder exports each bundled sample with every record of its CSV: the
# name of each product is in the PDF's text, and it says nothing else, also where no runtime
# folder is set (as under cron or in a container).
function(export_samples folder)
  file(STRINGS ${SAMPLES}/products.csv records)
  list(POP_FRONT records) # the header
  unset(ENV{XDG_RUNTIME_DIR})
  foreach(sample qr products)
    set(pdf ${folder}/${sample}.pdf)
    run(${folder}/sample_host ${SAMPLES}/${sample}.json ${pdf})
    list(LENGTH records count)
    if(NOT output STREQUAL "exported ${count} labels\n")
      message(FATAL_ERROR "${sample}.json exported other than ${count} labels: ${output}")
    endif()
    run(${PDFTOTEXT} -raw ${pdf} -)
    string(REGEX REPLACE "[ \t\r\n]+" " " text "${output}")
    foreach(record IN LISTS records)
      string(REGEX REPLACE "^\"([^\"]*)\".*" "\\1" name "${record}")
      string(FIND "${text}" "${name}" at)
      if(at LESS 0)
        message(FATAL_ERROR "the PDF of ${sample}.json does not hold the record \"${name}\": ${text}")
      endif()
    endforeach()
  endforeach()
endfunction()

build_host(${WORK}/host)
export_samples(${WORK}/host)
run(${WORK}/host/export_host ${WORK}/saved.json)
file(READ ${WORK}/saved.json saved)
if(NOT saved MATCHES "\"Installed\"")
  message(FATAL_ERROR "the saved label holds no text: ${saved}")
endif()
# The plugin links the libraries itself: loaded beside static ones it would bring a second copy.
if(SHARED)
  file(GLOB plugin ${moved}/lib*/qt6/plugins/designer/libquindle_design.so)
endif()
run(${WORK}/host/widgets_host ${plugin})

# A program of Qt Gui alone, where Qt Widgets and Print Support are not installed.
build_host(${WORK}/gui-host -DQUINDLE_HOST_GUI_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Widgets=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6PrintSupport=ON)
export_samples(${WORK}/gui-host)
execute_process(COMMAND ldd ${WORK}/gui-host/sample_host OUTPUT_VARIABLE needed)
if(needed MATCHES "Qt6Widgets|Qt6PrintSupport")
  message(FATAL_ERROR "the program of Qt Gui alone loads Qt Widgets or Print Support:\n${needed}")
endif()

run(${moved}/bin/quindle export ${SAMPLES}/products.json --output ${WORK}/label.pdf --quiet)
if(NOT EXISTS ${WORK}/label.pdf)
  message(FATAL_ERROR "the installed tool wrote no PDF")
endif()
