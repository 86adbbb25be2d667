# Precompiled headers with clang: the standard library's, Qt's and GoogleTest's headers that
# nearly every unit includes are parsed once per target instead of once per unit (a third of a
# sanitized test unit's compile time). Our own headers stay out, so that an edit of one rebuilds
# only the units that include it. gcc's precompiled headers are not worth it here: each unit reads
# the whole file (130 to 210 MB), and the build took longer in all. The ThreadSanitizer build of
# scripts/test.sh (gcc) goes without, and without unity batches, so that a unit that forgets an
# include still fails one build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(pch_default ON)
else()
  set(pch_default OFF)
endif()
option(QUINDLE_PCH "Precompile the standard, Qt and GoogleTest headers of the larger targets" ${pch_default})

set(QUINDLE_PCH_CORE <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <string>
  <utility> <vector> <QByteArray> <QList> <QObject> <QString> <QStringList>)
set(QUINDLE_PCH_GUI ${QUINDLE_PCH_CORE} <QColor> <QFont> <QImage> <QPainter> <QPainterPath> <QPointF>
  <QRectF> <QTransform>)
set(QUINDLE_PCH_WIDGETS ${QUINDLE_PCH_GUI} <QApplication> <QComboBox> <QDialog> <QLabel> <QLineEdit>
  <QPushButton> <QWidget>)
set(QUINDLE_PCH_TESTS ${QUINDLE_PCH_WIDGETS} <QTest> <gtest/gtest.h>)

# A target of a few units gains nothing: its header costs about as much as one unit.
set(QUINDLE_PCH_MIN_UNITS 3)

# ccache caches units built with a precompiled header only when it may take the header's defines
# and time macros on trust and the header is as new as the build (see its manual, "Precompiled
# headers"); clang's header must carry no time stamp.
if(QUINDLE_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# quindle_precompile(CORE|GUI|WIDGETS|TESTS target...): each target of QUINDLE_PCH_MIN_UNITS units
# or more precompiles the headers of that level (CORE needs Qt Core alone, GUI Qt Gui, WIDGETS
# Qt Widgets, TESTS also Qt Test and GoogleTest).
function(quindle_precompile level)
  if(NOT QUINDLE_PCH)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources units)
    if(units LESS QUINDLE_PCH_MIN_UNITS)
      continue()
    endif()
    target_precompile_headers(${target} PRIVATE ${QUINDLE_PCH_${level}})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endforeach()
endfunction()
