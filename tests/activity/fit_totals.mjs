// The totals of FIT files as the independent decoder fit-file-parser reads
// them, one line a session, for the tests' cross-check of our own decoder:
//   node fit_totals.mjs NPM_DIR FILE...
// FILE, then the session's number, sport, start (seconds since 1970), timer
// time (s), distance (m) and active lengths, "-" for a value it lacks; or
// FILE, "error" and the decoder's message.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

const [dir, ...files] = process.argv.slice(2);
const require = createRequire(dir + '/');
const parser = require('fit-file-parser');
const FitParser = parser.default ?? parser;
const value = (v) => (v === undefined || v === null ? '-' : String(v));
for (const file of files) {
  try {
    const results = await new FitParser({ force: false, mode: 'list', lengthUnit: 'm' }).parseFilesAsync(
      readFileSync(file));
    let n = 0;
    for (const r of results) {
      for (const s of r.sessions ?? []) {
        const start = s.start_time instanceof Date ? Math.round(s.start_time.getTime() / 1000) : s.start_time;
        console.log([file, n++, value(s.sport), value(start), value(s.total_timer_time), value(s.total_distance),
          value(s.num_active_lengths)].join('\t'));
      }
    }
  } catch (e) {
    console.log([file, 'error', String(e.message).replace(/\s+/g, ' ')].join('\t'));
  }
}
