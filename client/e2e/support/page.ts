// Page helpers shared by the specs: skipping the splash, and the accessibility check.
import AxeBuilder from '@axe-core/playwright';
import type { Page } from '@playwright/test';

const SPLASH_SEEN_KEY = 'veyrak-splash-seen';

/** Skips the splash for this page's tab session, so the screen underneath is what is looked at. */
export async function skipSplash(page: Page): Promise<void> {
  await page.addInitScript((key) => sessionStorage.setItem(key, '1'), SPLASH_SEEN_KEY);
}

/** The serious and critical violations axe finds on the page (or inside `include` only), one line each. */
export async function seriousViolations(page: Page, include?: string): Promise<string[]> {
  const builder = new AxeBuilder({ page });
  const results = await (include ? builder.include(include) : builder).analyze();
  return results.violations
    .filter((violation) => violation.impact === 'serious' || violation.impact === 'critical')
    .map(
      (violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`,
    );
}
