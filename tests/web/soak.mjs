// Runs the soak's fixed-seed game compiled to wasm under node and holds it to the World
// hash the same game ends in on Linux: one seed plays one game everywhere.
//
//   node tests/web/soak.mjs BUILD_WEB/web/quorix_soak_web.js
import { spawnSync } from 'node:child_process';

const soak = process.argv[2];
if (!soak) {
  console.error('usage: soak.mjs QUORIX_SOAK_WEB_JS');
  process.exit(2);
}
const run = spawnSync(process.execPath, [soak, '60hz'], { encoding: 'utf8', cwd: process.env.TMPDIR || '/tmp' });
process.stdout.write(run.stdout);
process.stderr.write(run.stderr);
console.log(`web: the wasm soak exited ${run.status}`);
process.exit(run.status === null ? 1 : run.status);
