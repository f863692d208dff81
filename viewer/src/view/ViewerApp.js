// The page's behaviour: loads files, builds the character, and ties the controls to it.
import * as THREE from 'three';
import { readCharacter } from '../Character.js';
import { BOUNDS_FLOATS } from '../format/layout.js';
import { SceneView } from './SceneView.js';
import { CharacterView } from './CharacterView.js';
import { Panel } from './Panel.js';
import { Playback, SPEEDS } from './Playback.js';
import { readChosenFiles } from './fileInput.js';
import { WeightLegend } from './WeightLegend.js';

const FAULTS_MESSAGE = 'These files have faults: the panel lists them.';

export class ViewerApp {
  constructor(document) {
    this.document = document;
    this.ui = (id) => document.getElementById(id);
    this.sceneView = new SceneView(this.ui('stage'));
    this.panel = new Panel({
      files: this.ui('file-names'), counts: this.ui('counts'), clips: this.ui('clip-list'),
      findings: this.ui('findings'), message: this.ui('message'),
    });
    this.legend = new WeightLegend(this.ui('weight-legend'));
    this.playback = new Playback((frame) => this.showFrame(frame), () => this.showPlaying());
    this.files = { clips: [] };
    this.character = null;
    this.clip = null; // the clip shown: one of model.playable, or null
    this.lastPlacementMs = 0;
    this.arrivals = 0; // files chosen or dropped so far, handled or refused: lets scripts wait for one
    this.bindControls();
    this.bindPointer();
    this.bindFileArrival();
    this.setControlsEnabled(false);
    this.panel.showMessage('Open or drop the .mds and .mdm files of a character and its .mda clips.', false);
  }

  // A new .mds or .mdm replaces the one before; a new clip joins the list (or replaces the clip
  // of the same file name). So files may come one by one.
  load(files) {
    const clips = [...this.files.clips];
    for (const clip of files.clips ?? []) {
      const same = clips.findIndex((known) => known.name === clip.name);
      if (same >= 0) clips[same] = clip;
      else clips.push(clip);
    }
    this.files = { mds: files.mds ?? this.files.mds, mdm: files.mdm ?? this.files.mdm, clips };
    const shownClip = this.clip?.file;
    this.playback.setPlaying(false);
    this.removeCharacter();
    const model = readCharacter(this.files);
    this.model = model;
    const notes = missingFileNotes(model);
    const faulty = [model.files.mds, model.files.mdm].some((file) => file && model.findings.hasFaultsIn(file.name)) ||
      (model.clips.length > 0 && model.playable.length === 0 && model.findings.hasFaults);
    const canShow = Boolean(model.skeleton) && !faulty && (model.playable.length > 0 || model.canPlace);
    if (faulty) this.panel.showMessage(FAULTS_MESSAGE, true);
    else if (!canShow) this.panel.showMessage(notes.join(' '), false);
    else this.panel.showMessage('', false);
    if (canShow) this.showCharacter(model, model.playable.find((clip) => clip.file === shownClip) ?? model.playable[0] ?? null);
    this.panel.showModel(model, notes, this.clip, this.playback.rate);
    this.updateBoneList();
    return model;
  }

  showCharacter(model, clip) {
    // Without a mesh to place, the skeleton is what there is to see. Without a clip the parts of
    // the mesh lie over each other at the origin: lines show them, where faces would hide them.
    if (!model.canPlace) this.ui('show-skeleton').checked = true;
    if (!clip) this.ui('show-wireframe').checked = true;
    this.character = new CharacterView(model, clip?.animation ?? null);
    this.sceneView.scene.add(this.character.root);
    this.character.setOptions(this.readOptions());
    this.setControlsEnabled(true);
    this.showClip(clip);
    this.frameCharacter();
    this.playback.setPlaying(this.ui('play').dataset.playing === 'true');
  }

  // Switches the character to clip (one of model.playable), at its first frame.
  selectClip(clip) {
    if (!this.character || !clip || clip === this.clip) return;
    const playing = this.playback.playing;
    this.playback.setPlaying(false);
    this.character.setAnimation(clip.animation);
    this.showClip(clip);
    this.panel.showClips(this.model, clip, this.playback.rate);
    this.playback.setPlaying(playing);
  }

