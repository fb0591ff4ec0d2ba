// The drawing kept in this browser's local storage, so that a reload (or
// the next visit) opens it again: its bytes, its name, and the findings of
// the import it came from, if any.

const kKey = 'vorplex-playground-drawing';

function toBase64(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

// Keeps { text, name, imported }, or { bytes, ... } for a file that is not
// UTF-8 (as base64, a third longer); false when the storage refuses it (too
// large for its quota, or storage turned off).
export function keepDrawing({ text, bytes, name, imported }) {
  try {
    const what = text !== undefined ? { text } : { bytes: toBase64(bytes) };
    localStorage.setItem(kKey, JSON.stringify({ ...what, name, imported }));
    return true;
  } catch {
    try {
      localStorage.removeItem(kKey);  // an older drawing must not come back instead
    } catch {
      // Storage turned off: nothing is kept.
    }
    return false;
  }
}

// What keepDrawing() kept last, or null.
export function keptDrawing() {
  try {
    const kept = JSON.parse(localStorage.getItem(kKey) ?? 'null');
    if (!kept || (typeof kept.text !== 'string' && typeof kept.bytes !== 'string')) return null;
    return {
      bytes: typeof kept.text === 'string' ? new TextEncoder().encode(kept.text)
        : Uint8Array.from(atob(kept.bytes), (c) => c.charCodeAt(0)),
      name: typeof kept.name === 'string' ? kept.name : 'drawing',
      imported: kept.imported && Array.isArray(kept.imported.findings) ? kept.imported : null,
    };
  } catch {
    return null;
  }
}
