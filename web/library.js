// The browser's half of the calls the media layer makes in the web build (src/platform/web_page.h).
mergeInto(LibraryManager.library, {
  // The page's fullscreen is the browser's: the page holds the canvas and scales it.
  quorix_web_toggle_fullscreen: function () {
    var page = document.getElementById('stage') || document.documentElement;
    var done = document.fullscreenElement ? document.exitFullscreen() : page.requestFullscreen();
    if (done && done.catch) done.catch(function () {});  // refused without a gesture: stay as we are
  },

  quorix_web_pass_begin: function () {
    Module['quorixPassBegan'] = performance.now();
  },

  // Frame figures for the page and its tests: passes run and pictures drawn, when the
  // first was drawn (ms since the page started loading), and the time spent in wave
  // play: its frames, the longest gap between two, the gaps longer than two frames at
  // 60 Hz, and the longest time a pass itself took.
  quorix_web_pass_done: function (drew, inPlay, screen) {
    var now = performance.now();
    var s = Module['quorixFrames'];
    if (!s) {
      s = Module['quorixFrames'] = { passes: 0, drawn: 0, firstDrawnAt: -1, last: -1, screen: 0,
        playMs: 0, playFrames: 0, longestInPlay: 0, over34: 0, longestPass: 0 };
    }
    s.passes++;
    if (drew) {
      if (s.drawn === 0) s.firstDrawnAt = now;
      s.drawn++;
    }
    if (inPlay && s.last >= 0) {
      var gap = now - s.last;
      s.playMs += gap;
      s.playFrames++;
      s.longestInPlay = Math.max(s.longestInPlay, gap);
      if (gap > 34) s.over34++;
      s.longestPass = Math.max(s.longestPass, now - Module['quorixPassBegan']);
    }
    s.last = inPlay ? now : -1;
    s.screen = screen;
  },

  // The Scaling option: the page sizes the canvas (index.html's fit), so it refits now.
  quorix_web_set_whole_scaling: function (whole) {
    Module['quorixWholeScaling'] = !!whole;
    if (Module['quorixFit']) Module['quorixFit']();
  },

  // After a save: write the folder back to IndexedDB (storage.js).
  quorix_web_save_storage: function () {
    Module['quorixSaveStorage']();
  },

  // A kept replay offered as a download: the file's bytes from the game's folder.
  quorix_web_offer_file__deps: ['$FS'],
  quorix_web_offer_file: function (pathPtr) {
    try {
      var path = UTF8ToString(pathPtr);
      var url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/octet-stream' }));
      var link = document.createElement('a');
      link.href = url;
      link.download = path.split('/').pop();
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    } catch (e) {
      console.warn('quorix: the replay could not be offered: ' + e);
    }
  },

  // 1 once a file dropped on the page has been put at /tmp/quorix-dropped.qrp (read
  // whole first, so the game never sees half a file); the listeners come with the first call.
  quorix_web_take_dropped__deps: ['$FS'],
  quorix_web_take_dropped: function () {
    if (!Module['quorixDrop']) {
      var drop = Module['quorixDrop'] = { ready: false };
      window.addEventListener('dragover', function (e) { e.preventDefault(); });
      window.addEventListener('drop', function (e) {
        e.preventDefault();
        var file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
        if (!file) return;
        file.arrayBuffer().then(function (bytes) {
          FS.writeFile('/tmp/quorix-dropped.qrp', new Uint8Array(bytes));
          drop.ready = true;
        }, function () {});
      });
    }
    if (!Module['quorixDrop'].ready) return 0;
    Module['quorixDrop'].ready = false;
    return 1;
  },
});
