// Draws a scene (the module's draw()) on a canvas as the renderer's SVG
// shows it: the white canvas, the captions in black with their rule lines,
// the circles and squares, the polygons and the curves, in that order, with
// the document's stroke widths. The numbers are the SVG's own, so the
// canvas only scales and moves them.

const kOpSize = { 1: 2, 2: 5, 3: 7, 4: 7, 5: 11, 6: 9 };

// A colour as rgb() in SVG gives it: each component clamped to 0-255.
const clamp = (v) => (v < 0 ? 0 : v > 255 ? 255 : v);
const rgb = (r, g, b) => `rgb(${clamp(r)},${clamp(g)},${clamp(b)})`;

// A caption as SVG lays out text: runs of white space one blank, none at
// either end.
const decoder = new TextDecoder();
const captionText = (bytes) => decoder.decode(bytes).replace(/[\t\n\r ]+/g, ' ').trim();

// Draws `scene` of a `width` × `height` drawing on `context`, whose
// transform places the drawing's units; `view` says which part of the
// drawing is seen, so that what lies outside is passed over.
export function drawScene(context, scene, width, height, view) {
  context.fillStyle = '#fff';
  context.fillRect(0, 0, width, height);
  const { ops, texts } = scene;
  const left = view.left - 2, top = view.top - 2, right = view.right + 2, bottom = view.bottom + 2;
  const outside = (x1, y1, x2, y2) => x2 < left || x1 > right || y2 < top || y1 > bottom;
  context.lineJoin = 'miter';
  // A colour group's curves come one after another: stroked as one path.
  let curveColour = null;
  const strokeCurves = () => {
    if (curveColour === null) return;
    context.strokeStyle = curveColour;
    context.lineWidth = 2;
    context.stroke();
    curveColour = null;
  };
  for (let i = 0; i < ops.length; i += 1 + kOpSize[ops[i]]) {
    const op = ops[i];
    const n = (k) => ops[i + 1 + k];
    if (op !== 6) strokeCurves();
    switch (op) {
      case 1:  // rule line
        context.strokeStyle = '#000';
        context.lineWidth = 1;
        context.beginPath();
        context.moveTo(0, n(0));
        context.lineTo(n(1), n(0));
        context.stroke();
        break;
      case 2:  // caption
        context.fillStyle = '#000';
        context.font = `${n(2)}px serif`;
        context.fillText(captionText(texts.subarray(n(3), n(3) + n(4))), n(0), n(1));
        break;
      case 3:  // circle
      case 4: {  // square
        const [x, y, size] = [n(0), n(1), n(2)];
        const reach = op === 3 ? size : 0;
        if (size <= 0 || outside(x - reach, y - reach, x + size, y + size)) break;
        context.beginPath();
        if (op === 3) context.arc(x, y, size, 0, 2 * Math.PI);
        else context.rect(x, y, size, size);
        const colour = rgb(n(3), n(4), n(5));
        if (n(6)) {
          context.fillStyle = colour;
          context.fill();
        }
        context.strokeStyle = colour;
        context.lineWidth = 2;
        context.stroke();
        break;
      }
      case 5: {  // polygon
        const xs = [n(0), n(2), n(4), n(6)], ys = [n(1), n(3), n(5), n(7)];
        if (outside(Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys))) break;
        context.beginPath();
        context.moveTo(xs[0], ys[0]);
        for (let k = 1; k < 4; k++) context.lineTo(xs[k], ys[k]);
        context.closePath();
        context.fillStyle = rgb(n(8), n(9), n(10));
        context.fill();
        context.strokeStyle = '#000';
        context.lineWidth = 1;
        context.stroke();
        break;
      }
      case 6: {  // curve
        const x0 = n(0), y0 = n(1), x1 = n(2), y1 = n(3), x2 = n(4), y2 = n(5);
        if (outside(Math.min(x0, x1, x2), Math.min(y0, y1, y2), Math.max(x0, x1, x2), Math.max(y0, y1, y2))) break;
        const colour = rgb(n(6), n(7), n(8));
        if (colour !== curveColour) {
          strokeCurves();
          curveColour = colour;
          context.beginPath();
        }
        context.moveTo(x0, y0);
        context.quadraticCurveTo(x1, y1, x2, y2);
        break;
      }
      default:
        return;  // not a scene of this module: draw nothing more
    }
  }
  strokeCurves();
}
