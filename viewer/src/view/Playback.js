// The clock of the animation: the frame shown, playing or paused, at a rate the user sets.

export const DEFAULT_RATE = 20; // frames per second, the exporter's default sample rate

export class Playback {
  constructor(onFrame) {
    this.onFrame = onFrame;
    this.numFrames = 0;
    this.frame = 0;
    this.rate = DEFAULT_RATE;
    this.playing = false;
    this.tick = this.tick.bind(this);
  }

  reset(numFrames) {
    this.numFrames = numFrames;
    this.frame = 0;
    this.onFrame(0);
  }

  setFrame(frame) {
    if (this.numFrames === 0) return;
    this.frame = ((Math.round(frame) % this.numFrames) + this.numFrames) % this.numFrames;
    this.onFrame(this.frame);
  }

  // A frame the user asks for; playing goes on from there.
  seek(frame) {
    this.setFrame(frame);
    this.startTime = performance.now();
    this.startFrame = this.frame;
  }

  step(delta) {
    this.seek(this.frame + delta);
  }

  setRate(rate) {
    if (Number.isFinite(rate) && rate > 0) this.rate = rate;
  }

  setPlaying(playing) {
    if (playing === this.playing) return;
    this.playing = playing && this.numFrames > 1;
    if (this.playing) {
      this.startTime = performance.now();
      this.startFrame = this.frame;
      requestAnimationFrame(this.tick);
    }
  }

  // Frames follow the wall clock, so a slow draw skips frames rather than slowing the walk.
  tick(now) {
    if (!this.playing) return;
    if (this.rateAtStart !== this.rate) {
      this.startTime = now;
      this.startFrame = this.frame;
      this.rateAtStart = this.rate;
    }
    const frame = (this.startFrame + Math.floor((now - this.startTime) / 1000 * this.rate)) % this.numFrames;
    if (frame !== this.frame) this.setFrame(frame);
    requestAnimationFrame(this.tick);
  }
}
