// The stage: renderer, orbit camera, ground grid and axes, lights. Z is up, as in the game.
import * as THREE from 'three';
import { OrbitControls } from 'three/addons/controls/OrbitControls.js';

const BACKGROUND = 0x20242b;

export class SceneView {
  constructor(container) {
    this.container = container;
    // preserveDrawingBuffer keeps the last frame readable for screenshots of the canvas.
    this.renderer = new THREE.WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
    this.renderer.setPixelRatio(window.devicePixelRatio || 1);
    this.renderer.setClearColor(BACKGROUND);
    container.appendChild(this.renderer.domElement);

    this.scene = new THREE.Scene();
    this.camera = new THREE.PerspectiveCamera(40, 1, 0.01, 1000);
    this.camera.up.set(0, 0, 1);
    this.camera.position.set(3, -4, 2);
    this.controls = new OrbitControls(this.camera, this.renderer.domElement);
    this.controls.addEventListener('change', () => this.render());

    this.scene.add(new THREE.HemisphereLight(0xffffff, 0x404040, 1.2));
    const sun = new THREE.DirectionalLight(0xffffff, 1.6);
    sun.position.set(2, -3, 5);
    this.scene.add(sun);
    this.ground = new THREE.Group();
    this.scene.add(this.ground);
    this.setGroundSize(1);

    new ResizeObserver(() => this.resize()).observe(container);
    this.resize();
  }

  // The grid lies in the XY plane; its squares scale with the model so it reads at any size.
  setGroundSize(radius) {
    this.ground.clear();
    const step = 10 ** Math.floor(Math.log10(Math.max(radius, 1e-6)));
    const size = step * 10 * Math.max(1, Math.ceil(radius / step / 5));
    const grid = new THREE.GridHelper(size, Math.round(size / step), 0x5a6270, 0x363c46);
    grid.rotation.x = Math.PI / 2;
    this.ground.add(grid);
    this.ground.add(new THREE.AxesHelper(step * 2));
  }

  // Puts the camera at a three-quarter view that holds a sphere of radius around centre.
  frame(centre, radius) {
    const r = Math.max(radius, 1e-3);
    const distance = r / Math.sin(THREE.MathUtils.degToRad(this.camera.fov / 2)) * 1.1;
    const direction = new THREE.Vector3(0.55, -0.8, 0.35).normalize();
    this.camera.position.copy(centre).addScaledVector(direction, distance);
    this.camera.near = distance / 100;
    this.camera.far = distance * 100;
    this.camera.updateProjectionMatrix();
    this.controls.target.copy(centre);
    this.controls.update();
    this.setGroundSize(r);
    this.render();
  }

  resize() {
    const width = Math.max(1, this.container.clientWidth);
    const height = Math.max(1, this.container.clientHeight);
    this.renderer.setSize(width, height, false);
    this.camera.aspect = width / height;
    this.camera.updateProjectionMatrix();
    this.render();
  }

  render() {
    this.renderer.render(this.scene, this.camera);
  }

  // Where a model-space point lands on the canvas, in CSS pixels from its top-left corner.
  toScreen(point) {
    const p = point.clone().project(this.camera);
    const rect = this.renderer.domElement.getBoundingClientRect();
    return { x: rect.left + (p.x + 1) / 2 * rect.width, y: rect.top + (1 - p.y) / 2 * rect.height };
  }
}
