// What the exporter tells the host about itself.
#include "Brantwick.h"
#include "SceneEnum.h"

// Gives the host fixed answers about the exporter and forwards the export call itself to
// ExportScene.
Brantwick::Brantwick() = default;

// Defined here, with SceneEnum.h included, because destroying the sceneEnum pointer needs the
// complete type.
Brantwick::~Brantwick() = default;

int Brantwick::ExtCount() { return 1; }

// Index 0 is the only one with an extension, in step with the count of 1 from ExtCount.
const char* Brantwick::Ext(int n) { return n == 0 ? "skl" : ""; }

const char* Brantwick::LongDesc() { return "Skeleton export"; }

const char* Brantwick::ShortDesc() { return "Skeleton export"; }

const char* Brantwick::AuthorName() { return "The Quarnel developers"; }

const char* Brantwick::CopyrightMessage() { return "Copyright (c) The Quarnel developers"; }

const char* Brantwick::OtherMessage1() { return ""; }

const char* Brantwick::OtherMessage2() { return ""; }

unsigned int Brantwick::Version() { return 100; }

void Brantwick::ShowAbout(WindowHandle) {}

// Returns 1 for a written file and also for a cancelled run.
int Brantwick::DoExport(const char* name, ExportInterface* exportInterface,
                        HostInterface* hostInterface, bool suppressPrompts, unsigned options) {
  return ExportScene(name, exportInterface, hostInterface, suppressPrompts, options);
}

bool Brantwick::SupportsOptions(int, unsigned) { return false; }
