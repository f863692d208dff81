// The version of the project every program of it is built from, as the build names it.
#pragma once

const char* ProjectVersion();
