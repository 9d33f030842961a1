// Summary of bench/startup_trace.sh: reads lines "START_NS trace {JSON}" (one a round) on standard
// input and prints the median of each start-up step, and of each package's share of the script's
// first run when the page build carried module marks.
import { readFileSync } from 'node:fs';

const rounds = readFileSync(0, 'utf8')
  .split('\n')
  .filter((l) => l.includes(' trace '))
  .map((l) => {
    const [start, , ...rest] = l.split(' ');
    return { startNs: Number(start), ...JSON.parse(rest.join(' ')) };
  });
if (rounds.length === 0) {
  console.log('no round reported a trace');
  process.exit(1);
}

const median = (values) => {
  const v = values.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : NaN;
};
const ms = (x) => (Number.isFinite(x) ? `${x.toFixed(0).padStart(5)} ms` : '    - ms');

// Every step as [label, time from process start at its end].
function steps(r) {
  const p = r.page;
  const origin = p.timeOrigin - r.startNs / 1e6; // page clock zero, from process start
  const at = (t) => origin + t;
  const script = (p.resources || []).find((e) => e.name.endsWith('.js'));
  const marks = p.marks || [];
  const out = [
    ['process start to main()', (r.mainNs - r.startNs) / 1e6],
    ["main() to the page's navigation start", origin],
    ['start page received', at(p.navigation?.responseEnd)],
    ['script received', at(script?.responseEnd)],
  ];
  if (marks.length) {
    out.push(['script parsed, first module runs', at(marks[0][1])]);
    out.push(['every module evaluated (entry runs)', at(marks[marks.length - 1][1])]);
  }
  out.push(['first commit of the page', at(p.commit)]);
  out.push(['its style, forced', at(p.styled)]);
  out.push(['its layout, forced', at(p.laidOut)]);
  out.push(['first frame begins (animation frame)', at(p.frame)]);
  out.push(['first frame drawn (task after it)', at(p.afterFrame)]);
  for (const [name, t] of p.paint || []) out.push([name, at(t)]);
  out.push(['load event', at(p.load)]);
  out.push(['first command answered', at(p.answered)]);
  out.push(['local storage written', at(p.stored)]);
  return out;
}

// A package's share: from its module's mark to the next mark, summed.
function shares(r) {
  const marks = r.page.marks || [];
  const by = {};
  for (let i = 0; i + 1 < marks.length; i += 1) {
    by[marks[i][0].startsWith('src/') ? "src (the page's own modules)" : marks[i][0]] =
      (by[marks[i][0].startsWith('src/') ? "src (the page's own modules)" : marks[i][0]] || 0) +
      marks[i + 1][1] -
      marks[i][1];
  }
  return by;
}

const all = rounds.map(steps);
console.log(`median of ${rounds.length} rounds, time from process start:`);
for (let i = 0; i < all[0].length; i += 1) {
  const label = all[0][i][0];
  const ends = all.map((s) => s.find((x) => x[0] === label)?.[1]);
  const starts = all.map((s) => {
    const k = s.findIndex((x) => x[0] === label);
    return k > 0 ? s[k - 1][1] : 0;
  });
  console.log(`  ${label.padEnd(40)} ${ms(median(ends))}   step ${ms(median(ends.map((e, k) => e - starts[k])))}`);
}
console.log(
  `  web+network processes: CPU ${median(rounds.map((r) => r.childrenCpuMs))} ms, peak ` +
    `${(median(rounds.map((r) => r.childrenPeakKib)) / 1024).toFixed(1)} MiB (medians)`,
);
const each = rounds.map(shares);
const names = [...new Set(each.flatMap((s) => Object.keys(s)))];
if (names.length) {
  console.log("script's first run by package (median):");
  names
    .map((n) => [n, median(each.map((s) => s[n] ?? 0))])
    .sort((a, b) => b[1] - a[1])
    .forEach(([n, t]) => console.log(`  ${n.padEnd(40)} ${t.toFixed(1).padStart(6)} ms`));
}

// The round whose first frame is the median one: the script thread's long gaps, and the frames.
const order = rounds.map((r, i) => [r.page.afterFrame, i]).sort((a, b) => a[0] - b[0]);
const typical = rounds[order[Math.floor((order.length - 1) / 2)][1]];
const nav = typical.page.navigation?.responseEnd ?? 0;
const rel = (t) => `${(t - nav).toFixed(0)}`;
const gaps = [];
const ticks = typical.page.ticks || [];
for (let i = 0; i + 1 < ticks.length; i += 1) {
  if (ticks[i + 1] - ticks[i] > 10) gaps.push(`${rel(ticks[i])}..${rel(ticks[i + 1])}`);
}
console.log(`typical round, ms after the start page arrived: script thread busy ${gaps.join(', ') || 'never'}`);
console.log(
  `  frames at ${(typical.page.frames || []).map(rel).join(', ')}; commit at ${rel(typical.page.commit)}` +
    (typical.page.marks?.length
      ? `; modules ${rel(typical.page.marks[0][1])}..${rel(typical.page.marks.at(-1)[1])}`
      : ''),
);
