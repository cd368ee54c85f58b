# cmake --install into a fresh prefix, then look for every file a desktop needs from it.
# -DBUILD_DIR=<build tree> -DSOURCE_DIR=<sources> -DPREFIX=<where to install>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(expected bin/tagwright bin/tagwright-cli share/tagwright/sounds/start.wav
             share/tagwright/sounds/end.wav share/tagwright/stock/catalogue.tsv
             share/applications/tagwright.desktop)
if(EXISTS ${SOURCE_DIR}/resources/tagwright.svg)
  list(APPEND expected share/icons/hicolor/scalable/apps/tagwright.svg)
endif()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${f})
    message(SEND_ERROR "not installed: ${f}")
  endif()
endforeach()

foreach(name start end)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/sounds/${name}.wav
                          ${PREFIX}/share/tagwright/sounds/${name}.wav RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(SEND_ERROR "installed ${name}.wav differs from the source")
  endif()
endforeach()

# The installed programs run from their new place (the window needs a display; the tool not).
execute_process(COMMAND ${PREFIX}/bin/tagwright-cli encode "TAGWRIGHT"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out STREQUAL "")
  message(SEND_ERROR "installed tagwright-cli does not run: ${rc} ${err}")
endif()

file(STRINGS ${PREFIX}/share/applications/tagwright.desktop entry)
foreach(line "Name=Tagwright" "Exec=tagwright" "Icon=tagwright" "Categories=Office;")
  if(NOT line IN_LIST entry)
    message(SEND_ERROR "tagwright.desktop lacks ${line}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/tagwright.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(SEND_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
