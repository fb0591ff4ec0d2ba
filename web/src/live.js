// The page as vorplex-serve shows it: the drawing it serves is loaded into
// the editor at the start and again on each change the server announces
// (server-sent events), so the picture and the findings follow the file
// on disk. Anywhere else (from the file system, on a static host) this
// does nothing: only vorplex-serve's copy of the page has a policy that
// lets it connect to its own origin, and without that no request is made.

// `load(bytes, name)` puts a drawing into the editor; `notice(text)` says
// something beside its name. True when the page is live.
export async function startLive({ load, notice }) {
  if (!/^https?:$/.test(location.protocol) || !connectsToSelf()) return false;
  let busy = false;
  let again = false;
  const refresh = async () => {
    if (busy) {
      again = true;  // one more fetch when this one is done
      return;
    }
    busy = true;
    try {
      do {
        again = false;
        const response = await fetch('/drawing', { cache: 'no-store' });
        if (response.ok) {
          const name = decodeURIComponent(response.headers.get('X-Drawing-Name') ?? 'drawing.vorplex');
          load(new Uint8Array(await response.arrayBuffer()), name);
        } else {
          notice('the file is not there now: shown as it was');
        }
      } while (again);
    } catch {
      notice('vorplex-serve does not answer');
    } finally {
      busy = false;
    }
  };
  const events = new EventSource('/events');
  events.addEventListener('change', refresh);
  // A change between the first fetch and the stream's start, or while the
  // stream was lost, is caught up on as it opens.
  events.addEventListener('open', refresh);
  await refresh();
  return true;
}

function connectsToSelf() {
  const meta = document.querySelector('meta[http-equiv="Content-Security-Policy"]');
  const directive = (meta?.getAttribute('content') ?? '')
    .split(';').map((d) => d.trim()).find((d) => d.startsWith('connect-src'));
  return directive !== undefined && directive.split(/\s+/).includes("'self'");
}
