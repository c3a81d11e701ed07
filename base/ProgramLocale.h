#pragma once
// The C library's rules for both programs: letter case, character classes, number conversions
// and the system's messages (strerror) are those of the "C" locale, whatever the user's locale.
// The files the program reads and writes are the same for every user: in a Turkish locale "I"
// is not the capital of "i", in a German one the decimal point is a comma. Qt reads the user's
// language from the environment on its own and is not touched.
//
// Called at the start of orvant-cli and, in the desktop program and every Qt front end, right
// after Qt has set the locale from the environment.
void UseProgramLocale();
