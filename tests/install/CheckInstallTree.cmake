# cmake -DBUILD_DIR=... -DPREFIX=... -P CheckInstallTree.cmake
# Installs the build into PREFIX (emptied first) and checks what a desktop expects there.
# The validators run when they are installed (scripts/common.sh installs them).

set(id org.vellumaire.Vellumaire)
set(icon_sides 16 22 24 32 48 64 128 256)
set(expected
  bin/vellumaire
  share/applications/${id}.desktop
  share/doc/vellumaire/changelog.gz
  share/doc/vellumaire/copyright
  share/man/man1/vellumaire.1.gz
  share/metainfo/${id}.metainfo.xml
  share/vellumaire/help/index.html)
foreach(side IN LISTS icon_sides)
  list(APPEND expected share/icons/hicolor/${side}x${side}/apps/${id}.png)
endforeach()
list(SORT expected)

function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "${message}")
endfunction()

# Runs a command; fails with its output unless it exits 0.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    fail("${what} failed (${rc}):\n${out}${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
run("cmake --install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}")

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " got "${installed}")
  string(REPLACE ";" "\n  " want "${expected}")
  fail("installed files differ\nexpected:\n  ${want}\ninstalled:\n  ${got}")
endif()

# Each icon is a PNG of its folder's size (width and height from the IHDR chunk).
foreach(side IN LISTS icon_sides)
  set(icon "${PREFIX}/share/icons/hicolor/${side}x${side}/apps/${id}.png")
  file(READ "${icon}" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 8 width_hex)
  string(SUBSTRING "${head}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL side OR NOT height EQUAL side)
    fail("${icon}: not a ${side} x ${side} PNG (${width} x ${height})")
  endif()
endforeach()

# The installed program answers without a display.
run("vellumaire --version" env -u DISPLAY -u WAYLAND_DISPLAY "${PREFIX}/bin/vellumaire" --version)
if(NOT run_output MATCHES "^Vellumaire [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  fail("unexpected --version output: ${run_output}")
endif()

file(READ "${PREFIX}/share/applications/${id}.desktop" entry)
foreach(line "Exec=vellumaire %f" "Icon=${id}" "Categories=Graphics;Photography;"
             "MimeType=image/jpeg;image/png;image/bmp;image/gif;")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    fail("the desktop entry lacks the line ${line}")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  run("desktop-file-validate" ${DESKTOP_FILE_VALIDATE} "${PREFIX}/share/applications/${id}.desktop")
  if(NOT run_output STREQUAL "")
    fail("desktop-file-validate: ${run_output}")
  endif()
else()
  message(STATUS "desktop-file-validate not installed: the desktop entry is not validated")
endif()

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  run("appstreamcli validate" ${APPSTREAMCLI} validate --no-net "${PREFIX}/share/metainfo/${id}.metainfo.xml")
else()
  message(STATUS "appstreamcli not installed: the metainfo is not validated")
endif()

# The manual page: every style filled in, and groff finds nothing to warn about.
set(page "${PREFIX}/../vellumaire.1")
run("gzip -dc" gzip -dc "${PREFIX}/share/man/man1/vellumaire.1.gz")
set(text "${run_output}")
file(WRITE "${page}" "${text}")
if(text MATCHES "@[A-Z_]+@")
  fail("the manual page has an unfilled placeholder: ${CMAKE_MATCH_0}")
endif()
foreach(heading "SH SILENT MODE" "SH STYLES" "B 29\n" "\\-\\-help" "B \\-silent" "SH EXIT STATUS")
  string(FIND "${text}" "${heading}" at)
  if(at EQUAL -1)
    fail("the manual page lacks ${heading}")
  endif()
endforeach()
find_program(GROFF groff)
if(GROFF)
  execute_process(COMMAND ${GROFF} -man -ww -z "${page}" RESULT_VARIABLE rc ERROR_VARIABLE warnings)
  if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    fail("groff warns about the manual page:\n${warnings}")
  endif()
endif()
