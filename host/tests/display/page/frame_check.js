// The self-test page's checks, each reported through the host's bridge from the app's own origin:
// what a framed foreign page could reach, whether host → page events arrive under the policy, and
// whether the window stays on the app's origin when the page navigates away.
const host = window.__VEYRAK_HOST__;
const report = (value) => host.invoke('diag_report', { report: value });
const foreignPage = decodeURIComponent(location.hash.slice(1));

function checkFrameAndEvents() {
  let pending = 2;
  const settled = () => {
    pending -= 1;
    if (pending > 0) return;
    // Both reports are in: now try to leave the app's origin; the host must bring the page back.
    sessionStorage.setItem('left-origin', 'yes');
    location.href = foreignPage;
  };
  window.addEventListener('message', (event) => {
    void report({ foreign_frame: String(event.data) }).then(settled);
  });
  const frame = document.createElement('iframe');
  frame.src = foreignPage;
  document.body.append(frame);

  void host
    .listen('selftest-event', (payload) => void report({ event: payload }).then(settled))
    .then(() =>
      host.invoke('event_emit', {
        event: 'selftest-event',
        payload: { text: 'é\u2028"', list: [1, null] },
      }),
    );
}

if (sessionStorage.getItem('left-origin') === 'yes') {
  void report({ navigation: `back on ${location.origin}` });
} else {
  checkFrameAndEvents();
}
