// Writing a character's files as one set: every file is made in a work folder beside the
// output and moved into place only once all of them are complete, so that a failed or
// interrupted run leaves the character that stood at the path whole, and nothing of its own
// beside it.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CharacterSet {
 public:
  // outputFolder is created when missing (and removed again, if left empty, when the run fails).
  CharacterSet() = default;
  ~CharacterSet();  // removes the work folder, and with it every file not placed
  CharacterSet(const CharacterSet&) = delete;
  CharacterSet& operator=(const CharacterSet&) = delete;

  // Makes the work folder `.NAME.quarnel-character-PID-XXXXXX` in outputFolder, after removing
  // what runs of this name that no longer exist left there; false with reason set when it
  // cannot.
  bool Open(const std::string& outputFolder, const std::string& name, std::string& reason);
  const std::string& WorkFolder() const { return work_; }

  // Moves each (file in the work folder, path) pair into place. Every path is checked before
  // anything moves; a move that fails puts back what each earlier one replaced. What stands at
  // a path is treated as every output of the project treats it: a file is replaced (keeping its
  // permission bits), a symbolic link keeps standing and its target is replaced, a device or a
  // FIFO is written into. False with reason set (naming the path) when the set was not placed.
  bool Place(const std::vector<std::pair<std::string, std::string>>& moves, std::string& reason);

 private:
  void RemoveCreatedFolders();

  std::string work_;
  std::vector<std::string> createdFolders_;  // made by Open, deepest last
  bool placed_ = false;
};

// The clips a reader takes for the character at `character` (OUTDIR/NAME) that are not among
// `written`, in file-name order.
std::vector<std::string> ClipsNotWritten(const std::string& character,
                                         const std::vector<std::string>& written);
