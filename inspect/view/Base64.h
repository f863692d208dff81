// Base64 (the standard alphabet, with padding), for packing binary files into a text page.
#pragma once

#include <cstddef>
#include <string>

std::string EncodeBase64(const unsigned char* data, std::size_t size);

// The same text appended to out, in place: no string of its own to copy.
void AppendBase64(const unsigned char* data, std::size_t size, std::string& out);
