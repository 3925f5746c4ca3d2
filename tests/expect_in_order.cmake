# expect_in_order(NAME TEXT LINE...): each LINE is found in TEXT after the
# one before it; otherwise the run NAME fails, showing its output (and
# naming WORK/NAME.out where the caller kept it there).
function(expect_in_order name text)
  set(rest "${text}")
  foreach(line IN LISTS ARGN)
    string(FIND "${rest}" "${line}" pos)
    if(pos EQUAL -1)
      set(kept "")
      if(EXISTS ${WORK}/${name}.out)
        set(kept " (${WORK}/${name}.out)")
      endif()
      message(FATAL_ERROR "${name}: expected (in order): ${line}\n--- output${kept} ---\n${text}")
    endif()
    string(LENGTH "${line}" len)
    math(EXPR pos "${pos} + ${len}")
    string(SUBSTRING "${rest}" ${pos} -1 rest)
  endforeach()
endfunction()
