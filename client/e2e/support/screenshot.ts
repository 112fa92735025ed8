// Screenshots for looking at what a screen shows, at the desktop and phone widths.
import { expect, type Page } from '@playwright/test';

export const VIEWPORTS = {
  desktop: { width: 1280, height: 800 },
  phone: { width: 390, height: 844 },
} as const;

/** Saves a full-page screenshot under e2e/.screenshots/<name>-<width>.png at each width. */
export async function screenshotAtWidths(page: Page, name: string): Promise<void> {
  // A shot taken while the start-up splash still covers the screen shows nothing of it.
  await expect(page.getByTestId('splash')).toHaveCount(0, { timeout: 15_000 });
  for (const viewport of Object.values(VIEWPORTS)) {
    await page.setViewportSize(viewport);
    // Nothing on a screen may widen the page past the window: a phone would scroll the whole screen sideways.
    expect(
      await page.evaluate(() => document.documentElement.scrollWidth),
      `${name} at ${viewport.width} px is wider than the window`,
    ).toBeLessThanOrEqual(viewport.width);
    // A new width can restart an entrance animation (a dialog becomes a bottom sheet); the shot shows where it ends.
    await page.screenshot({
      path: `e2e/.screenshots/${name}-${viewport.width}.png`,
      fullPage: true,
      animations: 'disabled',
    });
  }
}
