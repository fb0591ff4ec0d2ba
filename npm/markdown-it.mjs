// A markdown-it plugin: a fenced block whose info string starts with
// `vorplex` becomes the picture the renderer draws for it.
//
//   import MarkdownIt from 'markdown-it';
//   import load from 'vorplex';
//   import vorplexBlocks from 'vorplex/markdown-it';
//   const md = new MarkdownIt().use(vorplexBlocks, { vorplex: await load() });
//
// Attributes after the word, `key="value"`, `key='value'` or `key=value`
// (also in Pandoc's form, ```{.vorplex alt="A shed"}): `alt` (or `title`)
// names the picture, else its top caption does; `file="plan.svg"` writes the SVG through the option `writeFile(name,
// bytes)` and puts an <img> in its place. The SVG is what `vorplex --nojpg`
// writes, byte for byte: the accessible name goes on the element around it.
// A block the renderer refuses becomes a <pre class="vorplex-error"> that
// names the line of the Markdown source and the renderer's message.

const escapes = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
const escapeHtml = (text) => String(text).replace(/[&<>"']/g, (c) => escapes[c]);
const text = new TextDecoder();

// The names `file=` may give: a plain name beside the output, never a path
// that climbs out of it or a hidden file.
export const kFileName = /^[A-Za-z0-9_][A-Za-z0-9_.-]*\.svg$/;

// Whether a fence's info string opens a drawing: `vorplex ...`, or in
// Pandoc's form `{.vorplex ...}`.
const kDrawingFence = /^(?:vorplex|\{\s*\.vorplex)(?=[\s}]|$)/;

// `vorplex alt="A shed" file=shed.svg` and `{.vorplex alt="A shed"
// file=shed.svg}` -> { alt: 'A shed', file: 'shed.svg' }
export function blockAttributes(info) {
  const rest = info.trim().replace(kDrawingFence, '');
  const attributes = {};
  for (const m of rest.matchAll(/([A-Za-z][\w-]*)=(?:"([^"]*)"|'([^']*)'|([^\s}]+))/g))
    attributes[m[1]] = m[2] ?? m[3] ?? m[4];
  return attributes;
}

// The drawing's top caption as the importer reads it back from the SVG
// (one line `VPTXT.Top '...'` in what it writes), or ''.
export function topCaption(vorplex, svg) {
  const { drawing } = vorplex.importSvg(svg);
  if (!drawing) return '';
  const line = text.decode(drawing).split('\n').find((l) => l.startsWith("VPTXT.Top '"));
  return line ? line.slice("VPTXT.Top '".length, line.lastIndexOf("'")) : '';
}

// What a block that gives no picture becomes: the Markdown line and why.
const failed = (line, why) =>
  `<pre class="vorplex-error" role="alert">vorplex block, line ${line}: ${escapeHtml(why)}</pre>\n`;

export default function vorplexBlocks(md, { vorplex, writeFile } = {}) {
  if (!vorplex || typeof vorplex.render !== 'function')
    throw new TypeError('vorplex/markdown-it: the option `vorplex` must be the loaded module');
  const fence = md.renderer.rules.fence;
  md.renderer.rules.fence = (tokens, index, options, env, self) => {
    const token = tokens[index];
    if (!kDrawingFence.test(token.info.trim()))
      return fence(tokens, index, options, env, self);
    // The drawing's first line is the one after the opening fence.
    const firstLine = (token.map ? token.map[0] : 0) + 2;
    const attributes = blockAttributes(token.info);
    const { svg, diagnostics } = vorplex.render(token.content, { findings: false });
    if (!svg) {
      const fatal = diagnostics[0];
      const line = fatal.line > 0 ? firstLine + fatal.line - 1 : firstLine - 1;
      return failed(line, fatal.message);
    }
    const name = attributes.alt ?? attributes.title ?? topCaption(vorplex, svg);
    if (attributes.file !== undefined) {
      if (!kFileName.test(attributes.file)) {
        return failed(firstLine - 1, `file="${attributes.file}": only a plain name ending in .svg`);
      }
      if (typeof writeFile !== 'function') {
        return failed(firstLine - 1, 'file= needs the plugin option writeFile(name, bytes)');
      }
      writeFile(attributes.file, svg);
      return `<img class="vorplex" src="${escapeHtml(attributes.file)}" alt="${escapeHtml(name)}">\n`;
    }
    const label = name ? ` aria-label="${escapeHtml(name)}"` : '';
    return `<div class="vorplex" role="img"${label}>${text.decode(svg)}</div>\n`;
  };
}
