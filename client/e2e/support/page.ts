// Page helpers shared by the specs: skipping the splash, and the accessibility check.
import AxeBuilder from '@axe-core/playwright';
import type { Page } from '@playwright/test';

const SPLASH_SEEN_KEY = 'veyrak-splash-seen';

// The scan injects itself into every frame; a sandboxed frame that may run no script never answers it, and one
// that may holds the user's own document rather than this client's. Their documents are checked on their own.
const SANDBOXED_FRAMES = 'iframe[sandbox]';

// Rules about the top document, which a framed document is not.
const TOP_DOCUMENT_RULES = ['document-title', 'html-has-lang', 'landmark-one-main', 'region'];

/** Skips the splash for this page's tab session, so the screen underneath is what is looked at. */
export async function skipSplash(page: Page): Promise<void> {
  await page.addInitScript((key) => sessionStorage.setItem(key, '1'), SPLASH_SEEN_KEY);
}

async function serious(builder: AxeBuilder): Promise<string[]> {
  const results = await builder.analyze();
  return results.violations
    .filter((violation) => violation.impact === 'serious' || violation.impact === 'critical')
    .map(
      (violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`,
    );
}

/** The serious and critical violations axe finds on the page (or inside `include` only), one line each. */
export async function seriousViolations(page: Page, include?: string): Promise<string[]> {
  const builder = new AxeBuilder({ page }).exclude(SANDBOXED_FRAMES);
  return serious(include ? builder.include(include) : builder);
}

/**
 * The serious and critical violations in the inline document of the frame `frameSelector`, scanned in a page of
 * its own at the frame's size.
 */
export async function framedDocumentViolations(page: Page, frameSelector: string): Promise<string[]> {
  const frame = page.locator(frameSelector);
  const srcdoc = await frame.getAttribute('srcdoc');
  if (srcdoc === null) throw new Error(`${frameSelector} has no inline document`);
  const box = await frame.boundingBox();
  const scratch = await page.context().newPage();
  try {
    if (box) await scratch.setViewportSize({ width: Math.ceil(box.width), height: Math.ceil(box.height) });
    await scratch.setContent(srcdoc);
    return await serious(new AxeBuilder({ page: scratch }).disableRules(TOP_DOCUMENT_RULES));
  } finally {
    await scratch.close();
  }
}
