// How tall a growing text area is: its content's height between a minimum and a maximum number of lines; past
// the maximum it scrolls. Pure, so the limits can be checked without a layout engine.

export interface TextareaMetrics {
  /** The content's full height with padding, as the element's scrollHeight reports it at auto height. */
  scrollHeight: number;
  lineHeight: number;
  paddingBlock: number;
  borderBlock: number;
}

export function textareaHeight(
  metrics: TextareaMetrics,
  minRows: number,
  maxRows: number,
): { height: number; scrolls: boolean } {
  const { scrollHeight, lineHeight, paddingBlock, borderBlock } = metrics;
  const lowest = minRows * lineHeight + paddingBlock;
  const highest = Math.max(lowest, maxRows * lineHeight + paddingBlock);
  const inner = Math.min(Math.max(scrollHeight, lowest), highest);
  return { height: inner + borderBlock, scrolls: scrollHeight > highest };
}

export function measureTextarea(element: HTMLTextAreaElement): TextareaMetrics {
  const style = getComputedStyle(element);
  const px = (value: string) => Number.parseFloat(value) || 0;
  const fontSize = px(style.fontSize) || 13;
  // "normal" line height has no number; 1.45 is the interface type's leading.
  const lineHeight = style.lineHeight.endsWith('px')
    ? px(style.lineHeight)
    : fontSize * (px(style.lineHeight) || 1.45);
  const previous = element.style.height;
  element.style.height = 'auto';
  const scrollHeight = element.scrollHeight;
  element.style.height = previous;
  return {
    scrollHeight,
    lineHeight,
    paddingBlock: px(style.paddingTop) + px(style.paddingBottom),
    borderBlock: px(style.borderTopWidth) + px(style.borderBottomWidth),
  };
}
