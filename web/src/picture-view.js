// Zoom and pan of the picture: the wheel zooms about the pointer, dragging
// moves, and in the focused frame + and - zoom, the arrow keys move and 0
// fits the whole drawing in. The picture follows the frame's size. What is
// seen is told to `send(view)` as { scale, x, y, cssWidth, cssHeight, dpr }:
// the drawing's origin at (x, y) CSS pixels, one unit `scale` pixels wide.

const kMinScale = 1 / 64;
const kMaxScale = 64;
const kStep = 1.25;  // one key press or wheel notch
const kMove = 40;    // CSS pixels an arrow key moves

export function createPictureView(frame, levelText, send) {
  let width = 0;
  let height = 0;
  let scale = 1;
  let x = 0;
  let y = 0;
  let fitted = true;  // follows the frame and the drawing until zoomed or moved

  const size = () => ({ w: frame.clientWidth, h: frame.clientHeight });
  function tell() {
    const { w, h } = size();
    levelText.textContent = `${Math.round(scale * 100)}%`;
    send({ scale, x, y, cssWidth: w, cssHeight: h, dpr: window.devicePixelRatio || 1 });
  }
  function fit() {
    const { w, h } = size();
    fitted = true;
    scale = width > 0 && height > 0 ? Math.min(kMaxScale, Math.max(kMinScale, Math.min(w / width, h / height))) : 1;
    x = (w - width * scale) / 2;
    y = (h - height * scale) / 2;
    tell();
  }
  // Zooms by `factor` keeping the drawing's point under (px, py) in place.
  function zoom(factor, px = size().w / 2, py = size().h / 2) {
    const next = Math.min(kMaxScale, Math.max(kMinScale, scale * factor));
    x = px - ((px - x) * next) / scale;
    y = py - ((py - y) * next) / scale;
    scale = next;
    fitted = false;
    tell();
  }
  function move(dx, dy) {
    x += dx;
    y += dy;
    fitted = false;
    tell();
  }

  frame.addEventListener('wheel', (event) => {
    event.preventDefault();
    const box = frame.getBoundingClientRect();
    // A notch of a mouse, or the same distance of a touchpad's scroll.
    const notches = event.deltaMode === 0 ? event.deltaY / 100 : event.deltaY / 3;
    zoom(kStep ** -notches, event.clientX - box.left, event.clientY - box.top);
  }, { passive: false });
  frame.addEventListener('keydown', (event) => {
    const keys = {
      '+': () => zoom(kStep), '=': () => zoom(kStep), '-': () => zoom(1 / kStep), 0: fit,
      ArrowLeft: () => move(kMove, 0), ArrowRight: () => move(-kMove, 0),
      ArrowUp: () => move(0, kMove), ArrowDown: () => move(0, -kMove),
    };
    const act = keys[event.key];
    if (!act || event.ctrlKey || event.metaKey || event.altKey) return;
    event.preventDefault();
    act();
  });
  let dragFrom = null;
  frame.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    dragFrom = { px: event.clientX, py: event.clientY };
    frame.setPointerCapture(event.pointerId);
  });
  frame.addEventListener('pointermove', (event) => {
    if (!dragFrom) return;
    move(event.clientX - dragFrom.px, event.clientY - dragFrom.py);
    dragFrom = { px: event.clientX, py: event.clientY };
  });
  const endDrag = () => { dragFrom = null; };
  frame.addEventListener('pointerup', endDrag);
  frame.addEventListener('pointercancel', endDrag);
  new ResizeObserver(() => (fitted ? fit() : tell())).observe(frame);

  return {
    // The drawing's canvas size, after each picture: refitted while the
    // view has not been zoomed or moved.
    setDrawing(w, h) {
      const changed = w !== width || h !== height;
      width = w;
      height = h;
      if (fitted || changed) fit();
    },
    fit,
    zoomIn: () => zoom(kStep),
    zoomOut: () => zoom(1 / kStep),
    // What is seen, for a look from outside (the browser test).
    state: () => ({ scale, x, y, fitted }),
  };
}
