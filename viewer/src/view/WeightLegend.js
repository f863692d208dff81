// The legend of the weight colours: the colour map from weight 0 to 1, drawn from the same map
// the mesh is painted with.
import { weightLut } from './weightColours.js';

// Enough stops that the bar shows every bend of the map.
const LEGEND_STOPS = 16;

export class WeightLegend {
  constructor(element) {
    this.element = element;
    // A gradient rather than a canvas or picture: the stage holds one canvas only, the
    // drawing's, and the page asks for nothing while it loads.
    const lut = weightLut();
    const stops = [];
    for (let i = 0; i <= LEGEND_STOPS; ++i) {
      const colour = lut.getColor(i / LEGEND_STOPS);
      const [r, g, b] = [colour.r, colour.g, colour.b].map((c) => Math.round(255 * c));
      stops.push(`rgb(${r}, ${g}, ${b}) ${(100 * i / LEGEND_STOPS).toFixed(2)}%`);
    }
    const bar = document.createElement('div');
    bar.className = 'legend-bar';
    bar.style.background = `linear-gradient(to top, ${stops.join(', ')})`;
    const labels = document.createElement('div');
    labels.className = 'legend-labels';
    for (const text of ['1', 'weight', '0']) {
      const label = document.createElement('span');
      label.textContent = text;
      labels.append(label);
    }
    element.replaceChildren(bar, labels);
    this.setVisible(false);
  }

  setVisible(visible) {
    this.element.hidden = !visible;
  }
}
