// Every refusal of a run also says on standard error which file it is about and what is wrong
// with it, as a person reads it: "quarnel: w.skl: line 1204: the file ends inside frame 12".
// Standard output keeps the messages scripts have always read there, byte for byte; this line
// is said beside them.
#pragma once

#include <string>

// The file the run reads: refusals that come from its contents name it.
void SetInputFileForRefusals(const std::string& path);
const std::string& InputFileForRefusals();

// "quarnel: FILE: WHAT" (without FILE when it is empty) and a line feed on standard error, every
// byte that is not printable shown escaped (EscapedForLine).
void SayRefusal(const std::string& file, const std::string& what);

// text as one line a terminal shows as it is: control bytes, DEL, a backslash and bytes that
// are not part of a UTF-8 character are written as \n, \t, \r, \\ or \xHH; the rest stays.
std::string EscapedForLine(const std::string& text);

// A refusal's standard-output message as the standard-error line says it: without its line
// feed, "Line 12: ..." as "line 12: ...", and a first capital letter made small.
std::string RefusalDetail(const std::string& message);
