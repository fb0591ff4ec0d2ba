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
  context.lineJoin = 'miter';
  // Styles are set only when they change: each setting of a colour is
  // parsed again, and that, not the drawing, is much of a browser's cost.
  let stroke = '', fill = '', lineWidth = -1;
  const setStroke = (colour, widthOf) => {
    if (colour !== stroke) context.strokeStyle = stroke = colour;
    if (widthOf !== lineWidth) context.lineWidth = lineWidth = widthOf;
  };
  const setFill = (colour) => {
    if (colour !== fill) context.fillStyle = fill = colour;
  };
  fill = '#fff';
  // A colour group's curves come one after another: stroked as one path.
  let curveColour = null;
  const strokeCurves = () => {
    if (curveColour === null) return;
    setStroke(curveColour, 2);
    context.stroke();
    curveColour = null;
  };
  for (let i = 0; i < ops.length; i += 1 + kOpSize[ops[i]]) {
    const op = ops[i];
    const b = i + 1;
    if (op !== 6) strokeCurves();
    switch (op) {
      case 1:  // rule line
        setStroke('#000', 1);
        context.beginPath();
        context.moveTo(0, ops[b]);
        context.lineTo(ops[b + 1], ops[b]);
        context.stroke();
        break;
      case 2:  // caption
        setFill('#000');
        context.font = `${ops[b + 2]}px serif`;
        context.fillText(captionText(texts.subarray(ops[b + 3], ops[b + 3] + ops[b + 4])), ops[b], ops[b + 1]);
        break;
      case 3:  // circle
      case 4: {  // square
        const x = ops[b], y = ops[b + 1], size = ops[b + 2];
        const reach = op === 3 ? size : 0;
        if (size <= 0 || x + size < left || x - reach > right || y + size < top || y - reach > bottom) break;
        context.beginPath();
        if (op === 3) context.arc(x, y, size, 0, 2 * Math.PI);
        else context.rect(x, y, size, size);
        const colour = rgb(ops[b + 3], ops[b + 4], ops[b + 5]);
        if (ops[b + 6]) {
          setFill(colour);
          context.fill();
        }
        setStroke(colour, 2);
        context.stroke();
        break;
      }
      case 5: {  // polygon
        const x0 = ops[b], y0 = ops[b + 1], x1 = ops[b + 2], y1 = ops[b + 3];
        const x2 = ops[b + 4], y2 = ops[b + 5], x3 = ops[b + 6], y3 = ops[b + 7];
        if (Math.max(x0, x1, x2, x3) < left || Math.min(x0, x1, x2, x3) > right ||
            Math.max(y0, y1, y2, y3) < top || Math.min(y0, y1, y2, y3) > bottom) break;
        context.beginPath();
        context.moveTo(x0, y0);
        context.lineTo(x1, y1);
        context.lineTo(x2, y2);
        context.lineTo(x3, y3);
        context.closePath();
        setFill(rgb(ops[b + 8], ops[b + 9], ops[b + 10]));
        context.fill();
        setStroke('#000', 1);
        context.stroke();
        break;
      }
      case 6: {  // curve
        const x0 = ops[b], y0 = ops[b + 1], x1 = ops[b + 2], y1 = ops[b + 3], x2 = ops[b + 4], y2 = ops[b + 5];
        if (Math.max(x0, x1, x2) < left || Math.min(x0, x1, x2) > right ||
            Math.max(y0, y1, y2) < top || Math.min(y0, y1, y2) > bottom) break;
        const colour = rgb(ops[b + 6], ops[b + 7], ops[b + 8]);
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
