// Highlighting for the drawing format: the header, the keywords, a
// caption between its first and last apostrophe, numbers, the ".." before a
// colour and the ON / OFF of a fill line. Lines are read as the renderer
// reads them: trimmed, then by their start.
import { StreamLanguage } from '@codemirror/language';

// The format's words as the renderer's reader has them (the module's
// vocabulary(); web/test/module_test.mjs holds the two together).
export const kHeaders = ['VPFILE VERSION 2', 'VORPLEX FILE FORMAT V1'];
export const kEndMarker = 'VPEXIT';
export const kKeywords = ['VPRESDEFINEX', 'VPRESDEFINEY', 'VPMARGIN', 'VPFONTSIZE', 'VPCURVE',
  'VPTXT.Top', 'VPTXT.Bottom', 'VPFILL', 'VPCIRCLE', 'VPSQUARE'];
const kWords = [kEndMarker, ...kKeywords];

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
    const word = kWords.find((k) => stream.match(k));
    if (word) {
      state.caption = word.startsWith('VPTXT.');
      return 'keyword';
    }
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
