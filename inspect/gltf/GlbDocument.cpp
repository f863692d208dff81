#include "GlbDocument.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>

#include "GltfAffine.h"
#include "GltfPrimitives.h"
#include "ImporterNames.h"

namespace inspect {

namespace {

// Appends tightly packed arrays to the document's one buffer, each in its own view and
// accessor, every view starting on a 4-byte boundary as glTF asks. A writer that only counts
// makes the same views and accessors but keeps no bytes: what it counts is then reserved once,
// so that the buffer never grows by copying (which would hold it twice, and half as much again
// unused).
class BufferWriter {
 public:
  enum class Mode { kWrite, kCountOnly };

  BufferWriter(tinygltf::Model& document, Mode mode, std::size_t reserve = 0)
      : document_(document), mode_(mode) {
    if (document_.buffers.empty()) document_.buffers.emplace_back();
    document_.buffers[0].data.reserve(reserve);
  }

  template <typename Element>
  int AddAccessor(const std::vector<Element>& values, int componentType, int type, int target) {
    static_assert(std::is_arithmetic<Element>::value, "packed numbers only");
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
    std::vector<unsigned char>& data = document_.buffers[0].data;
    counted_ = Aligned(counted_);

    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = counted_;
    view.byteLength = values.size() * sizeof(Element);
    view.target = target;
    counted_ += view.byteLength;
    if (mode_ == Mode::kWrite) {
      data.resize(view.byteOffset, 0);
      data.resize(counted_);
      if (!values.empty())
        std::memcpy(data.data() + view.byteOffset, values.data(), view.byteLength);
    }
    document_.bufferViews.push_back(view);

    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(document_.bufferViews.size() - 1);
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = values.size() / static_cast<std::size_t>(components);
    document_.accessors.push_back(accessor);
    return static_cast<int>(document_.accessors.size() - 1);
  }

  // Positions and animation times must state their range.
  int AddFloatsWithRange(const std::vector<float>& values, int type, int target) {
    const int index = AddAccessor(values, TINYGLTF_COMPONENT_TYPE_FLOAT, type, target);
    tinygltf::Accessor& accessor = document_.accessors[static_cast<std::size_t>(index)];
    const std::size_t components =
        static_cast<std::size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
    accessor.minValues.assign(components, std::numeric_limits<double>::max());
    accessor.maxValues.assign(components, std::numeric_limits<double>::lowest());
    for (std::size_t i = 0; i < values.size(); ++i) {
      accessor.minValues[i % components] =
          std::min<double>(accessor.minValues[i % components], values[i]);
      accessor.maxValues[i % components] =
          std::max<double>(accessor.maxValues[i % components], values[i]);
    }
    return index;
  }

  void Finish() {
    counted_ = Aligned(counted_);
    if (mode_ == Mode::kWrite) document_.buffers[0].data.resize(counted_, 0);
  }

  // The buffer's bytes so far, whether written or only counted.
  std::size_t Size() const { return counted_; }

 private:
  static std::size_t Aligned(std::size_t size) { return (size + 3) / 4 * 4; }

