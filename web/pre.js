// Runs inside the game's module before main. Preferences live in IndexedDB: /prefs is read from
// it before the game starts and written back after every change the game makes to it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/prefs');
  FS.mount(IDBFS, {}, '/prefs');
  addRunDependency('prefs');
  FS.syncfs(true, function (error) {
    // Storage can be refused (a private window, a full disk): the game still plays, and its
    // settings last until the page closes.
    if (error) console.warn('Spin Brawl: the settings stored in this browser cannot be read; new ones last until the page closes', error);
    removeRunDependency('prefs');
  });
});

// One write to IndexedDB at a time; a change made meanwhile is written once that one is done.
Module.spinbrawlSavePrefs = (function () {
  var writing = false;
  var again = false;
  var warned = false;
  function write() {
    writing = true;
    again = false;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error && !warned) {
        warned = true;
        console.warn('Spin Brawl: the settings cannot be stored in this browser; they last until the page closes', error);
      }
      if (again) write();
    });
  }
  return function () {
    if (writing) again = true;
    else write();
  };
})();