  showClip(clip) {
    this.clip = clip;
    const numFrames = clip ? clip.animation.numFrames : 1;
    this.ui('frame-slider').max = String(numFrames - 1);
    for (const element of this.document.querySelectorAll('.needs-clip')) element.disabled = !clip;
    this.playback.reset(clip ? numFrames : 0);
    this.showFrame(0);
  }

  removeCharacter() {
    if (!this.character) return;
    this.sceneView.scene.remove(this.character.root);
    this.character.dispose();
    this.character = null;
    this.clip = null;
    this.setControlsEnabled(false);
  }

  // The camera takes in the largest of the clip's stored boxes, or without a clip the placed
  // mesh, and looks from the front three-quarter view it starts with.
  frameCharacter() {
    if (!this.character) return;
    const box = new THREE.Box3();
    if (this.clip) {
      const { bounds, numFrames } = this.clip.animation;
      for (let f = 0; f < numFrames; ++f) {
        // A frame's bounds: min x, y, z, then max x, y, z.
        box.expandByPoint(new THREE.Vector3().fromArray(bounds, BOUNDS_FLOATS * f));
        box.expandByPoint(new THREE.Vector3().fromArray(bounds, BOUNDS_FLOATS * f + 3));
      }
    } else {
      box.setFromObject(this.character.group);
    }
    const sphere = box.getBoundingSphere(new THREE.Sphere());
    this.sceneView.frame(sphere.center, sphere.radius);
  }

  showFrame(frame) {
    if (!this.character) return;
    this.lastPlacementMs = this.character.showFrame(frame);
    this.ui('frame-slider').value = String(frame);
    this.ui('frame-number').textContent = this.clip
      ? `${frame + 1} / ${this.clip.animation.numFrames}  ${this.playback.timeOf(frame).toFixed(2)} s`
      : 'at rest';
    this.sceneView.render();
  }

  readOptions() {
    const checked = (id) => this.ui(id).checked;
    const colourBone = this.ui('colour-mode').value === 'weight' ? Number(this.ui('bone-list').value) : -1;
    return {
      skeleton: checked('show-skeleton'), bounds: checked('show-bounds'), wireframe: checked('show-wireframe'),
      rootMotion: checked('show-root-motion'), weightBone: Number.isInteger(colourBone) ? colourBone : -1,
    };
  }

  applyOptions() {
    const options = this.readOptions();
    this.legend.setVisible(options.weightBone >= 0 && Boolean(this.character?.mesh));
    if (!this.character) return;
    this.character.setOptions(options);
    this.showFrame(this.playback.frame);
  }

  updateBoneList() {
    const list = this.ui('bone-list');
    const names = this.model?.skeleton?.names ?? [];
    list.replaceChildren(...names.map((name, bone) => new Option(`${bone}: ${name}`, String(bone))));
  }

  selectBone(bone) {
    this.ui('bone-list').value = String(bone);
    this.ui('colour-mode').value = 'weight';
    this.applyOptions();
  }

  setControlsEnabled(enabled) {
    for (const element of this.document.querySelectorAll('.needs-model')) element.disabled = !enabled;
  }

  bindControls() {
    const on = (id, event, handler) => this.ui(id).addEventListener(event, handler);
    on('play', 'click', () => this.setPlaying(!this.playback.playing));
    on('step-back', 'click', () => this.playback.step(-1));
    on('step-forward', 'click', () => this.playback.step(1));
    on('frame-slider', 'input', (event) => this.playback.seek(Number(event.target.value)));
    on('rate', 'input', () => this.readRate());
    on('speed', 'change', (event) => this.playback.setSpeed(Number(event.target.value)));
    on('loop', 'change', (event) => this.playback.setLoop(event.target.checked));
    on('frame-character', 'click', () => this.frameCharacter());
    on('clip-list', 'click', (event) => {
      const button = event.target.closest('button[data-clip]');
      if (button) this.selectClip(this.model.playable[Number(button.dataset.clip)]);
    });
    on('show-ground', 'change', (event) => {
      this.sceneView.ground.visible = event.target.checked;
      this.sceneView.render();
    });
    for (const id of ['show-skeleton', 'show-bounds', 'show-wireframe', 'show-root-motion', 'colour-mode', 'bone-list']) {
      on(id, 'change', () => this.applyOptions());
    }
    const speed = this.ui('speed');
    speed.replaceChildren(...SPEEDS.map((value) => new Option(`${value}×`, String(value), value === 1, value === 1)));
    this.document.addEventListener('keydown', (event) => {
      if (event.target.tagName === 'INPUT' || event.target.tagName === 'SELECT') return;
      if (event.key === ' ') this.setPlaying(!this.playback.playing);
      else if (event.key === 'ArrowLeft') this.playback.step(-1);
      else if (event.key === 'ArrowRight') this.playback.step(1);
      else return;
      event.preventDefault();
    });
  }

