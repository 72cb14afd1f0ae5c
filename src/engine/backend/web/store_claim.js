// Which tab of the page saves the game: the first one open holds a lock named after the store
// item for as long as it lives; a tab opened beside it learns so before the game starts and
// plays without saving (boxfall_storage_owned), so that two tabs never mix their games in one
// item. Linked with --pre-js: it runs before the game's main.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var name = 'boxfall.prefs';
  Module['boxfallStoreOwned'] = false;
  addRunDependency('boxfall-store-claim');
  function decided(owned) {
    Module['boxfallStoreOwned'] = owned;
    removeRunDependency('boxfall-store-claim');
  }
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
  var answered = false;
  channel.onmessage = function(event) {
    if (event.data === 'who saves?' && Module['boxfallStoreOwned']) channel.postMessage('I save');
    if (event.data === 'I save') answered = true;
  };
  channel.postMessage('who saves?');
  setTimeout(function() { decided(!answered); }, 200);
});
