// The self-test page's checks, each reported through the host's bridge from the app's own origin:
// what a framed foreign page could reach, and whether host → page events arrive under the policy.
const frame = document.createElement('iframe');
frame.src = decodeURIComponent(location.hash.slice(1));
window.addEventListener('message', (event) => {
  void window.__VEYRAK_HOST__.invoke('diag_report', { report: { foreign_frame: String(event.data) } });
});
document.body.append(frame);

void window.__VEYRAK_HOST__.listen('selftest-event', (payload) => {
  void window.__VEYRAK_HOST__.invoke('diag_report', { report: { event: payload } });
});
void window.__VEYRAK_HOST__.invoke('event_emit', {
  event: 'selftest-event',
  payload: { text: 'é\u2028"', list: [1, null] },
});
