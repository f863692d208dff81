// printf-style formatting into a text of any length: the result is never cut.
#pragma once

#include <string>

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
