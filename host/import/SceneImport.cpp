#include "SceneImport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <new>
#include <set>
#include <system_error>

#include "BonesWithoutNodes.h"
#include "ChooseAnimation.h"
#include "ClipClock.h"
#include "MeshObject.h"
#include "ModifiedObject.h"
#include "NodeMesh.h"
#include "NodeMotion.h"
#include "NodePlan.h"
#include "ReadSceneFile.h"
#include "SceneChecks.h"
#include "SkinBind.h"
#include "SkinModifier.h"
#include "UpAxis.h"
#include "ZeroScaleJoints.h"

namespace {

// Everything the scene is built from, worked out from the file before any node is made.
struct ImportPlan {
  NodePlan nodes;
  RestPose rest;
  SkinBinding binding;
  std::shared_ptr<ClipClock> clock = std::make_shared<ClipClock>();
  std::vector<std::string> bonesWithoutNodes;  // given nodes of their own, held still
  Affine turn;
  Affine aboveTop;  // a left-out root's transform, then the turn
};

// Host space at time 0: skin bones where they were bound, every other node at rest.
std::vector<Affine> BindLayoutWorld(const ImportPlan& plan) {
  std::vector<Affine> world;
  for (std::size_t n = 0; n < plan.nodes.nodes.size(); ++n) {
    int parent = plan.nodes.nodes[n].parent;
    auto bound = plan.binding.boneBind.find(static_cast<int>(n));
    if (bound != plan.binding.boneBind.end()) {
      world.push_back(bound->second * plan.turn);
    } else {
      world.push_back(plan.rest.local[n] * (parent >= 0 ? world[static_cast<std::size_t>(parent)] : plan.aboveTop));
    }
  }
  return world;
}

Matrix3 BindLocal(const ImportPlan& plan, const std::vector<Affine>& world, std::size_t n) {
  int parent = plan.nodes.nodes[n].parent;
  if (plan.binding.boneBind.count(static_cast<int>(n)) == 0) {
    return ToMatrix3(parent >= 0 ? plan.rest.local[n] : plan.rest.local[n] * plan.aboveTop);
  }
  return ToMatrix3(parent >= 0 ? world[n] * Inverse(world[static_cast<std::size_t>(parent)]) : world[n]);
}

// The chosen clip's keys for each file node it animates; the first channel of a name wins.
std::map<const aiNode*, NodeChannel> ClipChannels(const aiScene& scene, int animation, const NodePlan& plan) {
  std::map<const aiNode*, NodeChannel> channels;
  if (animation < 0) return channels;
  const aiAnimation& clip = *scene.mAnimations[animation];
  for (unsigned c = 0; c < clip.mNumChannels; ++c) {
    auto node = plan.byName.find(clip.mChannels[c]->mNodeName.C_Str());
    if (node != plan.byName.end()) channels.emplace(node->second, CopyChannel(*clip.mChannels[c]));
  }
  return channels;
}

void AddNodes(const aiScene& scene, int animation, const ImportPlan& plan, const std::vector<Affine>& world,
              ImportedScene* imported) {
  std::map<const aiNode*, NodeChannel> channels = ClipChannels(scene, animation, plan.nodes);
  for (std::size_t n = 0; n < plan.nodes.nodes.size(); ++n) {
    const PlannedNode& planned = plan.nodes.nodes[n];
    MemoryNode* parent = planned.parent >= 0 ? imported->nodes[static_cast<std::size_t>(planned.parent)] : nullptr;
    MemoryNode* node = imported->scene->AddNode(planned.name, parent);
    std::vector<MotionPart> parts;
    for (const aiNode* part : planned.parts) {
      auto channel = channels.find(part);
      parts.push_back({FromFileMatrix(part->mTransformation),
                       channel == channels.end() ? std::nullopt : std::optional<NodeChannel>(channel->second)});
    }
    node->SetLocalTransformSource(std::make_unique<NodeMotion>(
        plan.clock, BindLocal(plan, world, n), std::move(parts), planned.parent >= 0 ? Affine() : plan.aboveTop));
    imported->nodes.push_back(node);
  }
}

std::vector<MeshSource> NodeMeshSources(const aiScene& scene, const ImportPlan& plan, std::size_t n,
                                        const Affine& nodeWorldAtBind) {
  std::vector<MeshSource> sources;
  const aiNode* fileNode = plan.nodes.nodes[n].FileNode();
  for (unsigned k = 0; k < fileNode->mNumMeshes; ++k) {
    MeshSource source;
    source.mesh = scene.mMeshes[fileNode->mMeshes[k]];
    auto bind = plan.binding.meshBind.find({static_cast<int>(n), k});
    source.skinned = bind != plan.binding.meshBind.end();
    source.toWorld = source.skinned ? bind->second * plan.turn : nodeWorldAtBind;
    sources.push_back(source);
  }
  return sources;
}

// A skinned mesh is held around the node's position with the world's axes: the node's own
// turn and scale go into the object offset, so its points read back as world positions less
// the node's position, which is all of the node the exporter's placement of a skinned point
// takes in.
SkinnedMeshSummary SummarizeSkinnedMesh(const NodeMesh& assembled, MemoryNode& node) {
  SkinnedMeshSummary summary;
  summary.name = node.GetName();
  summary.vertices = assembled.mesh.vertices.size();
  summary.triangles = assembled.mesh.faces.size();
  std::set<int> bones;
  for (const auto& weights : assembled.weights) {
    summary.largestInfluenceCount = std::max(summary.largestInfluenceCount, weights.size());
    for (const auto& weight : weights) bones.insert(weight.first);
  }
  summary.bones = bones.size();
  return summary;
}

void SetSkinnedObject(NodeMesh assembled, const ImportedScene& imported, MemoryNode* node) {
  Matrix3 nodeAtBind = node->GetNodeTransform(0);
  Point3 position = nodeAtBind.GetTrans();
  node->SetObjectOffset(TranslationMatrix(position) * Inverse(nodeAtBind));
  for (Point3& vertex : assembled.mesh.vertices) vertex = vertex - position;

  auto stack = std::make_unique<ModifiedObject>(std::make_unique<MeshObject>(std::move(assembled.mesh)));
  SkinModifier* skin = stack->AddModifierBelow<SkinModifier>();
  std::map<int, int> skinBoneOf;
  std::vector<std::vector<SkinAssignment>> perVertex;
  for (const auto& weights : assembled.weights) {
    std::vector<SkinAssignment> assignments;
    for (const auto& [bone, weight] : weights) {
      auto known = skinBoneOf.find(bone);
      if (known == skinBoneOf.end()) {
        known = skinBoneOf.emplace(bone, skin->AddBone(imported.nodes[static_cast<std::size_t>(bone)])).first;
      }
      assignments.push_back({known->second, weight});
    }
    perVertex.push_back(std::move(assignments));
  }
  skin->SetWeights(node, std::move(perVertex));
  node->SetObject(std::move(stack));
}

void AddMeshes(const aiScene& scene, const ImportPlan& plan, const std::vector<Affine>& world,
               ImportedScene* imported) {
  for (std::size_t n = 0; n < plan.nodes.nodes.size(); ++n) {
    if (plan.nodes.nodes[n].FileNode()->mNumMeshes == 0) continue;
    MemoryNode* node = imported->nodes[n];
    NodeMesh assembled =
        AssembleNodeMesh(NodeMeshSources(scene, plan, n, world[n]), static_cast<int>(n), plan.nodes);
    if (assembled.skinned) {
      imported->skinnedMeshes.push_back(SummarizeSkinnedMesh(assembled, *node));
      SetSkinnedObject(std::move(assembled), *imported, node);
    } else {
      node->SetObject(std::make_unique<MeshObject>(std::move(assembled.mesh)));
    }
  }
}

std::string FileNameOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string UpAxisName(const UpAxis& up) {
  return std::string(up.sign < 0 ? "-" : "+") + "XYZ"[up.axis];
}

std::vector<ClipSummary> SummarizeClips(const aiScene& scene) {
  std::vector<ClipSummary> clips;
  for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
    ClipClock clock;
    std::string tooLong;
    ClipSummary clip;
    clip.name = scene.mAnimations[a]->mName.C_Str();
    clip.channels = scene.mAnimations[a]->mNumChannels;
    const bool fits = MakeClipClock(scene.mAnimations[a], FileGivesNoFrameRate(scene), &clock, &tooLong);
    clip.seconds = clock.seconds;
    clip.frameRate = clock.frameRate;
    clip.frameRateFromKeys = clock.frameRateFromKeys;
    clip.lastFrame = fits ? clock.lastFrame + 1 : -1;
    clips.push_back(clip);
  }
  return clips;
}

