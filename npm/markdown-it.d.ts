// The markdown-it plugin of markdown-it.mjs: fenced `vorplex` blocks
// become the renderer's SVG, inline or as a file behind an <img>.
import type { Vorplex } from './vorplex.js';

export interface VorplexBlocksOptions {
  /** The loaded module: `await load()` from 'vorplex'. */
  vorplex: Vorplex;
  /** Writes a block's SVG for `file="name.svg"`; without it such a block is an error. */
  writeFile?: (name: string, bytes: Uint8Array) => void;
}

/** `vorplex alt="A shed" file=shed.svg` as { alt: 'A shed', file: 'shed.svg' }. */
export function blockAttributes(info: string): Record<string, string>;

/** The drawing's top caption, read back from its SVG by the importer; '' for none. */
export function topCaption(vorplex: Vorplex, svg: Uint8Array): string;

/** md.use(vorplexBlocks, { vorplex }) */
// markdown-it's own types are not a dependency of this package.
export default function vorplexBlocks(md: any, options: VorplexBlocksOptions): void;
