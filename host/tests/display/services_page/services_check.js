// Exercises the native services through the real bridge and reports one line per window through
// diag_report. The paths come from the page address: #main?home=…&outside=…&unchosen=…
const host = window.__VEYRAK_HOST__;
const params = new URLSearchParams(location.hash.split('?')[1] ?? '');
const role = location.hash.slice(1).split('?')[0];

const outcome = (promise) =>
  promise.then(
    (value) => ({ ok: true, value }),
    (error) => ({ ok: false, error: String(error) }),
  );
const text = (bytes) => new TextDecoder().decode(bytes);
const report = (report) => host.invoke('diag_report', { report });

function click(id, init) {
  const event = new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init });
  document.getElementById(id).dispatchEvent(event);
  return event.defaultPrevented;
}

// Resolves once the host listens for the page; the returned promise is the event itself.
async function nextEvent(name, label) {
  let arrived;
  const event = new Promise((resolve) => (arrived = resolve));
  await host.listen(name, (payload) => {
    if (payload.label === label) arrived(payload);
  });
  return { event };
}

async function mainChecks() {
  const results = {};
  const home = await outcome(host.invoke('fs_read_file', { path: params.get('home') }));
  results.read_home = home.ok ? text(home.value) : home.error;
  const outside = await outcome(host.invoke('fs_read_file', { path: params.get('outside') }));
  results.read_outside = outside.ok ? 'read' : 'refused';
  const bytes = new TextEncoder().encode('saved by the page');
  const unchosen = await outcome(host.invoke('fs_write_file', { path: params.get('unchosen') }, bytes));
  results.write_unchosen = unchosen.ok ? 'written' : 'refused';
  const chosen = await host.invoke('dialog_save', { default_name: 'report.txt' });
  const written = await outcome(host.invoke('fs_write_file', { path: chosen }, bytes));
  results.write_chosen = written.ok ? chosen : written.error;
  const opener = await outcome(host.invoke('opener_open_url', { url: 'ftp://example.com/file' }));
  results.open_ftp = opener.ok ? 'opened' : 'refused';
  const clipboard = await outcome(host.invoke('clipboard_write_text', { text: 'x' }));
  results.clipboard_write = clipboard.ok ? 'written' : clipboard.error;

  const before = location.href;
  results.clicks = {
    blank_https: click('blank-https', {}),
    ctrl_https: click('ctrl-target', { ctrlKey: true }),
    blank_file: click('blank-file', {}),
    shift_tel: click('shift-tel', { shiftKey: true }),
    meta_https: click('meta-https', { metaKey: true }),
  };

  const created = await nextEvent('window-created', 'viewer-1');
  await host.invoke('window_create', {
    label: 'viewer-1',
    url: `index.html#viewer?${params}`,
    title: 'viewer',
    width: 800,
    height: 600,
  });
  results.viewer_created = (await created.event).label;
  const refusedWindow = await nextEvent('window-error', 'viewer-2');
  await host.invoke('window_create', { label: 'viewer-2', url: 'https://example.com/', title: 'x' });
  results.foreign_window = (await refusedWindow.event).error;
  const other = await nextEvent('window-created', 'other');
  await host.invoke('window_create', { label: 'other', url: 'index.html#other', title: 'other' });
  await other.event;
  results.windows = (await host.invoke('window_list')).sort();
  const window = await host.invoke('window_get');
  results.main_window = { label: window.label, theme: window.theme, width: window.inner_size.width };
  await new Promise((resolve) => setTimeout(resolve, 500));
  results.stayed = location.href === before;
  await report({ services: results });
}

async function viewerChecks() {
  const home = await outcome(host.invoke('fs_read_file', { path: params.get('home') }));
  const window = await host.invoke('window_get');
  await report({ viewer: { label: window.label, read_home: home.ok ? text(home.value) : home.error } });
}

// Outside the grant every call is refused, so this line must never reach the host's output.
async function otherChecks() {
  await outcome(report({ other_window_reached_the_host: true }));
}

if (role === 'main') void mainChecks();
if (role === 'viewer') void viewerChecks();
if (role === 'other') void otherChecks();
