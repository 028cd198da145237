// The fight kept on the device: the fight file's bytes, whole, as one value in IndexedDB. Each
// write is one transaction that replaces the value, so a write either holds the whole new file or
// leaves the old one; it resolves only once the transaction has completed (with strict
// durability, on the disk), which is when the page may say the hit is saved.
'use strict';

const fightKeep = (() => {
  const kDatabase = 'skada';
  const kFiles = 'files';
  const kKey = 'fight';
  let opened = null;

  function database() {
    opened ??= new Promise((resolve, reject) => {
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(kFiles);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('Lagringen är upptagen av en annan flik.'));
    });
    return opened;
  }

  // The browser words a fault of its storage in its own language: the page says it in Swedish, by
  // the fault's kind (a private window may refuse storage, a full device refuses a write).
  const kFaults = {
    QuotaExceededError: 'Enheten har inte plats för striden.',
    SecurityError: 'Webbläsaren låter inte sidan spara på enheten (i ett privat fönster, till exempel).',
  };
  const inSwedish = (fault) => (fault instanceof DOMException
    ? new Error(kFaults[fault.name] ?? 'Webbläsarens lagring gick inte att använda.') : fault);

  // The transaction's end: done when completed, the fault when it failed or was aborted.
  const ended = (transaction) => new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error ?? new Error('Sparandet avbröts.'));
  });

  return {
    // The kept fight file's bytes, or null where none is kept.
    async read() {
      try {
        const transaction = (await database()).transaction(kFiles, 'readonly');
        const request = transaction.objectStore(kFiles).get(kKey);
        await ended(transaction);
        return request.result === undefined ? null : new Uint8Array(request.result);
      } catch (fault) {
        throw inSwedish(fault);
      }
    },
    // Keeps `bytes` in place of the kept file, whole or not at all.
    async write(bytes) {
      try {
        const transaction = (await database()).transaction(kFiles, 'readwrite', { durability: 'strict' });
        // A copy of its own: the module's buffer may change before the write is done.
        transaction.objectStore(kFiles).put(bytes.slice().buffer, kKey);
        await ended(transaction);
      } catch (fault) {
        throw inSwedish(fault);
      }
    },
  };
})();
