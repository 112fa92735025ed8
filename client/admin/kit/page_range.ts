// Where a paged console table stands: the "from–to of total" line and where Previous and Next lead.
export function pageRangeOf(offset: number, total: number, pageSize: number) {
  const to = Math.min(offset + pageSize, total);
  return {
    from: total === 0 ? 0 : offset + 1,
    to,
    hasPrevious: offset > 0,
    hasNext: to < total,
    previous: Math.max(0, offset - pageSize),
    next: offset + pageSize,
  };
}
