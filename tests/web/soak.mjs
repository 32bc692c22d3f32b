// Runs the soak's fixed-seed games compiled to wasm under node: each must hold the
// World's invariants, replay to the same World, and end in the World hash pinned for
// Linux, so a seed plays the same game in the browser as on the desktop.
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
let failed = 0;
for (const schedule of ['60hz', '144hz', '500hz', 'jitter']) {
  const run = spawnSync(process.execPath, [soak, schedule], { encoding: 'utf8', cwd: tmpdir() });
  process.stdout.write(run.stdout);
  if (run.status === 0) {
    console.log(`web: soak ${schedule} in wasm ends in the World pinned for Linux`);
  } else {
    process.stderr.write(run.stderr);
    console.log(`web: FAIL soak ${schedule} in wasm exited ${run.status}`);
    failed = 1;
  }
}
process.exit(failed);
