// The animated brand mark of the splash and the sign-in screens: a faceted "V" whose strokes draw themselves
// in, then the core fills.
import './brand_mark.css';

export function BrandMark({ className }: { className?: string }) {
  return (
    <svg className={className} viewBox="0 0 64 64" aria-hidden focusable="false">
      <path className="brand-mark__stroke" d="M10 14 L32 52 L54 14" />
      <path className="brand-mark__stroke brand-mark__stroke--inner" d="M21 14 L32 33 L43 14" />
      <circle className="brand-mark__core" cx="32" cy="14" r="3.5" />
    </svg>
  );
}
