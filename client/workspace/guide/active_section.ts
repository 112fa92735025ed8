// Which section the reader is in: the first, in page order, of those overlapping the top third of the scrolling
// area; while none overlaps (a long section filling the view), the one before stays.

export function activeSectionAfter(
  order: readonly string[],
  overlapping: ReadonlySet<string>,
  current: string,
): string {
  return order.find((id) => overlapping.has(id)) ?? current;
}
