// The clock of the animation: the frame shown, playing or paused, at the rate and speed the user
// sets, looping or stopping at the last frame.

export const DEFAULT_RATE = 20; // frames per second, the exporter's default sample rate
export const SPEEDS = [0.25, 0.5, 0.75, 1, 1.5, 2];

export class Playback {
  // onFrame(frame) shows a frame; onStop() tells that playing ended at the last frame.
  constructor(onFrame, onStop = () => {}) {
    this.onFrame = onFrame;
    this.onStop = onStop;
    this.numFrames = 0;
    this.frame = 0;
    this.rate = DEFAULT_RATE;
    this.speed = 1;
    this.loop = true;
    this.playing = false;
    this.tick = this.tick.bind(this);
  }

  reset(numFrames) {
    this.numFrames = numFrames;
    this.frame = 0;
    this.restartClock();
    if (numFrames > 0) this.onFrame(0);
  }

  setFrame(frame) {
    if (this.numFrames === 0) return;
    this.frame = ((Math.round(frame) % this.numFrames) + this.numFrames) % this.numFrames;
    this.onFrame(this.frame);
  }

  // A frame the user asks for; playing goes on from there.
  seek(frame) {
    this.setFrame(frame);
    this.restartClock();
  }

  step(delta) {
    this.seek(this.frame + delta);
  }

  // False for a rate that is not a number above 0: the caller says so where it was typed.
  setRate(rate) {
    if (!(Number.isFinite(rate) && rate > 0)) return false;
    this.rate = rate;
    this.restartClock();
    return true;
  }

  setSpeed(speed) {
    if (Number.isFinite(speed) && speed > 0) this.speed = speed;
    this.restartClock();
  }

  setLoop(loop) {
    this.loop = loop;
  }

  // Seconds into the clip at frame: the rate is the clip's own, whatever the speed.
  timeOf(frame) {
    return frame / this.rate;
  }

  // The frame the clock reaches after milliseconds of playing from frame `from`: null when a
  // clip that does not loop has ended by then.
  frameAfter(from, milliseconds) {
    const frame = from + Math.floor(milliseconds / 1000 * this.rate * this.speed);
    if (frame < this.numFrames) return frame;
    return this.loop ? frame % this.numFrames : null;
  }

  setPlaying(playing) {
    if (playing === this.playing) return;
    this.playing = playing && this.numFrames > 1;
    if (this.playing) {
      // Play at the end of a clip that does not loop starts it again.
      if (!this.loop && this.frame === this.numFrames - 1) this.setFrame(0);
      this.restartClock();
      requestAnimationFrame(this.tick);
    }
  }

  restartClock() {
    this.startTime = performance.now();
    this.startFrame = this.frame;
  }

  // Frames follow the wall clock, so a slow draw skips frames rather than slowing the clip.
  tick(now) {
    if (!this.playing) return;
    const frame = this.frameAfter(this.startFrame, Math.max(0, now - this.startTime));
    if (frame === null) {
      this.setFrame(this.numFrames - 1);
      this.playing = false;
      this.onStop();
      return;
    }
    if (frame !== this.frame) this.setFrame(frame);
    requestAnimationFrame(this.tick);
  }
}
