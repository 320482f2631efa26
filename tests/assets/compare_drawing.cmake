# cmake -DDRAW=draw_atlas -DDRAWN=out.bmp -DCOMMITTED=assets/stick.bmp -P compare_drawing.cmake
foreach(var DRAW DRAWN COMMITTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare_drawing: ${var} is not set")
  endif()
endforeach()

file(REMOVE ${DRAWN})
execute_process(COMMAND ${DRAW} ${DRAWN} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "draw_atlas ${DRAWN} failed: ${rc}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DRAWN} ${COMMITTED} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} differs from what draw_atlas draws (${DRAWN}); "
                      "rebuild the target atlas and commit assets/stick.bmp")
endif()
file(REMOVE ${DRAWN})
