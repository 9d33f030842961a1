// Page build helper for bench/startup_trace.sh only: every module's code starts by noting its
// name and the time, so consecutive notes give each module's share of the script's first run.
// Never part of the shipped page.

// "react-dom", "@scope/pkg" or "src/screens/home/HomeDashboard.jsx".
export function moduleLabel(id) {
  const clean = id.split('?')[0];
  const at = clean.lastIndexOf('/node_modules/');
  if (at < 0) {
    const src = clean.indexOf('/src/');
    return src < 0 ? clean : clean.slice(src + 1);
  }
  const parts = clean.slice(at + '/node_modules/'.length).split('/');
  return parts[0].startsWith('@') ? `${parts[0]}/${parts[1]}` : parts[0];
}

export function startupMarks() {
  return {
    name: 'corvantis-startup-marks',
    apply: 'build',
    transform(code, id) {
      if (id.startsWith('\0') || !/\.[cm]?[jt]sx?(\?|$)/.test(id)) return null;
      const note = `(globalThis.__cvMarks || (globalThis.__cvMarks = [])).push([${JSON.stringify(
        moduleLabel(id),
      )}, performance.now()]);\n`;
      return { code: note + code, map: null };
    },
  };
}
