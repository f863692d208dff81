// printf-style formatting into a string, for the converter's FormatMessage and the plug-in's
// FormatText: the whole result, however long.
#pragma once

#include <cstdarg>
#include <string>

// The text vsnprintf makes of format and arguments; "" when the format cannot be applied.
// arguments is used up, as vsnprintf uses it.
std::string FormatArguments(const char* format, va_list arguments);
