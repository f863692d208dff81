// Where a program that runs the import in a process of its own (brantwick) has assimp's reader
// note that it is at work, so that a crash in the middle of it can be put down to the file
// being read rather than to the program.
#pragma once

#include <csignal>

// flag is set while assimp reads a file and cleared after; nullptr (the default) watches nothing.
// It should live in memory the watching process shares.
void WatchSceneReading(volatile std::sig_atomic_t* flag);

// Marks the reading for the scope's life.
class SceneReading {
 public:
  SceneReading();
  ~SceneReading();
  SceneReading(const SceneReading&) = delete;
  SceneReading& operator=(const SceneReading&) = delete;
};
