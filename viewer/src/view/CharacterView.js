// The character in the scene: its skinned mesh, skeleton, the frame's stored bounds and the
// path of the root movement, all placed for one frame at a time of one clip from the game files
// alone.
import * as THREE from 'three';
import { parentFirstOrder, composeModelPoses, POSE_STRIDE } from '../skin/modelPoses.js';
import { placeVertices } from '../skin/placeVertices.js';
import { BOUNDS_FLOATS, POSE_FLOATS } from '../format/layout.js';
import { surfaceColour, fillWeightColours } from './weightColours.js';

const BONE_COLOUR = 0xffd75e;
const SELECTED_BONE_COLOUR = 0xff4f4f;
const BOUNDS_COLOUR = 0x5ee0ff;
const PATH_COLOUR = 0xff9f43;

export class CharacterView {
  // model: a character (Character.js); animation: the clip to show, or null for none (every
  // bone at rest, see restAnimation).
  constructor(model, animation) {
    this.model = model;
    this.group = new THREE.Group();          // moves with the root when root movement is shown
    this.root = new THREE.Group();
    this.root.add(this.group);
    this.numBones = model.skeleton.names.length;
    this.order = parentFirstOrder(model.skeleton.parents);
    this.poses = new Float32Array(POSE_STRIDE * this.numBones);
    this.options = { skeleton: false, bounds: false, wireframe: false, rootMotion: false, weightBone: -1 };
    this.selectedBone = -1;
    if (model.canPlace) this.buildMesh();
    this.buildSkeleton();
    this.buildBounds();
    this.setAnimation(animation);
  }

  // Shows another clip of the same character; the frame to show is set by showFrame.
  setAnimation(animation) {
    this.animation = animation ?? restAnimation(this.numBones);
    this.rootPath = cumulativeRootPath(this.animation);
    if (this.path) {
      this.root.remove(this.path);
      this.path.geometry.dispose();
      this.path.material.dispose();
    }
    this.buildPath();
    this.path.visible = this.options.rootMotion;
  }

  buildMesh() {
    const mesh = this.model.mesh;
    const geometry = new THREE.BufferGeometry();
    this.positions = new THREE.BufferAttribute(new Float32Array(3 * mesh.numVertices), 3);
    this.normals = new THREE.BufferAttribute(new Float32Array(3 * mesh.numVertices), 3);
    this.colours = new THREE.BufferAttribute(new Float32Array(3 * mesh.numVertices), 3);
    geometry.setAttribute('position', this.positions);
    geometry.setAttribute('normal', this.normals);
    geometry.setAttribute('color', this.colours);
    geometry.setIndex(new THREE.BufferAttribute(mesh.indices, 1));
    mesh.surfaces.forEach((surface, s) => geometry.addGroup(3 * surface.firstTriangle, 3 * surface.numTriangles, s));
    this.surfaceMaterials = mesh.surfaces.map((surface, s) => new THREE.MeshStandardMaterial({
      color: surfaceColour(s), roughness: 0.75, metalness: 0.05, side: THREE.DoubleSide,
    }));
    this.weightMaterial = new THREE.MeshStandardMaterial({ vertexColors: true, roughness: 0.8, side: THREE.DoubleSide });
    this.mesh = new THREE.Mesh(geometry, this.surfaceMaterials);
    this.mesh.frustumCulled = false; // the geometry moves every frame; its stored bounds would go stale
    this.group.add(this.mesh);
  }

  buildSkeleton() {
    const lines = new THREE.BufferGeometry();
    lines.setAttribute('position', new THREE.BufferAttribute(new Float32Array(6 * this.numBones), 3));
    this.boneLines = new THREE.LineSegments(lines, new THREE.LineBasicMaterial({ color: BONE_COLOUR, depthTest: false }));
    const joints = new THREE.BufferGeometry();
    joints.setAttribute('position', new THREE.BufferAttribute(new Float32Array(3 * this.numBones), 3));
    joints.setAttribute('color', new THREE.BufferAttribute(new Float32Array(3 * this.numBones), 3));
    this.joints = new THREE.Points(joints, new THREE.PointsMaterial({ size: 7, sizeAttenuation: false, vertexColors: true, depthTest: false }));
    for (const object of [this.boneLines, this.joints]) {
      object.renderOrder = 2; // drawn over the mesh, so bones inside it stay visible
      object.frustumCulled = false;
      this.group.add(object);
    }
    this.paintJoints();
  }

  buildBounds() {
    this.boundsBox = new THREE.Box3Helper(new THREE.Box3(), BOUNDS_COLOUR);
    this.group.add(this.boundsBox);
  }

  buildPath() {
    const points = [];
    for (let f = 0; f < this.rootPath.length / 3; ++f) {
      points.push(new THREE.Vector3(this.rootPath[3 * f], this.rootPath[3 * f + 1], this.rootPath[3 * f + 2]));
    }
    this.path = new THREE.Line(new THREE.BufferGeometry().setFromPoints(points), new THREE.LineBasicMaterial({ color: PATH_COLOUR }));
    this.root.add(this.path);
  }

