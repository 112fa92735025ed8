// The page address carries the document: #source=…&id=…&title=… (the title the window starts with).
const host = window.__VEYRAK_HOST__;
const params = new URLSearchParams(location.hash.slice(1));
const source = params.get('source');
const id = params.get('id');
const label = `viewer-${source}-${id}`.replace(/[^A-Za-z0-9\-/:_]/g, '_');
const report = (report) => host.invoke('diag_report', { report });

async function open() {
  let settle;
  const outcome = new Promise((resolve) => (settle = resolve));
  await host.listen('window-created', (payload) => {
    if (payload.label === label) settle({ created: label });
  });
  await host.listen('window-error', (payload) => {
    if (payload.label === label) settle({ error: String(payload.error) });
  });
  await host.invoke('window_create', {
    label,
    url: `index.html#/viewer/${source}/${encodeURIComponent(id)}`,
    title: params.get('title'),
    width: 1100,
    height: 800,
  });
  await report({ viewer_window: await outcome });
}

open().catch((error) => report({ viewer_window: { error: String(error) } }));
