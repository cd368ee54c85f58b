# cpack -G DEB from the build tree, then read the package's fields and contents back.
# -DBUILD_DIR=<build tree> -DCPACK=<cpack> -DOUT=<scratch directory>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G DEB -B ${OUT} --config ${BUILD_DIR}/CPackConfig.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB debs ${OUT}/tagwright_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one tagwright_*.deb in ${OUT}, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb --field ${debs} Package Depends Maintainer OUTPUT_VARIABLE fields)
foreach(want "Package: tagwright" "libcanberra0" "libqt6widgets6" "libqt6sql6-sqlite" "libpq5" "Maintainer: ")
  string(FIND "${fields}" "${want}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "the package's fields lack \"${want}\":\n${fields}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents)
foreach(f usr/bin/tagwright usr/bin/tagwright-cli usr/share/tagwright/sounds/start.wav
          usr/share/tagwright/sounds/end.wav usr/share/applications/tagwright.desktop)
  string(FIND "${contents}" "./${f}\n" at)
  if(at EQUAL -1)
    message(SEND_ERROR "the package lacks /${f}:\n${contents}")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
