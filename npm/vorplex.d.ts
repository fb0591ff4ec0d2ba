// The renderer, the importer and the checker in WebAssembly: load() gives
// the three calls, each synchronous, each taking and giving bytes.

/** What is read: bytes, or a string taken as its UTF-8 bytes. */
export type Input = Uint8Array | ArrayBuffer | ArrayBufferView | string;

/** One finding, as `vorplex-lint` prints it. */
export interface Diagnostic {
  /** From 1; 0 for the whole input. */
  line: number;
  /** In bytes, from 1; 0 for the whole line. */
  column: number;
  severity: 'error' | 'warning' | 'note';
  /** One line, no line end. */
  message: string;
  /** The rule's stable name ("read-as-zero"); `fatal` for the programs' own message. */
  rule: string;
}

export interface Rendered {
  /** The bytes `vorplex --nojpg` writes, or null where it ends with a fatal message. */
  svg: Uint8Array | null;
  /** The fatal message first (rule `fatal`), then the checker's findings. */
  diagnostics: Diagnostic[];
  width: number;
  height: number;
  /** Circles and squares. */
  shapes: number;
  polygons: number;
  curves: number;
}

export interface Imported {
  /** The bytes `svg2vorplex` writes, or null where it ends with a fatal message. */
  drawing: Uint8Array | null;
  diagnostics: Diagnostic[];
}

export interface Checked {
  diagnostics: Diagnostic[];
}

export interface RenderOptions {
  /** false leaves the checker out: only the fatal message, if any, remains. */
  findings?: boolean;
}

export interface Vorplex {
  render(drawing: Input, options?: RenderOptions): Rendered;
  importSvg(svg: Input): Imported;
  /** `name` chooses the reader: ending in ".svg" (any case) an SVG document, else a drawing. */
  check(bytes: Input, name?: string): Checked;
}

/** Loads the module; the object it resolves to may be kept and called again. */
export default function load(): Promise<Vorplex>;
