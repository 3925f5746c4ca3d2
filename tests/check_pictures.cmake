# check_pictures(FIRST SECOND WHAT PICTURE...): each PICTURE of the folder
# FIRST has the same bytes in SECOND (the run made twice); with GOLDEN on,
# each "PICTURE=SHA256" of FIRST must stand in the caller's list `golden`,
# and a change prints the new pairs to put there, after looking at FIRST.
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
function(check_pictures first second what)
  set(failures "")
  foreach(frame IN LISTS ARGN)
    file(SHA256 ${first}/${frame} hash)
    file(SHA256 ${second}/${frame} hash2)
    if(NOT hash STREQUAL hash2)
      message(FATAL_ERROR "the second run's ${frame} differs")
    endif()
    if(GOLDEN AND NOT "${frame}=${hash}" IN_LIST golden)
      list(APPEND failures "${frame}=${hash}")
    endif()
  endforeach()
  if(failures)
    string(JOIN "\n  " failures ${failures})
    message(FATAL_ERROR "${what} pictures differ from their goldens (see ${first}):\n  ${failures}")
  endif()
endfunction()
