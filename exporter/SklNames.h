// How names are written into the ".skl" text so the reader takes back exactly one token.
#pragma once

#include <string>

// A name as a token: a double quote or a line end (which the format cannot carry) and the
// byte 0xFF (which ends the reader's input) become underscores; the result is put in double
// quotes when it holds a space or a tab, or "//" or "/*" (which the reader takes for the
// start of a comment outside quotes).
std::string NameToken(const std::string& name);

// A surface keeps its own name when that begins with "tag" or equals "origin" (both in any
// letter case); every other surface is named "surface" and its id.
std::string SurfaceNameToken(int id, const std::string& name);