  // The rate box takes frames per second above 0; anything else is refused beside the box and
  // the rate stays as it was.
  readRate() {
    const box = this.ui('rate');
    const text = box.value.trim();
    const rate = /^[0-9]*\.?[0-9]+$/.test(text) ? Number(text) : NaN;
    const accepted = this.playback.setRate(rate);
    box.classList.toggle('invalid', !accepted);
    box.setAttribute('aria-invalid', String(!accepted));
    const refusal = text ? `"${text}" is not a rate: frames per second above 0` : 'the rate is empty: frames per second above 0';
    this.ui('rate-error').textContent = accepted ? '' : refusal;
    if (!accepted) return;
    this.showFrame(this.playback.frame);
    if (this.model) this.panel.showClips(this.model, this.clip, rate);
  }

  setPlaying(playing) {
    this.playback.setPlaying(playing);
    this.showPlaying();
  }

  showPlaying() {
    const button = this.ui('play');
    button.dataset.playing = String(this.playback.playing);
    button.textContent = this.playback.playing ? 'Pause' : 'Play';
  }

  // Hovering a joint names its bone; clicking it paints that bone's weights.
  bindPointer() {
    const canvas = this.sceneView.renderer.domElement;
    const raycaster = new THREE.Raycaster();
    const tooltip = this.ui('tooltip');
    const boneAt = (event) => {
      if (!this.character) return -1;
      const rect = canvas.getBoundingClientRect();
      const pointer = new THREE.Vector2((event.clientX - rect.left) / rect.width * 2 - 1, 1 - (event.clientY - rect.top) / rect.height * 2);
      raycaster.setFromCamera(pointer, this.sceneView.camera);
      raycaster.params.Points.threshold = this.sceneView.camera.position.distanceTo(this.sceneView.controls.target) / 120;
      return this.character.boneUnder(raycaster);
    };
    canvas.addEventListener('pointermove', (event) => {
      const bone = boneAt(event);
      tooltip.hidden = bone < 0;
      if (bone >= 0) {
        tooltip.textContent = this.model.skeleton.names[bone];
        tooltip.style.left = `${event.clientX + 12}px`;
        tooltip.style.top = `${event.clientY + 12}px`;
      }
    });
    canvas.addEventListener('click', (event) => {
      const bone = boneAt(event);
      if (bone >= 0) this.selectBone(bone);
    });
  }

  bindFileArrival() {
    const picker = this.ui('file-picker');
    picker.addEventListener('change', () => this.loadChosen(picker.files));
    this.document.addEventListener('dragover', (event) => {
      event.preventDefault();
      this.document.body.classList.add('dragging');
    });
    this.document.addEventListener('dragleave', () => this.document.body.classList.remove('dragging'));
    this.document.addEventListener('drop', (event) => {
      event.preventDefault();
      this.document.body.classList.remove('dragging');
      this.loadChosen(event.dataTransfer.files);
    });
  }

  async loadChosen(fileList) {
    try {
      const { files, ignored } = await readChosenFiles(fileList);
      if (!files.mds && !files.mdm && files.clips.length === 0) {
        this.panel.showMessage(`None of ${ignored.join(', ')} is a .mds, .mdm or .mda file.`, true);
        return;
      }
      this.load(files);
    } catch (error) {
      this.panel.showMessage(`The files could not be read: ${error.message}`, true);
    } finally {
      ++this.arrivals;
    }
  }
}

// What the page still needs before it can show everything.
function missingFileNotes(model) {
  if (model.playable.length === 0 && model.canPlace) {
    return ['No clip to play: with no pose to place them by, every bone stands at the origin and the mesh is ' +
      'drawn at rest. Drop .mda clips on the page to see it move.'];
  }
  const missing = [];
  if (!model.files.mds) missing.push('the .mds file');
  if (!model.files.mdm) missing.push('the .mdm file');
  if (model.clips.length === 0) missing.push('a .mda clip');
  return missing.length > 0 ? [`Add ${missing.join(' and ')}: the character is placed from all three.`] : [];
}