bool MakeImportPlan(const aiScene& scene, const std::string& path, int animation, ImportPlan* plan,
                    std::string* error) {
  const aiAnimation* clip = animation >= 0 ? scene.mAnimations[animation] : nullptr;
  plan->nodes = PlanNodes(scene, NamesInUse(scene), FileNameOf(path), FindZeroScaleJoints(scene, clip));
  if (plan->nodes.nodes.empty()) {
    *error = "the scene has no nodes";
    return false;
  }
  if (!MakeClipClock(clip, FileGivesNoFrameRate(scene), plan->clock.get(), error)) return false;
  plan->turn = TurnToZUp(FindUpAxis(scene));
  Affine rootTransform = plan->nodes.droppedRoot ? FromFileMatrix(plan->nodes.droppedRoot->mTransformation) : Affine();
  plan->aboveTop = rootTransform * plan->turn;
  plan->rest = ComputeRestPose(plan->nodes);
  plan->bonesWithoutNodes = AddBonesWithoutNodes(scene, &plan->nodes, &plan->rest);
  return FindSkinBinding(scene, plan->nodes, plan->rest, &plan->binding, error);
}

std::unique_ptr<ImportedScene> BuildScene(const aiScene& scene, int animation, const ImportPlan& plan) {
  auto imported = std::make_unique<ImportedScene>();
  imported->scene = std::make_unique<MemoryScene>();
  std::vector<Affine> bindWorld = BindLayoutWorld(plan);
  AddNodes(scene, animation, plan, bindWorld, imported.get());
  AddMeshes(scene, plan, bindWorld, imported.get());
  TimeInterval range = plan.clock->AnimationRange();
  imported->scene->SetAnimRange(range.start, range.end);
  imported->frameRate = plan.clock->frameRate;
  imported->animationIndex = animation;
  for (unsigned a = 0; a < scene.mNumAnimations; ++a) imported->animationNames.push_back(scene.mAnimations[a]->mName.C_Str());
  imported->upAxis = UpAxisName(FindUpAxis(scene));
  imported->clips = SummarizeClips(scene);
  imported->bonesWithoutNodes = plan.bonesWithoutNodes;
  for (const std::string& joint : plan.nodes.zeroScaleJoints) {
    imported->assumptions.push_back("joint \"" + joint +
                                    "\" is scaled to zero: its weights are left out and the other weights of its "
                                    "vertices are kept as they are");
  }
  for (const std::string& bone : plan.bonesWithoutNodes) {
    imported->assumptions.push_back("bone \"" + bone + "\" names no node: it stays where the skin binds it");
  }
  if (plan.clock->frameRateFromKeys) {
    imported->assumptions.push_back("the file gives no frame rate; animation \"" +
                                    std::string(scene.mAnimations[animation]->mName.C_Str()) + "\" plays at " +
                                    std::to_string(plan.clock->frameRate) + " per second, the rate its keys lie on");
  }
  if (plan.clock->ticksPerSecondAssumed) {
    imported->assumptions.push_back("the animation gives no ticks per second; taken as " +
                                    std::to_string(static_cast<int>(kAssumedTicksPerSecond)));
  }
  return imported;
}

}  // namespace

