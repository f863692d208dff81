// Entry point of the test page: the shipped page's viewer with a scripting interface
// (window.quarnelViewer) that the browser tests drive and read. The shipped page holds none of
// it.
import { startViewer, whenPageLoaded } from '../src/startViewer.js';
import { parentFirstOrder, composeModelPoses, POSE_STRIDE } from '../src/skin/modelPoses.js';
import { placeVertices } from '../src/skin/placeVertices.js';

whenPageLoaded(() => {
  const app = startViewer();
  if (app) window.quarnelViewer = { ...scriptingInterface(app), ready: true };
});

function scriptingInterface(app) {
  return {
    arrivals: () => app.arrivals,
    summary() {
      const model = app.model;
      if (!model) return null;
      const message = document.getElementById('message');
      return {
        counts: model.counts,
        findings: model.findings.list.map(({ severity, kind, file, problem }) => ({ severity, kind, file, problem })),
        clips: model.playable.map(({ name, file, animation }) => ({ name, file, frames: animation.numFrames })),
        clip: app.clip?.name ?? null,
        frame: app.playback.frame,
        playing: app.playback.playing,
        drawn: Boolean(app.character),
        message: message.hidden ? '' : message.textContent,
      };
    },
    setFrame(frame) {
      app.playback.seek(frame);
      return app.playback.frame;
    },
    selectClip(name) {
      app.selectClip(app.model.playable.find((clip) => clip.name === name));
      return app.clip?.name ?? null;
    },
    // The frame playing reaches after milliseconds from the frame shown, at the rate and speed
    // set: the clock of the page without waiting for it.
    frameAfter: (milliseconds) => app.playback.frameAfter(app.playback.frame, milliseconds),
    camera() {
      const { camera, controls } = app.sceneView;
      return { position: camera.position.toArray(), target: controls.target.toArray() };
    },
    // The screen rectangle (CSS pixels) that holds the stored box of the frame shown.
    boundsOnScreen() {
      const points = app.character.boundsCorners(app.playback.frame).map((corner) => app.sceneView.toScreen(corner));
      const xs = points.map((p) => p.x);
      const ys = points.map((p) => p.y);
      return { left: Math.min(...xs), top: Math.min(...ys), right: Math.max(...xs), bottom: Math.max(...ys) };
    },
    // Where a bone's joint is drawn in the frame shown, in CSS pixels.
    jointOnScreen(bone) {
      return app.sceneView.toScreen(app.character.jointPosition(bone));
    },
    // Milliseconds to place every vertex of one frame: the mean over runs, cycling the frames.
    measurePlacement(runs) {
      const { skeleton, mesh } = app.model;
      const animation = app.clip.animation;
      const numBones = skeleton.names.length;
      const order = parentFirstOrder(skeleton.parents);
      const poses = new Float32Array(POSE_STRIDE * numBones);
      const positions = new Float32Array(3 * mesh.numVertices);
      const normals = new Float32Array(3 * mesh.numVertices);
      const start = performance.now();
      for (let run = 0; run < runs; ++run) {
        composeModelPoses(animation, skeleton.parents, order, run % animation.numFrames, poses);
        placeVertices(mesh, poses, numBones, positions, normals);
      }
      return (performance.now() - start) / runs;
    },
  };
}

