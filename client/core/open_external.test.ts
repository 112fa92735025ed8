import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from './host/fake_bridge';
import { openExternal } from './open_external';

afterEach(removeFakeBridge);

describe('openExternal', () => {
  it('hands the address to the host opener and waits for it', async () => {
    let finish: () => void = () => undefined;
    const bridge = installFakeBridge({
      opener_open_url: () => new Promise<null>((resolve) => (finish = () => resolve(null))),
    });
    const open = vi.spyOn(window, 'open');
    let settled = false;
    const pending = openExternal('https://sso.example.com/start').then(() => (settled = true));
    await vi.waitFor(() =>
      expect(bridge.calls).toEqual([
        { command: 'opener_open_url', args: { url: 'https://sso.example.com/start' } },
      ]),
    );
    expect(settled).toBe(false);
    finish();
    await pending;
    expect(settled).toBe(true);
    expect(open).not.toHaveBeenCalled();
  });

  it('rejects to the caller with the host refusal', async () => {
    installFakeBridge({
      opener_open_url: () => Promise.reject('addresses of this scheme cannot be opened: file'),
    });
    await expect(openExternal('file:///etc/passwd')).rejects.toBe(
      'addresses of this scheme cannot be opened: file',
    );
  });

  it('opens a new browsing context without a way back in a browser', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await openExternal('https://example.com/docs');
    expect(open).toHaveBeenCalledWith('https://example.com/docs', '_blank', 'noopener,noreferrer');
  });

  it.each([
    ['javascript:alert(1)', 'addresses of this scheme cannot be opened: javascript'],
    ['JavaScript:alert(1)', 'addresses of this scheme cannot be opened: javascript'],
    ['data:text/html,<script>alert(1)</script>', 'addresses of this scheme cannot be opened: data'],
    ['file:///etc/passwd', 'addresses of this scheme cannot be opened: file'],
    ['vbscript:msgbox', 'addresses of this scheme cannot be opened: vbscript'],
    ['//evil.example/path', 'the address has no scheme'],
    ['', 'the address has no scheme'],
  ])('refuses %j in a browser without opening anything', async (address, refusal) => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await expect(openExternal(address)).rejects.toBe(refusal);
    expect(open).not.toHaveBeenCalled();
  });

  it.each(['HTTPS://example.com', 'mailto:team@example.com', 'tel:+37410123456'])(
    'opens %j in a browser',
    async (address) => {
      const open = vi.spyOn(window, 'open').mockReturnValue(null);
      await openExternal(address);
      expect(open).toHaveBeenCalledWith(address, '_blank', 'noopener,noreferrer');
    },
  );
});
