# Reading orvant-cli's own help: the program's `--help` and each command's `COMMAND --help`, so
# that what is made from them (the manual page, the shell completion) says what the program
# says. Included by the generators that the build runs on the built orvant-cli.

# Runs `${cli} ARGS... --help` and sets `out` to its text; a help that fails stops the build.
function(orvant_help_text out cli)
  execute_process(COMMAND ${cli} ${ARGN} --help RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR text STREQUAL "")
    string(JOIN " " words ${ARGN})
    message(FATAL_ERROR "${cli} ${words} --help did not give its help (exit status ${status}): ${errors}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The commands that the program's help lists under "Commands:", in its order.
function(orvant_help_commands out text)
  string(FIND "${text}" "\nCommands:\n" start)
  if(start LESS 0)
    message(FATAL_ERROR "orvant-cli --help has no \"Commands:\" section")
  endif()
  string(SUBSTRING "${text}" ${start} -1 section)
  string(SUBSTRING "${section}" 11 -1 section)
  string(FIND "${section}" "\n\n" end)
  if(end GREATER_EQUAL 0)
    string(SUBSTRING "${section}" 0 ${end} section)
  endif()
  # A command's line begins with two blanks and its name; continuation lines begin with more.
  string(REGEX MATCHALL "(^|\n)  [a-z][a-z0-9-]*( |\n|$)" lines "${section}")
  set(commands "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" name)
    list(APPEND commands ${name})
  endforeach()
  if(NOT commands)
    message(FATAL_ERROR "orvant-cli --help lists no command under \"Commands:\"")
  endif()
  set(${out} ${commands} PARENT_SCOPE)
endfunction()

# The usage of a command's help: its text from "usage:" up to the first empty line, on one line.
function(orvant_help_usage out text)
  string(FIND "${text}" "\n\n" end)
  if(end LESS 0)
    set(end -1)
  endif()
  string(SUBSTRING "${text}" 0 ${end} usage)
  if(NOT usage MATCHES "^usage: ")
    message(FATAL_ERROR "a help text does not begin with \"usage: \": ${usage}")
  endif()
  string(REGEX REPLACE "[ \n]+" " " usage "${usage}")
  set(${out} "${usage}" PARENT_SCOPE)
endfunction()
