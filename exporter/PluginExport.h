// Marks the few names the library shows its host; everything else stays inside it.
#pragma once

#define PLUGIN_EXPORT __attribute__((visibility("default")))
