// Runs before main: the high-score folder, backed by IndexedDB, is read in before the
// first frame, and the game plays in it (highscores.dat sits in the working directory).
// A browser that refuses storage (a private window, say) leaves the folder in memory:
// the game plays with the table as it is and says nothing.
(function () {
  var folder = '/quorix';
  var syncing = false, again = false;

  function load() {
    FS.mkdir(folder);
    try {
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      FS.chdir(folder);
      return;
    }
    FS.chdir(folder);
    addRunDependency('quorix-storage');
    FS.syncfs(true, function () { removeRunDependency('quorix-storage'); });
  }

  // After each save. One write at a time; a save during a write is written after it.
  Module['quorixSaveStorage'] = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function () {
      syncing = false;
      if (again) { again = false; Module['quorixSaveStorage'](); }
    });
  };

  // True while a write is under way or waiting: the page's tests wait on it before a reload.
  Module['quorixStorageBusy'] = function () { return syncing; };

  Module['preRun'] = [].concat(Module['preRun'] || [], load);
})();
