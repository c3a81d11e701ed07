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
cmake_minimum_required(VERSION 3.25)
foreach(variable CLI TEMPLATE OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CompletionFromHelp.cmake needs -D${variable}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/HelpTexts.cmake)

# The kind of a placeholder: DIR and FOLDER are directories; FILE and MARKET of a command with a
# data directory are market files of it; FILE, OUT and names such as IN.csv are files.
function(placeholder_kind out word has_data)
  if(word MATCHES "^(DIR|FOLDER)$")
    set(kind dir)
  elseif(word MATCHES "^(FILE|MARKET)$" AND has_data)
    set(kind market)  # a bare name of a file in the data directory
  elseif(word MATCHES "^(FILE|OUT)$" OR word MATCHES "^[A-Z]+\\.[A-Za-z]+$")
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

# Records an option in the lists `names` and `kinds` of the caller; a value that one place of
# the help gives it wins over another place's mention without one.
macro(record_option name kind)
  list(FIND names "${name}" at)
  if(at LESS 0)
    list(APPEND names "${name}")
    list(APPEND kinds "${kind}")
  elseif(NOT "${kind}" STREQUAL "flag")
    list(GET kinds ${at} known)
    if(known STREQUAL "flag")
      list(REMOVE_AT kinds ${at})
      list(INSERT kinds ${at} "${kind}")
    endif()
  endif()
endmacro()

# The options ("--name=kind ...") and the operands ("kind ...") of one command's help: the
# options and operands of its usage, and the options that its text lists at the start of a line
# ("  --name VALUE  what it does"), which a usage may sum up as [OPTIONS].
function(command_table options_out operands_out help command)
  orvant_help_usage(usage "${help}")
  string(REPLACE ";" " " usage "${usage}")
  string(REGEX REPLACE "^usage: [^ ]+ ${command} ?" "" usage "${usage}")
  # Square brackets would hold a CMake list together: braces stand for them here.
  string(REPLACE "[" "{" usage "${usage}")
  string(REPLACE "]" "}" usage "${usage}")
  string(REPLACE "|--" " | --" usage "${usage}")  # (--png|--svg) is two options
  string(REPLACE " " ";" tokens "${usage}")
  set(has_data FALSE)
  if(usage MATCHES "(^|[{( ])--data ")
    set(has_data TRUE)
  endif()
  set(names "")
  set(kinds "")
  set(operands "")
  set(group "")  # the options of the group "( ... )" being read
  list(LENGTH tokens count)
  set(i 0)
  while(i LESS count)
    list(GET tokens ${i} token)
    math(EXPR i "${i} + 1")
    if(token MATCHES "^[{]*[(]")
      set(group "")
    endif()
    string(REGEX REPLACE "^[{(|]+" "" token "${token}")
    split_closing(name tail "${token}")
    if(name STREQUAL "" OR name STREQUAL "--" OR name STREQUAL "OPTIONS")
      continue()  # "[--]" ends the options; "[OPTIONS]" stands for those the text lists
    endif()
    set(next "")
    if(i LESS count)
      list(GET tokens ${i} next)
    endif()
    set(takes_next FALSE)
    if(NOT next STREQUAL "" AND NOT next MATCHES "^[-{(|]")
      set(takes_next TRUE)
    endif()
    if(name MATCHES "^--")
      list(APPEND group "${name}")
      set(kind flag)
      if(takes_next AND NOT tail MATCHES "[})]")
        math(EXPR i "${i} + 1")
        split_closing(value value_tail "${next}")
        placeholder_kind(kind "${value}" FALSE)  # FILE names a file here
        record_option("${name}" ${kind})
      elseif(takes_next AND tail MATCHES "[)]")
        # "(--png|--svg|--pdf) OUT": the placeholder after a group is the value of each option.
        math(EXPR i "${i} + 1")
        split_closing(value value_tail "${next}")
        placeholder_kind(kind "${value}" FALSE)
        foreach(member IN LISTS group)
          record_option("${member}" ${kind})
        endforeach()
      else()
        record_option("${name}" flag)
      endif()
    else()
      placeholder_kind(kind "${name}" ${has_data})
      if(tail MATCHES "\\.\\.\\.")
        string(APPEND kind "...")
      endif()
      list(APPEND operands ${kind})
    endif()
  endwhile()
  string(REPLACE ";" "," help "${help}")
  string(REGEX MATCHALL "\n  --[a-z][a-z0-9-]*( [A-Z][^] \n,]*)?" listed "${help}")
  foreach(line IN LISTS listed)
    string(STRIP "${line}" line)
    if(line MATCHES "^(--[a-z0-9-]+) (.+)$")
      placeholder_kind(kind "${CMAKE_MATCH_2}" FALSE)
      record_option("${CMAKE_MATCH_1}" ${kind})
    else()
      record_option("${line}" flag)
    endif()
  endforeach()
  record_option(--help flag)
  set(options "")
  foreach(name kind IN ZIP_LISTS names kinds)
    list(APPEND options "${name}=${kind}")
  endforeach()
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
  command_table(options operands "${help}" ${command})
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
