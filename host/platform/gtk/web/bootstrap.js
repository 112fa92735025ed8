// The host bridge, injected into every top-level page of the host's windows before the page's own
// scripts run. Calls go to the ipc: scheme as POST requests; rejections are always plain strings.
(() => {
  'use strict';
  if (window.__VEYRAK_HOST__) return;

  const endpoint = 'ipc://localhost/';
  const listeners = new Map();

  const asText = (reason) => (typeof reason === 'string' ? reason : String(reason));

  function request(command, args, bytes) {
    let address = endpoint + encodeURIComponent(command);
    if (bytes !== undefined) {
      if (args !== undefined) address += '?args=' + encodeURIComponent(JSON.stringify(args));
      return fetch(address, {
        method: 'POST',
        headers: { 'Content-Type': 'application/octet-stream' },
        body: bytes,
      });
    }
    return fetch(address, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(args === undefined ? {} : args),
    });
  }

  async function invoke(command, args, bytes) {
    try {
      const response = await request(String(command), args, bytes);
      if (!response.ok) throw await response.text();
      const type = response.headers.get('Content-Type') || '';
      if (type.startsWith('application/octet-stream')) return new Uint8Array(await response.arrayBuffer());
      return await response.json();
    } catch (reason) {
      throw asText(reason);
    }
  }

  // The host only sends a page the events it listens to; the promise resolves once the host will.
  async function listen(event, handler) {
    const name = String(event);
    const id = await invoke('event_listen', { event: name });
    listeners.set(id, { event: name, handler });
    return id;
  }

  async function unlisten(id) {
    if (!listeners.delete(id)) return;
    await invoke('event_unlisten', { id });
  }

  // Host → page events arrive here as a function call whose payload is JSON text.
  function deliver(event, payloadJson) {
    const payload = JSON.parse(payloadJson);
    for (const listener of [...listeners.values()]) {
      if (listener.event !== event) continue;
      try {
        listener.handler(payload);
      } catch (error) {
        console.error(error);
      }
    }
  }

  const fixed = (value) => ({ value, writable: false, configurable: false, enumerable: false });
  Object.defineProperty(window, '__VEYRAK_HOST__', fixed(Object.freeze({ invoke, listen, unlisten })));
  Object.defineProperty(window, '__veyrakDeliverEvent', fixed(deliver));
})();