  tinygltf::Model& document_;
  Mode mode_;
  std::size_t counted_ = 0;
};

void AppendPose(const GltfNodePose& pose, std::vector<float>& rotations,
                std::vector<float>& translations) {
  rotations.insert(rotations.end(), pose.rotation, pose.rotation + 4);
  translations.insert(translations.end(), pose.translation, pose.translation + 3);
}

tinygltf::Node NodeFromPose(const std::string& name, const GltfNodePose& pose) {
  tinygltf::Node node;
  node.name = name;
  node.rotation.assign(pose.rotation, pose.rotation + 4);
  node.translation.assign(pose.translation, pose.translation + 3);
  return node;
}

// The name of what holds the skeleton: the node above several top joints, and the skin, whose
// name Blender gives the armature it makes and writes back as a node above the joints; an
// importer's own name, which the way back drops (ImporterNames.h).
std::string SkeletonHolderName(const GltfSkinnedScene& scene) {
  return ImporterOwnName(scene.name);
}

std::vector<int> TopJoints(const GltfSkinnedScene& scene) {
  std::vector<int> top;
  for (std::size_t j = 0; j < scene.joints.size(); ++j) {
    const int32_t parent = scene.joints[j].parent;
    if (parent < 0 || static_cast<std::size_t>(parent) >= scene.joints.size())
      top.push_back(static_cast<int>(j));
  }
  return top;
}

// The joints come first, in skin order. One top joint stands in the scene directly; several
// stand under one plain node, since glTF wants the joints of a skin under a common root.
void AddJointNodes(const GltfSkinnedScene& scene, tinygltf::Model& document,
                   tinygltf::Scene& root) {
  for (const GltfJoint& joint : scene.joints) {
    document.nodes.push_back(NodeFromPose(joint.name, joint.rest));
    if (joint.scale != 1.0f) document.nodes.back().scale.assign(3, joint.scale);
  }
  for (std::size_t j = 0; j < scene.joints.size(); ++j) {
    const int32_t parent = scene.joints[j].parent;
    if (parent >= 0 && static_cast<std::size_t>(parent) < scene.joints.size()) {
      document.nodes[static_cast<std::size_t>(parent)].children.push_back(static_cast<int>(j));
    }
  }
  const std::vector<int> top = TopJoints(scene);
  if (top.size() <= 1) {
    root.nodes = top;
    return;
  }
  tinygltf::Node holder;
  holder.name = SkeletonHolderName(scene);
  holder.children = top;
  document.nodes.push_back(std::move(holder));
  root.nodes.push_back(static_cast<int>(document.nodes.size() - 1));
}

std::size_t InfluenceSetCount(const GltfPrimitive& primitive) {
  std::size_t largest = 1;
  for (const GltfVertex& vertex : primitive.vertices)
    largest = std::max(largest, InfluenceSets(vertex));
  return largest;
}

// JOINTS_n and WEIGHTS_n carry influences 4n to 4n+3 of each vertex; unused places hold joint 0
// at weight 0.
template <typename JointNumber>
void AddInfluenceSets(const GltfPrimitive& primitive, int jointComponentType, BufferWriter& buffers,
                      tinygltf::Primitive& out) {
  const std::size_t sets = InfluenceSetCount(primitive);
  for (std::size_t set = 0; set < sets; ++set) {
    std::vector<JointNumber> joints;
    std::vector<float> weights;
    for (const GltfVertex& vertex : primitive.vertices) {
      for (std::size_t k = set * 4; k < set * 4 + 4; ++k) {
        const bool used = k < vertex.influences.size();
        joints.push_back(used ? static_cast<JointNumber>(vertex.influences[k].joint)
                              : JointNumber(0));
        weights.push_back(used ? vertex.influences[k].weight : 0.0f);
      }
    }
    out.attributes["JOINTS_" + std::to_string(set)] = buffers.AddAccessor(
        joints, jointComponentType, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
    out.attributes["WEIGHTS_" + std::to_string(set)] = buffers.AddAccessor(
        weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
  }
}

tinygltf::Primitive PrimitiveFromSurface(const GltfPrimitive& primitive, std::size_t jointCount,
                                         BufferWriter& buffers) {
  std::vector<float> positions, normals, uvs;
  for (const GltfVertex& vertex : primitive.vertices) {
    positions.insert(positions.end(), {vertex.position.x, vertex.position.y, vertex.position.z});
    normals.insert(normals.end(), {vertex.normal.x, vertex.normal.y, vertex.normal.z});
    uvs.insert(uvs.end(), vertex.uv, vertex.uv + 2);
  }
  tinygltf::Primitive out;
  out.mode = TINYGLTF_MODE_TRIANGLES;
  out.attributes["POSITION"] =
      buffers.AddFloatsWithRange(positions, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
  out.attributes["NORMAL"] = buffers.AddAccessor(normals, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                 TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
  out.attributes["TEXCOORD_0"] = buffers.AddAccessor(
      uvs, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER);
  if (jointCount <= 256) {
    AddInfluenceSets<uint8_t>(primitive, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, buffers, out);
  } else {
    AddInfluenceSets<uint16_t>(primitive, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, buffers, out);
  }
  out.indices = buffers.AddAccessor(primitive.indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                    TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  // The surface id is all the game files keep of a surface; a person looking for it finds it here.
  tinygltf::Value::Object extras;
  extras["surfaceId"] = tinygltf::Value(static_cast<int>(primitive.surfaceId));
  out.extras = tinygltf::Value(std::move(extras));
  return out;
}

// The game keeps a surface id where a scene keeps a material: material k for surface k, so that a
// reader that makes a surface of each material (brantwick does) finds the same surfaces again.
// Ids past this bound, or below 0, get no material: thousands of empty materials would help no one.
constexpr int32_t kMostSurfaceMaterials = 1024;

void AddSurfaceMaterials(const GltfSkinnedScene& scene, tinygltf::Model& document) {
  int32_t largest = -1;
  for (const GltfPrimitive& primitive : scene.primitives) {
    if (primitive.surfaceId < 0 || primitive.surfaceId >= kMostSurfaceMaterials) return;
    largest = std::max(largest, primitive.surfaceId);
  }
  for (int32_t id = 0; id <= largest; ++id) {
    tinygltf::Material material;
    material.name = "surface " + std::to_string(id);
    document.materials.push_back(std::move(material));
  }
  for (std::size_t p = 0; p < scene.primitives.size(); ++p) {
    document.meshes.back().primitives[p].material = scene.primitives[p].surfaceId;
  }
}

void AddSkinnedMesh(const GltfSkinnedScene& scene, BufferWriter& buffers,
                    tinygltf::Model& document) {
  tinygltf::Mesh mesh;
  mesh.name = scene.name;
  for (const GltfPrimitive& primitive : scene.primitives) {
    mesh.primitives.push_back(PrimitiveFromSurface(primitive, scene.joints.size(), buffers));
  }
  document.meshes.push_back(std::move(mesh));
  AddSurfaceMaterials(scene, document);

  tinygltf::Skin skin;
  skin.name = SkeletonHolderName(scene);
  std::vector<float> inverseBinds;
  for (std::size_t j = 0; j < scene.joints.size(); ++j) {
    skin.joints.push_back(static_cast<int>(j));
    inverseBinds.insert(inverseBinds.end(), scene.joints[j].inverseBind,
                        scene.joints[j].inverseBind + 16);
  }
  skin.inverseBindMatrices =
      buffers.AddAccessor(inverseBinds, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 0);
  document.skins.push_back(std::move(skin));

  tinygltf::Node node;
  node.name = scene.name + " mesh";
  node.mesh = 0;
  node.skin = 0;
  document.nodes.push_back(std::move(node));
}

void AddSampler(tinygltf::Animation& animation, int input, int output, int node, const char* path) {
  tinygltf::AnimationSampler sampler;
  sampler.input = input;
  sampler.output = output;
  sampler.interpolation = "LINEAR";
  animation.samplers.push_back(sampler);
  tinygltf::AnimationChannel channel;
  channel.sampler = static_cast<int>(animation.samplers.size() - 1);
  channel.target_node = node;
  channel.target_path = path;
  animation.channels.push_back(channel);
}

// One animation per clip, named after it. Key k at k / framesPerSecond seconds; one rotation
// and one translation channel per keyed joint, and a scale channel for a joint that is not at
// scale 1 (the weightless joint): an editor that keeps no scale in a bone's rest (Blender) still
// has it in the keys it writes back.
void AddAnimation(const GltfSkinnedScene& scene, std::size_t clip, BufferWriter& buffers,
                  tinygltf::Model& document) {
  std::vector<float> times;
  for (std::size_t k = 0; k < scene.clips[clip].frameCount; ++k) {
    times.push_back(static_cast<float>(k / double(scene.framesPerSecond)));
  }
  tinygltf::Animation animation;
  animation.name = scene.clips[clip].name;
  int input = -1;
  for (std::size_t j = 0; j < scene.joints.size(); ++j) {
    if (clip >= scene.joints[j].keys.size() || scene.joints[j].keys[clip].empty()) continue;
    const std::vector<GltfNodePose>& keys = scene.joints[j].keys[clip];
    if (input < 0) input = buffers.AddFloatsWithRange(times, TINYGLTF_TYPE_SCALAR, 0);
    std::vector<float> rotations, translations;
    for (const GltfNodePose& key : keys) AppendPose(key, rotations, translations);
    const int node = static_cast<int>(j);
    AddSampler(animation, input,
               buffers.AddAccessor(rotations, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 0),
               node, "rotation");
    AddSampler(
        animation, input,
        buffers.AddAccessor(translations, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 0),
        node, "translation");
    if (scene.joints[j].scale != 1.0f) {
      const std::vector<float> scales(3 * keys.size(), scene.joints[j].scale);
      AddSampler(animation, input,
                 buffers.AddAccessor(scales, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 0),
                 node, "scale");
    }
  }
  if (!animation.channels.empty()) document.animations.push_back(std::move(animation));
}

}  // namespace

namespace {

// The joints, the mesh and the clips, their arrays through `buffers`.
void FillDocument(const GltfSkinnedScene& scene, BufferWriter& buffers, tinygltf::Model& document,
                  tinygltf::Scene& root) {
  AddJointNodes(scene, document, root);
  if (!scene.primitives.empty()) {
    AddSkinnedMesh(scene, buffers, document);
    root.nodes.push_back(static_cast<int>(document.nodes.size() - 1));
  }
  for (std::size_t clip = 0; clip < scene.clips.size(); ++clip)
    AddAnimation(scene, clip, buffers, document);
  buffers.Finish();
}

// The bytes the document's buffer will hold, counted by making the document without them.
std::size_t BufferSizeOfScene(const GltfSkinnedScene& scene) {
  tinygltf::Model scratch;
  tinygltf::Scene root;
  BufferWriter counter(scratch, BufferWriter::Mode::kCountOnly);
  FillDocument(scene, counter, scratch, root);
  return counter.Size();
}

}  // namespace

tinygltf::Model GltfDocumentFromScene(const GltfSkinnedScene& scene) {
  const std::size_t bufferSize = BufferSizeOfScene(scene);
  tinygltf::Model document;
  document.asset.version = "2.0";
  document.asset.generator = "quarnel-gltf";
  BufferWriter buffers(document, BufferWriter::Mode::kWrite, bufferSize);

  tinygltf::Scene root;
  root.name = scene.name;
  FillDocument(scene, buffers, document, root);
  if (document.buffers[0].data.empty()) document.buffers.clear();
  document.scenes.push_back(std::move(root));
  document.defaultScene = 0;
  return document;
}

bool WriteGlb(const tinygltf::Model& document, std::ostream& out, std::string& reason) {
  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToStream(&document, out, false, true) || !out.flush()) {
    reason = "the glTF library could not write it";
    return false;
  }
  return true;
}

}  // namespace inspect