  setOptions(options) {
    Object.assign(this.options, options);
    this.boneLines.visible = this.joints.visible = this.options.skeleton;
    this.boundsBox.visible = this.options.bounds;
    this.path.visible = this.options.rootMotion;
    if (this.mesh) {
      const weightMode = this.options.weightBone >= 0;
      if (weightMode) fillWeightColours(this.model.mesh, this.options.weightBone, this.colours.array);
      this.colours.needsUpdate = true;
      this.mesh.material = weightMode ? this.weightMaterial : this.surfaceMaterials;
      for (const material of [...this.surfaceMaterials, this.weightMaterial]) material.wireframe = this.options.wireframe;
    }
    this.selectedBone = this.options.weightBone;
    this.paintJoints();
  }

  // Places everything for frame; returns the milliseconds spent placing the vertices.
  showFrame(frame) {
    composeModelPoses(this.animation, this.model.skeleton.parents, this.order, frame, this.poses);
    let placement = 0;
    if (this.mesh) {
      const start = performance.now();
      placeVertices(this.model.mesh, this.poses, this.numBones, this.positions.array, this.normals.array);
      placement = performance.now() - start;
      this.positions.needsUpdate = true;
      this.normals.needsUpdate = true;
    }
    this.placeSkeleton();
    const box = this.animation.bounds.subarray(BOUNDS_FLOATS * frame, BOUNDS_FLOATS * frame + 6);
    this.boundsBox.box.min.set(box[0], box[1], box[2]);
    this.boundsBox.box.max.set(box[3], box[4], box[5]);
    if (this.options.rootMotion) {
      this.group.position.set(this.rootPath[3 * frame], this.rootPath[3 * frame + 1], this.rootPath[3 * frame + 2]);
    } else {
      this.group.position.set(0, 0, 0);
    }
    return placement;
  }

  placeSkeleton() {
    const lines = this.boneLines.geometry.attributes.position;
    const joints = this.joints.geometry.attributes.position;
    const parents = this.model.skeleton.parents;
    for (let bone = 0; bone < this.numBones; ++bone) {
      const at = POSE_STRIDE * bone + 9;
      const from = parents[bone] === -1 ? at : POSE_STRIDE * parents[bone] + 9;
      for (let a = 0; a < 3; ++a) {
        joints.array[3 * bone + a] = this.poses[at + a];
        lines.array[6 * bone + a] = this.poses[from + a];
        lines.array[6 * bone + 3 + a] = this.poses[at + a];
      }
    }
    lines.needsUpdate = true;
    joints.needsUpdate = true;
  }

  paintJoints() {
    const colours = this.joints.geometry.attributes.color;
    const normal = new THREE.Color(BONE_COLOUR);
    const selected = new THREE.Color(SELECTED_BONE_COLOUR);
    for (let bone = 0; bone < this.numBones; ++bone) {
      (bone === this.selectedBone ? selected : normal).toArray(colours.array, 3 * bone);
    }
    colours.needsUpdate = true;
  }

  // The bone whose joint lies under a pointer ray, or -1.
  boneUnder(raycaster) {
    if (!this.joints.visible) return -1;
    const hits = raycaster.intersectObject(this.joints);
    return hits.length > 0 ? hits[0].index : -1;
  }

  // A joint where it is drawn: its model-space position, moved with the root when that is shown.
  jointPosition(bone) {
    const joints = this.joints.geometry.attributes.position.array;
    return new THREE.Vector3(joints[3 * bone], joints[3 * bone + 1], joints[3 * bone + 2]).add(this.group.position);
  }

  // The stored box of frame, with the root movement when it is shown, in model space.
  boundsCorners(frame) {
    const box = this.animation.bounds.subarray(BOUNDS_FLOATS * frame, BOUNDS_FLOATS * frame + 6);
    const shift = this.options.rootMotion ? this.rootPath.subarray(3 * frame, 3 * frame + 3) : [0, 0, 0];
    const corners = [];
    for (let i = 0; i < 8; ++i) {
      corners.push(new THREE.Vector3(
        box[i & 1 ? 3 : 0] + shift[0], box[i & 2 ? 4 : 1] + shift[1], box[i & 4 ? 5 : 2] + shift[2]));
    }
    return corners;
  }

  dispose() {
    this.root.traverse((object) => {
      object.geometry?.dispose();
      for (const material of [object.material].flat()) material?.dispose();
    });
  }
}

// Without a clip there is no pose: each bone stands at the origin in the model's axes, as the
// game would place it with nothing to pose it by. One frame, no movement, an empty box.
function restAnimation(numBones) {
  const poses = new Float32Array(POSE_FLOATS * numBones);
  for (let bone = 0; bone < numBones; ++bone) poses[POSE_FLOATS * bone + 3] = 1;
  return { numFrames: 1, numBones, poses, rootDeltas: new Float32Array(3), bounds: new Float32Array(BOUNDS_FLOATS) };
}

// Where the root has got to by each frame: the running sum of the stored root movement.
function cumulativeRootPath(animation) {
  const path = new Float32Array(3 * animation.numFrames);
  for (let f = 1; f < animation.numFrames; ++f) {
    for (let a = 0; a < 3; ++a) path[3 * f + a] = path[3 * (f - 1) + a] + animation.rootDeltas[3 * f + a];
  }
  return path;
}
