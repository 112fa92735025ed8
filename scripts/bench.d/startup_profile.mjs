// Start-up profile of the desktop host from the trace files of the timed runs: every step of the host and of
// the page, in milliseconds from the launch, as the median over the runs, in the order they happen, with the
// time each took after the step before it. Usage: node startup_profile.mjs TRACE_FILE...
import { readFileSync } from "node:fs";

const PAGE_PREFIX = "STARTUP page ";

/** One run's steps as [name, ms from launch]; null when the run left no launch or frame line. */
function stepsOf(file) {
  const lines = readFileSync(file, "utf8").split("\n");
  const stamp = (label) => {
    const line = lines.find((l) => l.startsWith(`${label} `));
    return line ? Number(line.slice(label.length + 1)) : null;
  };
  const launch = stamp("LAUNCH");
  const frame = stamp("FRAME");
  if (launch === null || frame === null) return null;
  const steps = [
    ["first frame of the client screen (seen on the display)", frame - launch],
  ];
  for (const line of lines) {
    const host = /^STARTUP host (\S+) (.+)$/.exec(line);
    if (host) steps.push([`host: ${host[2]}`, Number(host[1]) - launch]);
  }
  const pageLine = lines.find((l) => l.startsWith(PAGE_PREFIX));
  if (pageLine) {
    const page = JSON.parse(pageLine.slice(PAGE_PREFIX.length));
    const at = (ms) => page.origin + ms - launch;
    if (page.navigation) {
      steps.push(["page: document received", at(page.navigation.response_end)]);
      steps.push([
        "page: boot code run (DOMContentLoaded)",
        at(page.navigation.dom_content_loaded),
      ]);
      steps.push(["page: load event done", at(page.navigation.load)]);
    }
    for (const mark of page.marks)
      steps.push([`page: ${mark.name}`, at(mark.at)]);
    for (const resource of page.resources)
      steps.push([`page: fetched ${resource.path}`, at(resource.end)]);
  }
  return steps;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

const runs = process.argv.slice(2).map(stepsOf).filter(Boolean);
if (runs.length === 0) {
  console.log("start-up profile: no traced run");
  process.exit(0);
}
const byStep = new Map();
for (const steps of runs) {
  for (const [name, ms] of steps)
    byStep.set(name, [...(byStep.get(name) ?? []), ms]);
}
const rows = [...byStep]
  .map(([name, values]) => [name, median(values), values.length])
  .sort((a, b) => a[1] - b[1]);
console.log(
  `start-up profile of the host (median of ${runs.length} traced runs, ms from launch; +ms after the row above):`,
);
let previous = 0;
for (const [name, ms, count] of rows) {
  const seen =
    count === runs.length ? "" : `  (in ${count} of ${runs.length} runs)`;
  console.log(
    `${ms.toFixed(0).padStart(7)}  +${(ms - previous).toFixed(0).padStart(5)}  ${name}${seen}`,
  );
  previous = ms;
}
