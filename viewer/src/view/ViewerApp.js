// The page's behaviour: loads files, builds the character, and ties the controls to it.
import * as THREE from 'three';
import { readGameModel, FILE_KINDS } from '../GameModel.js';
import { SceneView } from './SceneView.js';
import { CharacterView } from './CharacterView.js';
import { Panel } from './Panel.js';
import { Playback } from './Playback.js';
import { readChosenFiles } from './fileInput.js';

export class ViewerApp {
  constructor(document) {
    this.document = document;
    this.ui = (id) => document.getElementById(id);
    this.sceneView = new SceneView(this.ui('stage'));
    this.panel = new Panel({ files: this.ui('file-names'), counts: this.ui('counts'), findings: this.ui('findings'), message: this.ui('message') });
    this.playback = new Playback((frame) => this.showFrame(frame));
    this.files = {};
    this.character = null;
    this.lastPlacementMs = 0;
    this.arrivals = 0; // files chosen or dropped so far, handled or refused: lets scripts wait for one
    this.bindControls();
    this.bindPointer();
    this.bindFileArrival();
    this.setControlsEnabled(false);
    this.panel.showMessage('Open or drop the .mds, .mdm and .mda files of a character.', false);
  }

  // New files replace those of the same kinds; the others stay, so they may come one by one.
  load(files) {
    this.files = { ...this.files, ...files };
    this.playback.setPlaying(false);
    this.removeCharacter();
    const model = readGameModel(this.files);
    this.model = model;
    const notes = missingFileNotes(model);
    this.panel.showModel(model, notes);
    if (model.findings.hasFaults) {
      this.panel.showMessage('These files have faults: the panel lists them.', true);
    } else if (!model.canPose) {
      this.panel.showMessage(notes.join(' '), false);
    } else {
      this.panel.showMessage('', false);
    }
    if (model.canPose && model.animation.numFrames > 0) this.showCharacter(model);
    this.updateBoneList();
    return model;
  }

  showCharacter(model) {
    // Without a mesh to place, the skeleton is what there is to see.
    if (!model.canPlace) this.ui('show-skeleton').checked = true;
    this.character = new CharacterView(model);
    this.sceneView.scene.add(this.character.root);
    this.character.setOptions(this.readOptions());
    this.playback.reset(model.animation.numFrames);
    const slider = this.ui('frame-slider');
    slider.max = String(model.animation.numFrames - 1);
    this.setControlsEnabled(true);
    this.fitToModel();
    this.playback.setPlaying(this.ui('play').dataset.playing === 'true');
  }

  removeCharacter() {
    if (!this.character) return;
    this.sceneView.scene.remove(this.character.root);
    this.character.dispose();
    this.character = null;
    this.setControlsEnabled(false);
  }

  // The camera takes in the largest of the stored boxes, centred on the first frame's.
  fitToModel() {
    const { bounds, numFrames } = this.model.animation;
    const box = new THREE.Box3();
    for (let f = 0; f < numFrames; ++f) {
      box.expandByPoint(new THREE.Vector3(bounds[7 * f], bounds[7 * f + 1], bounds[7 * f + 2]));
      box.expandByPoint(new THREE.Vector3(bounds[7 * f + 3], bounds[7 * f + 4], bounds[7 * f + 5]));
    }
    const sphere = box.getBoundingSphere(new THREE.Sphere());
    this.sceneView.frame(sphere.center, sphere.radius);
  }

  showFrame(frame) {
    if (!this.character) return;
    this.lastPlacementMs = this.character.showFrame(frame);
    this.ui('frame-slider').value = String(frame);
    this.ui('frame-number').textContent = `${frame} / ${this.model.animation.numFrames - 1}`;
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
    if (!this.character) return;
    this.character.setOptions(this.readOptions());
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
    on('rate', 'change', (event) => this.playback.setRate(Number(event.target.value)));
    on('show-ground', 'change', (event) => {
      this.sceneView.ground.visible = event.target.checked;
      this.sceneView.render();
    });
    for (const id of ['show-skeleton', 'show-bounds', 'show-wireframe', 'show-root-motion', 'colour-mode', 'bone-list']) {
      on(id, 'change', () => this.applyOptions());
    }
    this.document.addEventListener('keydown', (event) => {
      if (event.target.tagName === 'INPUT' || event.target.tagName === 'SELECT') return;
      if (event.key === ' ') this.setPlaying(!this.playback.playing);
      else if (event.key === 'ArrowLeft') this.playback.step(-1);
      else if (event.key === 'ArrowRight') this.playback.step(1);
      else return;
      event.preventDefault();
    });
  }

  setPlaying(playing) {
    this.playback.setPlaying(playing);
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
      if (Object.keys(files).length === 0) {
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
  const missing = FILE_KINDS.filter((kind) => !model.files[kind]).map((kind) => `.${kind}`);
  const notes = [];
  if (missing.length > 0) notes.push(`Add the ${missing.join(' and ')} file${missing.length > 1 ? 's' : ''}: the character is placed from all three.`);
  if (model.animation && model.animation.numFrames === 0) notes.push('The animation has no frames, so there is no pose to show.');
  return notes;
}