std::vector<MemoryNode*> ImportedScene::NodesNamed(const std::string& name) const {
  std::vector<MemoryNode*> named;
  for (MemoryNode* node : nodes) {
    if (name == node->GetName()) named.push_back(node);
  }
  return named;
}

namespace {

ImportResult ImportSceneFile(const std::string& path, const std::string& animation) {
  ImportResult result;
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    // assimp's own answer for a folder reads as if the file were missing.
    result.error = path + ": is a directory";
    return result;
  }
  Assimp::Importer importer;
  std::string reason;
  const aiScene* scene = ReadSceneFile(&importer, path, &reason);
  if (scene == nullptr) {
    result.error = path + ": cannot be read: " + reason;
    return result;
  }
  std::string fault = FindSceneFault(*scene);
  int index = -1;
  ImportPlan plan;
  if (fault.empty() && ChooseAnimation(*scene, animation, &index, &fault) && MakeImportPlan(*scene, path, index, &plan, &fault)) {
    result.imported = BuildScene(*scene, index, plan);
  } else {
    result.error = path + ": " + fault;
  }
  return result;
}

}  // namespace

ImportResult ImportScene(const std::string& path, const std::string& animation) {
  try {
    return ImportSceneFile(path, animation);
  } catch (const std::bad_alloc&) {
    // Said with the file's name: a damaged count can make a reader ask for more than any
    // machine has, and the memory is free again once the reading has unwound.
    ImportResult result;
    result.error = path + ": Out of memory";
    return result;
  }
}
