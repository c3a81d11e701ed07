# Writes the bash completion of orvant-cli: the completion code of orvant-cli.bash.in with the
# tables that it completes from, read from the built program's help texts. The commands are
# those that `orvant-cli --help` lists; each command's options, the kind of value each takes and
# its operands come from the usage at the head of its `COMMAND --help`, so a command or an option
# added to the program is completed at the next build.
#
#   cmake -DCLI=path/to/orvant-cli -DTEMPLATE=orvant-cli.bash.in -DOUTPUT=orvant-cli -P CompletionFromHelp.cmake
#
# The kinds: dir (a directory), file (a file), market (a file of the --data directory), value
# (anything: nothing is offered), flag (an option without a value). An operand kind ending in
# "..." may repeat.
foreach(variable CLI TEMPLATE OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CompletionFromHelp.cmake needs -D${variable}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/HelpTexts.cmake)

# The kind of a usage's placeholder: DIR and FILE say what they are, IN.csv and OUT.DAT are files.
function(placeholder_kind out word has_data)
  if(word STREQUAL "DIR")
    set(kind dir)
  elseif(word STREQUAL "FILE" AND has_data)
    set(kind market)  # a bare name of a file in the data directory
  elseif(word STREQUAL "FILE" OR word MATCHES "^[A-Z]+\\.[A-Za-z]+$")
    set(kind file)
  else()
    set(kind value)
  endif()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# A usage word without what closes it: "FILE)..." is FILE and ")...".
function(split_closing name_out tail_out word)
  if(word MATCHES "^(.*[^}.)])([}.)]*)$")
    set(${name_out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    set(${tail_out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
  else()
    set(${name_out} "${word}" PARENT_SCOPE)
    set(${tail_out} "" PARENT_SCOPE)
  endif()
endfunction()

# The options ("--name=kind ...") and the operands ("kind ...") of one command's usage.
function(usage_table options_out operands_out usage command)
  string(REPLACE ";" " " usage "${usage}")
  string(REGEX REPLACE "^usage: [^ ]+ ${command} ?" "" usage "${usage}")
  # Square brackets would hold a CMake list together: braces stand for them here.
  string(REPLACE "[" "{" usage "${usage}")
  string(REPLACE "]" "}" usage "${usage}")
  string(REPLACE " " ";" tokens "${usage}")
  set(has_data FALSE)
  if(usage MATCHES "(^|[{( ])--data ")
    set(has_data TRUE)
  endif()
  set(options "")
  set(operands "")
  list(LENGTH tokens count)
  set(i 0)
  while(i LESS count)
    list(GET tokens ${i} token)
    math(EXPR i "${i} + 1")
    string(REGEX REPLACE "^[{(|]+" "" token "${token}")
    if(token STREQUAL "")
      continue()
    endif()
    split_closing(name tail "${token}")
    if(name MATCHES "^--")
      set(kind flag)
      if(NOT tail MATCHES "[})]" AND i LESS count)
        list(GET tokens ${i} next)
        if(NOT next MATCHES "^[-{(|]")
          math(EXPR i "${i} + 1")
          split_closing(next next_tail "${next}")
          placeholder_kind(kind "${next}" FALSE)  # FILE names a file here
        endif()
      endif()
      list(APPEND options "${name}=${kind}")
    else()
      placeholder_kind(kind "${name}" ${has_data})
      if(tail MATCHES "\\.\\.\\.")
        string(APPEND kind "...")
      endif()
      list(APPEND operands ${kind})
    endif()
  endwhile()
  list(APPEND options "--help=flag")
  list(REMOVE_DUPLICATES options)
  string(JOIN " " options ${options})
  string(JOIN " " operands ${operands})
  set(${options_out} "${options}" PARENT_SCOPE)
  set(${operands_out} "${operands}" PARENT_SCOPE)
endfunction()

orvant_help_text(program_help ${CLI})
orvant_help_commands(commands "${program_help}")
string(JOIN " " command_words ${commands})
set(options_cases "")
set(operands_cases "")
foreach(command IN LISTS commands)
  orvant_help_text(help ${CLI} ${command})
  orvant_help_usage(usage "${help}")
  usage_table(options operands "${usage}" ${command})
  string(APPEND options_cases "    ${command}) echo \"${options}\" ;;\n")
  string(APPEND operands_cases "    ${command}) echo \"${operands}\" ;;\n")
endforeach()

set(ORVANT_COMPLETION_TABLES "# The commands, as `orvant-cli --help` lists them.
_orvant_cli_commands=\"${command_words}\"

# The options of a command, each with the kind of its value.
_orvant_cli_options() {
  case $1 in
${options_cases}  esac
}

# The kinds of a command's operands, in order.
_orvant_cli_operands() {
  case $1 in
${operands_cases}  esac
}")
configure_file(${TEMPLATE} ${OUTPUT}.new @ONLY)
file(RENAME ${OUTPUT}.new ${OUTPUT})
