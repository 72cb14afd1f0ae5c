// Which tab of the page saves the game: the first one open holds a lock named after the store
// item for as long as it lives; a tab opened beside it learns so before the game starts and
// plays without saving (boxfall_storage_owned), so that two tabs never mix their games in one
// item. Linked with --pre-js: the question is asked as the script runs, while the wasm
// downloads, and the game's main waits for the answer only if it has not come by then.
(function() {
  var name = 'boxfall.prefs';
  var answered = false;
  var release = null;  // lets main run, once it waits
  Module['boxfallStoreOwned'] = false;
  function decided(owned) {
    if (answered) return;
    answered = true;
    Module['boxfallStoreOwned'] = owned;
    if (release) release();
  }
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    if (answered) return;
    addRunDependency('boxfall-store-claim');
    release = function() { removeRunDependency('boxfall-store-claim'); };
  });
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(name, {ifAvailable: true}, function(lock) {
      decided(lock !== null);
      // Held until the tab closes.
      return lock !== null ? new Promise(function() {}) : undefined;
    }).catch(function() { decided(true); });
    return;
  }
  // Without the Web Locks API (a page served over plain http to another machine): ask the
  // other tabs, and save unless one answers that it does.
  if (typeof BroadcastChannel === 'undefined') {
    decided(true);
    return;
  }
  var channel = new BroadcastChannel(name);
  var heard = false;
  channel.onmessage = function(event) {
    if (event.data === 'who saves?' && Module['boxfallStoreOwned']) channel.postMessage('I save');
    if (event.data === 'I save') heard = true;
  };
  channel.postMessage('who saves?');
  setTimeout(function() { decided(!heard); }, 200);
})();
