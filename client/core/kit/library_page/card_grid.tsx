// The cards of a library page. While the list loads, shimmering placeholders of a card's size hold its place so
// the page does not jump when the cards arrive.
import type { ReactNode } from 'react';
import './library_page.css';

const PLACEHOLDER_CARDS = 6;

export interface CardGridProps {
  loading?: boolean;
  className?: string;
  children?: ReactNode;
}

export function CardGrid({ loading = false, className, children }: CardGridProps) {
  const grid = className ? `card-grid ${className}` : 'card-grid';
  if (loading)
    return (
      <div className={grid} aria-busy="true">
        {Array.from({ length: PLACEHOLDER_CARDS }, (_, index) => (
          <div key={index} className="card-grid__card card-grid__placeholder" aria-hidden="true" />
        ))}
      </div>
    );
  return <div className={grid}>{children}</div>;
}
