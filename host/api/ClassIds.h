// Class identities: a super class id (the kind of plug-in or object) and a two-word class id.
#pragma once

#include <cstdint>

using SuperClassId = std::uint32_t;

struct ClassId {
  std::uint32_t a = 0;
  std::uint32_t b = 0;
};

inline bool operator==(const ClassId& x, const ClassId& y) { return x.a == y.a && x.b == y.b; }
inline bool operator!=(const ClassId& x, const ClassId& y) { return !(x == y); }

// Super classes the plug-in and the scene use.
constexpr SuperClassId kDerivedObjectSuperClass = 2;    // an object that holds modifiers
constexpr SuperClassId kSceneExportSuperClass = 0xA20;  // scene exporters
constexpr SuperClassId kGeometrySuperClass = 0x41;      // our scene's mesh and bone geometry
constexpr SuperClassId kHelperSuperClass = 0x42;        // our scene's helper (null) objects

// The triangle mesh class that objects are converted to for reading.
constexpr ClassId triObjectClassID{0x54524931u, 0u};
