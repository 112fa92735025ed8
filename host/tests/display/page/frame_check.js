// Frames the foreign page and reports what it saw through the host's bridge, from the app's origin.
const frame = document.createElement('iframe');
frame.src = decodeURIComponent(location.hash.slice(1));
window.addEventListener('message', (event) => {
  void window.__VEYRAK_HOST__.invoke('diag_report', { report: { foreign_frame: String(event.data) } });
});
document.body.append(frame);
