// The scroll test: a long synthetic conversation in an overlay above the page, scrolled 40 px per frame.
import type { FrameStatistics } from './frame_stats';
import { sampleFrames, type FrameClock, browserFrameClock } from './sample_frames';

export const OVERLAY_ID = 'veyrak-diag';
const TURN_COUNT = 300;
const USER_WORDS = 12;
const ASSISTANT_WORDS = 60;
const SCROLL_STEP_PX = 40;
const WORDS =
  'the model returns a paragraph of ordinary prose so that line breaking shaping and text painting cost what they cost in the real thread rather than on a single short line'.split(
    ' ',
  );

/** Word k of turn i is the word at (7i + 3k) mod 31. */
export function turnText(turn: number, wordCount: number): string {
  return Array.from({ length: wordCount }, (_, k) => WORDS[(7 * turn + 3 * k) % WORDS.length]).join(' ');
}

function element<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  style: Partial<CSSStyleDeclaration>,
  text?: string,
): HTMLElementTagNameMap[K] {
  const node = document.createElement(tag);
  Object.assign(node.style, style);
  if (text !== undefined) node.textContent = text;
  return node;
}

function assistantTurn(turn: number): HTMLElement {
  const wrapper = element('div', {});
  wrapper.append(element('p', { margin: '0' }, turnText(turn, ASSISTANT_WORDS)));
  if (turn % 5 === 0) {
    const code = `function frame(${turn}) {\n  return ${turn} * 2\n}`;
    wrapper.append(element('pre', { fontFamily: 'var(--font-mono)', overflowX: 'auto' }, code));
  }
  const chips = element('div', { display: 'flex', gap: '8px' });
  for (let j = 0; j < 3; j++) {
    chips.append(
      element(
        'span',
        { border: '1px solid var(--border)', borderRadius: '999px', padding: '2px 8px' },
        `source-${turn}-${j}.pdf`,
      ),
    );
  }
  wrapper.append(chips);
  return wrapper;
}

function userTurn(turn: number): HTMLElement {
  return element(
    'div',
    {
      alignSelf: 'flex-end',
      maxWidth: '80%',
      background: 'var(--bg-elev)',
      borderRadius: 'var(--radius-lg)',
      padding: '8px 12px',
    },
    turnText(turn, USER_WORDS),
  );
}

/** The overlay with its scrolling area; the scrolling area is returned for the per-frame action. */
export function buildOverlay(): { overlay: HTMLElement; scroller: HTMLElement } {
  const overlay = element('div', {
    position: 'fixed',
    inset: '0',
    zIndex: '2147483647',
    background: 'var(--bg)',
    color: 'var(--fg)',
  });
  overlay.id = OVERLAY_ID;
  overlay.setAttribute('aria-hidden', 'true');
  const scroller = element('div', { height: '100vh', overflowY: 'auto', padding: '0 24px' });
  const column = element('div', {
    maxWidth: '46rem',
    margin: '0 auto',
    display: 'flex',
    flexDirection: 'column',
    gap: '24px',
    padding: '24px 0',
  });
  for (let turn = 0; turn < TURN_COUNT; turn++) {
    column.append(turn % 3 === 0 ? userTurn(turn) : assistantTurn(turn));
  }
  scroller.append(column);
  overlay.append(scroller);
  return { overlay, scroller };
}

/** At the end (within 1 px) jump back to the top, otherwise scroll down one step. */
export function scrollStep(scroller: HTMLElement): void {
  if (scroller.scrollTop >= scroller.scrollHeight - scroller.clientHeight - 1) scroller.scrollTop = 0;
  else scroller.scrollTop += SCROLL_STEP_PX;
}

export async function runScrollTest(clock: FrameClock = browserFrameClock): Promise<FrameStatistics> {
  const { overlay, scroller } = buildOverlay();
  document.body.append(overlay);
  try {
    await new Promise<void>((resolve) => clock.nextFrame(() => resolve()));
    return await sampleFrames(() => scrollStep(scroller), clock);
  } finally {
    overlay.remove();
  }
}
