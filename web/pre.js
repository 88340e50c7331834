// Runs inside the game's module before it starts: where the game finds its files, and the save
// folder kept in the browser's persistent storage (IndexedDB).
//
// The save store is an SQLite file in a folder of the page's memory. After every frame the game
// calls Module.nwPersistSaves(): when a file of that folder has changed (a commit, a checkpoint,
// a broken store moved aside) the folder is copied to IndexedDB in one transaction, so what is
// kept is always the state after some commit, never half of one. A copy that is still being
// written when the next save comes is followed by another.
var NW_SAVES = '/data/nookwell';

Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  ENV.NW_CONTENT_DIR = '/content';
  ENV.NW_ICON_DIR = '/icons';
  ENV.NW_SOUND_DIR = '/sound';  // none: each clip is synthesised when first played
  ENV.XDG_DATA_HOME = '/data';
  FS.mkdirTree(NW_SAVES);
  addRunDependency('nw-saves');
  function readSaves() {
    FS.mount(IDBFS, {}, NW_SAVES);
    FS.syncfs(true, function(err) {
      if (err) console.error('saves: cannot read the kept saves: ' + err);
      Module.nwKept = nwSaveFiles();
      removeRunDependency('nw-saves');
    });
  }
  // Two tabs of the game would each write their own saves over the other's: a tab plays only
  // while it holds the saves' lock. One that waits for it says so, and starts once the other tab
  // has closed (a reloaded tab gets the lock as soon as its old page is gone). Browsers give
  // locks only to secure pages (https, localhost).
  if (!navigator.locks) return readSaves();
  var waiting = setTimeout(function() {
    if (Module.nwWaitingForOtherTab) Module.nwWaitingForOtherTab();
  }, 2000);
  navigator.locks.request('nookwell-saves', function() {
    clearTimeout(waiting);
    readSaves();
    return new Promise(function() {});  // held while the page lives
  });
});

// Names, sizes and times of the save folder's files, as one string to compare.
function nwSaveFiles() {
  var out = [];
  FS.readdir(NW_SAVES).forEach(function(name) {
    if (name === '.' || name === '..') return;
    var st = FS.stat(NW_SAVES + '/' + name);
    out.push(name + ':' + st.size + ':' + st.mtime.getTime());
  });
  return out.sort().join('|');
}

Module.nwCopies = 0;  // copies written to persistent storage, for the browser test
(function() {
  var copying = false, again = false;
  Module.nwPersistSaves = function() {
    var now = nwSaveFiles();
    if (now === Module.nwKept) return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function(err) {
      copying = false;
      if (err) {
        console.error('saves: cannot keep the saves: ' + err);
      } else {
        Module.nwKept = now;
        Module.nwCopies++;
      }
      if (again || err) {
        again = false;
        setTimeout(Module.nwPersistSaves, err ? 1000 : 0);
      }
    });
  };
})();
