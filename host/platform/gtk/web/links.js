// Injected into every page the host shows: a link click that asks for a new window (target "_blank",
// or Ctrl or Shift held) is handed to the system's default handler when its address is http, https,
// mailto or tel; the page stays where it was. Every other click behaves as in a browser.
(() => {
  const OPENABLE = new Set(['http:', 'https:', 'mailto:', 'tel:']);

  // composedPath reaches links inside shadow roots; an SVG link keeps its address in href.baseVal.
  const linkOf = (event) => {
    for (const node of event.composedPath()) {
      if (!(node instanceof Element) || node.localName !== 'a') continue;
      const href = node.href;
      const text = typeof href === 'string' ? node.getAttribute('href') : href && href.baseVal;
      if (text) return { node, text };
    }
    return null;
  };

  const addressOf = (link) => {
    try {
      return new URL(link.text, link.node.baseURI);
    } catch {
      return null;
    }
  };

  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = linkOf(event);
    if (!link) return;
    if (link.node.getAttribute('target') !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    const address = addressOf(link);
    if (!address || !OPENABLE.has(address.protocol)) return;
    event.preventDefault();
    const host = window.__VEYRAK_HOST__;
    if (host) host.invoke('opener_open_url', { url: address.href }).catch(() => undefined);
  });
})();
