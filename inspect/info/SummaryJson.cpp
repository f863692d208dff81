#include "SummaryJson.h"

namespace inspect {
namespace {

using Json = nlohmann::ordered_json;

Json Triple(const Float3& v) { return Json::array({v.x, v.y, v.z}); }

Json FileJson(const GameFileStatus& file) {
  return {{"path", file.path}, {"found", file.found}, {"readable", file.readable},
          {"size", file.size}};
}

Json SkeletonJson(const Skeleton& skeleton) {
  Json bones = Json::array();
  for (const SkeletonBone& bone : skeleton.bones) {
    bones.push_back({{"name", bone.name}, {"parent", bone.parent}});
  }
  return {{"bones", bones}};
}

Json MeshJson(const MeshFacts& mesh) {
  Json surfaces = Json::array();
  for (const SurfaceFacts& surface : mesh.surfaces) {
    surfaces.push_back(
        {{"id", surface.id}, {"vertices", surface.vertices}, {"triangles", surface.triangles}});
  }
  return {{"surfaces", surfaces},
          {"vertices", mesh.vertices},
          {"triangles", mesh.triangles},
          {"weights", mesh.weights},
          {"weightsPerVertex",
           {{"largest", mesh.largestWeightCount}, {"average", mesh.averageWeightCount}}},
          {"weightSums",
           {{"under", kWholeWeightSum},
            {"verticesUnder", mesh.verticesShortOfWholeWeight},
            {"largestShortfall", mesh.largestWeightShortfall}}}};
}

// A clip that could not be read has its name and file only.
Json ClipJson(const LoadedClip& clip, const AnimationFacts& animation) {
  Json json = {{"name", clip.name}, {"file", FileJson(clip.file)}};
  if (!clip.file.readable) {
    return json;
  }
  if (clip.placement.checked) {
    json["placementCheck"] = {{"frames", clip.placement.frames},
                              {"framesChecked", clip.placement.framesChecked}};
  }
  json["frames"] = animation.frames;
  json["bones"] = animation.bones;
  if (animation.frames > 0) {
    json["rootTravel"] = {{"pathLength", animation.rootPathLength},
                          {"net", Triple(animation.rootNetMovement)}};
    json["bounds"] = {{"min", Triple(animation.boundsMin)},
                      {"max", Triple(animation.boundsMax)},
                      {"smallestRadius", animation.smallestRadius},
                      {"largestRadius", animation.largestRadius}};
  }
  return json;
}

Json FindingJson(const Finding& finding) {
  Json json = {{"severity", finding.severity == Severity::Fault ? "fault" : "warning"},
               {"kind", KindName(finding.kind)},
               {"file", finding.file}};
  if (finding.hasOffset) {
    json["offset"] = finding.offset;
  }
  if (!finding.field.empty()) {
    json["field"] = finding.field;
  }
  if (!finding.value.empty()) {
    json["value"] = finding.value;
  }
  json["problem"] = finding.problem;
  json["message"] = DescribeFinding(finding);
  return json;
}

// The kept findings, with the counts of each kind past them, and totals of everything found.
void AddFindings(const Findings& findings, Json& json) {
  Json list = Json::array();
  for (const Finding& finding : findings) {
    list.push_back(FindingJson(finding));
  }
  Json notListed = Json::object();
  for (const auto& [kind, count] : findings.notKept()) {
    notListed[kind] = count;
  }
  json["faults"] = findings.faultCount();
  json["warnings"] = findings.warningCount();
  json["findingsNotListed"] = notListed;
  json["findings"] = list;
}

}  // namespace

nlohmann::ordered_json SummaryJson(const LoadedCharacter& character, const ModelFacts& facts,
                                   bool findingsOnly) {
  Json json = Json::object();
  if (!findingsOnly) {
    Json files = Json::object();
    const std::pair<const char*, const GameFileStatus*> statuses[] = {
        {"skeleton", &character.skeletonFile}, {"mesh", &character.meshFile}};
    for (const auto& status : statuses) {
      if (status.second->wanted) {
        files[status.first] = FileJson(*status.second);
      }
    }
    json["files"] = files;
    json["skeleton"] = character.skeletonFile.readable ? SkeletonJson(character.skeleton) : Json(nullptr);
    json["mesh"] = character.meshFile.readable ? MeshJson(facts.mesh) : Json(nullptr);
    Json clips = Json::array();
    for (std::size_t c = 0; c < character.clips.size(); ++c) {
      clips.push_back(ClipJson(character.clips[c], facts.clips[c]));
    }
    json["clips"] = clips;
  }
  AddFindings(character.findings, json);
  return json;
}

}  // namespace inspect
