# vardle_library(NAME DEPS <libs...> [UPCALLS <libs...>])
#
# One static library from every .cpp in the calling folder. DEPS are the
# lower layers the library is built on. UPCALLS name higher subsystems the
# library calls into (the start-up, the mode table and the in-game
# initialisation reach up into the subsystems that own modes and steps);
# they are linked the same way but kept apart so the layering stays readable.
function(vardle_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;UPCALLS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  foreach(up IN LISTS ARG_UPCALLS)
    target_link_libraries(${name} PUBLIC $<TARGET_NAME_IF_EXISTS:${up}>)
  endforeach()
  set_target_properties(${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 5)
endfunction()
