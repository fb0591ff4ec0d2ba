// Highlighting for the drawing format: the header, the keywords, a
// caption between its first and last apostrophe, numbers, the ".." before a
// colour and the ON / OFF of a fill line. Lines are read as the renderer
// reads them: trimmed, then by their start.
import { StreamLanguage } from '@codemirror/language';

const kHeaders = ['VPFILE VERSION 2', 'VORPLEX FILE FORMAT V1'];

export const drawingLanguage = StreamLanguage.define({
  name: 'vorplex',
  startState: () => ({ line: 0, caption: false }),
  token(stream, state) {
    if (stream.sol()) {
      state.line += 1;
      state.caption = false;
      if (state.line === 1 && kHeaders.includes(stream.string)) {
        stream.skipToEnd();
        return 'meta';
      }
    }
    if (stream.eatSpace()) return null;
    if (stream.match(/^VPTXT\.(Top|Bottom)/)) {
      state.caption = true;
      return 'keyword';
    }
    if (stream.match(/^VP[A-Z]+/)) return 'keyword';
    // The caption: from the first apostrophe to the last one of the line.
    if (state.caption && stream.peek() === "'") {
      const rest = stream.string.slice(stream.pos);
      const last = rest.lastIndexOf("'");
      if (last > 0) {
        stream.pos += last + 1;
        return 'string';
      }
    }
    if (stream.match(/^[+-]?\d+/)) return 'number';
    if (stream.match('..')) return 'operator';
    if (stream.match(/^(ON|OFF)\b/i)) return 'atom';
    if (stream.eat(',')) return 'punctuation';
    stream.next();
    return null;
  },
  languageData: {},
});
