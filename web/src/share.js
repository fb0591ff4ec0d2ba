// A drawing in a URL fragment: its bytes compressed (deflate, raw) and
// written in base64url, so that a link carries the drawing and no server
// ever sees it (browsers send no fragment). A few bytes of a link can
// inflate to a gigabyte: it is inflated only up to a limit, and past it
// only counted, up to a bound, to say how much it holds.

// The most a drawing may hold for the page to open it (from a link, a file
// or an import): ten times a drawing of 10^5 lines.
export const kMostBytes = 32 * 1024 * 1024;
// Past the limit, a link is counted on up to this much, then given up on.
const kMostCounted = 1024 * 1024 * 1024;

// What a link holds that the page does not open.
export class TooLarge extends Error {
  constructor(bytes, counted) {
    super(`${counted ? 'more than ' : ''}${megabytes(bytes)}`);
    this.bytes = bytes;
    this.atLeast = counted;  // only counted up to kMostCounted
  }
}

// "128 MB", "0.2 MB": what a user reads.
export function megabytes(bytes) {
  const mb = bytes / (1024 * 1024);
  return `${mb >= 10 ? Math.round(mb) : mb.toFixed(1)} MB`;
}

function toBase64Url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

export async function encodeDrawing(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return toBase64Url(new Uint8Array(await new Response(stream).arrayBuffer()));
}

// The bytes of a link's drawing; throws TooLarge past `most` bytes, and
// another error for a link that is no drawing.
export async function decodeDrawing(text, most = kMostBytes) {
  const stream = new Blob([fromBase64Url(text)]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  const reader = stream.getReader();
  const parts = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total <= most) {
      parts.push(value);
    } else {
      parts.length = 0;  // counted from here on, never kept
      if (total > kMostCounted) {
        await reader.cancel();
        throw new TooLarge(kMostCounted, true);
      }
    }
  }
  if (total > most) throw new TooLarge(total, false);
  const out = new Uint8Array(total);
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

// The findings and folds of an import, and the name of what was imported, as text
// for a link (JSON, compressed as a drawing is).
export async function encodeImport(imported) {
  return encodeDrawing(new TextEncoder().encode(JSON.stringify(imported)));
}

// Those again, or null when the text holds none that can be read.
export async function decodeImport(text) {
  try {
    const value = JSON.parse(new TextDecoder().decode(await decodeDrawing(text, 4 * 1024 * 1024)));
    if (!value || !Array.isArray(value.findings)) return null;
    const findings = value.findings.filter((f) => f && typeof f.message === 'string').map((f) => ({
      line: Number(f.line) || 0, column: Number(f.column) || 0,
      severity: ['error', 'warning', 'note'].includes(f.severity) ? f.severity : 'error',
      message: f.message, rule: typeof f.rule === 'string' ? f.rule : '',
    }));
    // The folds behind them ("… and 3 more `path-command` findings").
    const folded = (Array.isArray(value.folded) ? value.folded : [])
      .filter((f) => f && typeof f.message === 'string').map((f) => ({
        rule: typeof f.rule === 'string' ? f.rule : '', severity: f.severity,
        folded: Number(f.folded) || 0, message: f.message,
      }));
    return { from: typeof value.from === 'string' ? value.from : '', findings, folded };
  } catch {
    return null;
  }
}
