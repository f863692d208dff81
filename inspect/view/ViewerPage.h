// The self-contained page quarnel-view writes: the built viewer page with a character's game
// files packed into it, so that it opens from disk with no server and no network.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

struct PackedFile {
  std::string kind;   // "mds", "mdm" or "mda"
  std::string name;   // the file's name, as the page shows it
  std::string clip;   // for a .mda, the clip's name
  std::string bytes;  // the file's contents as read
};

// Where the viewer page marks the place for the packed files.
extern const char kFilesMarker[];

// The viewer page with files packed at its marker, as a script element holding
// {"name": NAME, "files": [{"kind": "mds", "name": FILE, "bytes": BASE64},
// {"kind": "mda", "name": FILE, "clip": CLIP, "bytes": BASE64}, ...]}, in the order given.
// False, with reason set, when the page has no marker or more than one (it is not the viewer
// page, or it is damaged).
bool PackFilesIntoPage(const std::string& page, const std::string& name,
                       const std::vector<PackedFile>& files, std::string& packed,
                       std::string& reason);

// Whether the page has the one marker the files go at; reason says why not.
bool HasOneFilesMarker(const std::string& page, std::string& reason);

// The same page written to out as it is made: the files' base64 text never stands whole in
// memory, so a page of a large mesh takes little more than its files. The page must have one
// marker (HasOneFilesMarker).
void WritePackedPage(const std::string& page, const std::string& name,
                     const std::vector<PackedFile>& files, std::FILE* out);

// The value as JSON that can stand inside a script element: '<' written as \u003c so that no
// "</script" or "<!--" forms, and bytes that are not UTF-8 in its strings replaced by U+FFFD.
std::string JsonInScript(const nlohmann::ordered_json& value);

// Where the viewer page is for a program at programPath: beside it (the build tree), then
// ../share/quarnel/viewer.html (an installed tree). The first that exists, or "" for none;
// searched lists the places looked at, for the message.
std::string FindViewerPage(const std::string& programPath, std::vector<std::string>& searched);
