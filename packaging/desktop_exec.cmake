# tobble_desktop_exec(<variable> <path>): the path as a desktop entry's Exec
# key holds it. A path of plain characters stays as it is; any other is
# quoted, with " ` $ \ escaped inside the quotes, and then, as the file
# format asks of every string, each backslash doubled; a % (which would start
# a field code) is written %%.
function(tobble_desktop_exec variable path)
  set(exec "${path}")
  if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "\"${exec}\"")
  endif()
  string(REPLACE "%" "%%" exec "${exec}")
  set(${variable} "${exec}" PARENT_SCOPE)
endfunction()
