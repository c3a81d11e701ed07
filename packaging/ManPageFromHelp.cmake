# Writes the manual page orvant-cli(1) from the built program's help texts: the program's
# `--help` is the description, and every command that it lists gets a section holding its
# `COMMAND --help` as the program prints it. A command added to the program's command list is in
# the page at the next build, and the page cannot say anything the help does not.
#
#   cmake -DCLI=path/to/orvant-cli -DOUTPUT=orvant-cli.1 -DVERSION=1.5.0 -DDATE=2026-12-22
#         -P ManPageFromHelp.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable CLI OUTPUT VERSION DATE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ManPageFromHelp.cmake needs -D${variable}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/HelpTexts.cmake)

# Text as roff prints it unchanged: backslashes escaped, every hyphen a real minus (so that options
# copied from the page work), a line that begins with a control character made ordinary.
function(roff_verbatim out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

orvant_help_text(program_help ${CLI})
orvant_help_commands(commands "${program_help}")

# The page's one-line name: the first sentence after the usage, without its full stop.
string(REGEX MATCH "\n\n([^\n]+)" first_paragraph "${program_help}")
string(REGEX REPLACE "\\..*$" "" summary "${CMAKE_MATCH_1}")
if(summary STREQUAL "")
  message(FATAL_ERROR "orvant-cli --help has no line that says what the program is")
endif()
string(SUBSTRING "${summary}" 0 1 initial)
string(TOLOWER "${initial}" initial)
string(SUBSTRING "${summary}" 1 -1 rest)
roff_verbatim(summary "${initial}${rest}")

roff_verbatim(description "${program_help}")
set(page ".\\\" Made by the build from the help texts of orvant-cli; edit those, not this file.
.TH ORVANT\\-CLI 1 \"${DATE}\" \"ORVANT ${VERSION}\" \"User Commands\"
.SH NAME
orvant\\-cli \\- ${summary}
.SH SYNOPSIS
.B orvant\\-cli
.I COMMAND
.RI [ OPTIONS ]...
.br
.B orvant\\-cli
.I COMMAND
.B \\-\\-help
.br
.B orvant\\-cli \\-\\-help
.br
.B orvant\\-cli \\-\\-version
.SH DESCRIPTION
.nf
${description}
.fi
.PP
Each command is explained below by its own help, as
.B orvant\\-cli
.I COMMAND
.B \\-\\-help
prints it.
.SH COMMANDS
")
foreach(command IN LISTS commands)
  orvant_help_text(help ${CLI} ${command})
  roff_verbatim(help "${help}")
  roff_verbatim(title "${command}")
  string(APPEND page ".SS ${title}\n.nf\n${help}\n.fi\n")
endforeach()
string(APPEND page ".SH SEE ALSO
.BR orvant (1)
")
file(WRITE "${OUTPUT}.new" "${page}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
