// Runs the soak's fixed-seed games compiled to wasm under node: each must hold the
// World's invariants and replay to the same World, as on Linux. Whether it also ends in
// the World hash pinned for Linux is reported, not required: the browser's C library
// (musl) rounds sinf, cosf and hypotf differently from glibc in the last bit for a few
// arguments, and a game that runs for minutes carries such a bit into its outcome.
//
//   node tests/web/soak.mjs BUILD_WEB/web/quorix_soak_web.js
import { spawnSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { resolve } from 'node:path';

const soak = process.argv[2] && resolve(process.argv[2]);
if (!soak) {
  console.error('usage: soak.mjs QUORIX_SOAK_WEB_JS');
  process.exit(2);
}
const pinnedMiss = /^soak \S+: the pinned game ends in World ([0-9a-f]+), not ([0-9a-f]+)/m;
let failed = 0;
for (const schedule of ['60hz', '144hz', '500hz', 'jitter']) {
  const run = spawnSync(process.execPath, [soak, schedule], { encoding: 'utf8', cwd: tmpdir() });
  process.stdout.write(run.stdout);
  const miss = pinnedMiss.exec(run.stderr);
  if (run.status === 0) {
    console.log(`web: soak ${schedule} in wasm ends in the World pinned for Linux`);
  } else if (run.status === 1 && miss && run.stderr.trim().split('\n').length === 1) {
    console.log(`web: soak ${schedule} in wasm ends in World ${miss[1]}, Linux in ${miss[2]} (libm rounding, see soak.mjs)`);
  } else {
    process.stderr.write(run.stderr);
    console.log(`web: FAIL soak ${schedule} in wasm exited ${run.status}`);
    failed = 1;
  }
}
process.exit(failed);
