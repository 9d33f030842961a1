// Page build helper: writes the script bundle in ASCII only. The web view holds and scans a script
// that has a single character beyond Latin-1 as 16-bit text, twice the bytes for the whole bundle;
// a \u escape means the same character in a string, a regular expression, a name or a comment.
// Only the raw text of a template literal would change, which only a tag function reads: the build
// fails on a tagged template that needs escaping.

function escapeChar(c) {
  return [...c]
    .flatMap((ch) => {
      const code = ch.codePointAt(0);
      if (code <= 0xffff) return [code];
      const v = code - 0x10000;
      return [0xd800 + (v >> 10), 0xdc00 + (v & 0x3ff)];
    })
    .map((u) => `\\u${u.toString(16).padStart(4, '0')}`)
    .join('');
}

// Every node below `node`, depth first.
function walk(node, visit) {
  if (!node || typeof node.type !== 'string') return;
  visit(node);
  for (const value of Object.values(node)) {
    if (Array.isArray(value)) value.forEach((child) => walk(child, visit));
    else if (value && typeof value.type === 'string') walk(value, visit);
  }
}

export function asciiOnly(code, parse, fail) {
  if (!/[^\x00-\x7f]/.test(code)) return code;
  walk(parse(code), (node) => {
    if (node.type === 'TaggedTemplateExpression' && /[^\x00-\x7f]/.test(code.slice(node.quasi.start, node.quasi.end))) {
      fail(`a tagged template holds a character beyond ASCII: ${code.slice(node.start, node.end).slice(0, 60)}`);
    }
  });
  return code.replace(/[^\x00-\x7f]+/g, escapeChar);
}

export function asciiScript() {
  return {
    name: 'corvantis-ascii-script',
    apply: 'build',
    generateBundle(_, bundle) {
      for (const chunk of Object.values(bundle)) {
        if (chunk.type !== 'chunk') continue;
        chunk.code = asciiOnly(
          chunk.code,
          (c) => this.parse(c),
          (message) => this.error(message),
        );
      }
    },
  };
}
