// The product's mark above the greeting of a new conversation. Its parts appear one after another when it is
// first shown; moving the pointer onto it plays that again, at most once per REPLAY_GAP_MS so a restless pointer
// cannot keep it flickering. Under reduced motion the stylesheet takes the animation's time away, leaving the
// finished drawing.
import { useEffect, useRef, useState } from 'react';
import { productName } from '../../core/build_params';
import './chat_logo.css';

export const REPLAY_GAP_MS = 3200;

// Gradient ids are global to the page: each mark numbers its own so two marks never share one definition.
let instances = 0;

export function ChatLogo() {
  const [instance] = useState(() => (instances += 1));
  const [play, setPlay] = useState(0);
  const lastStart = useRef(0);
  useEffect(() => {
    lastStart.current = Date.now();
  }, []);

  const replay = () => {
    const now = Date.now();
    if (now - lastStart.current < REPLAY_GAP_MS) return;
    lastStart.current = now;
    setPlay((count) => count + 1);
  };

  const gradient = `chat-logo-${instance}-gradient`;
  return (
    <svg
      className="chat-logo"
      viewBox="0 0 64 64"
      role="img"
      aria-label={productName}
      onPointerEnter={replay}
    >
      <defs>
        <linearGradient id={gradient} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="var(--fg)" />
          <stop offset="1" stopColor="var(--accent)" />
        </linearGradient>
      </defs>
      {/* A new key restarts every part's animation from the beginning. */}
      <g key={play}>
        <path className="chat-logo__outer" stroke={`url(#${gradient})`} d="M10 14 L32 52 L54 14" />
        <path className="chat-logo__inner" d="M21 14 L32 33 L43 14" />
        <circle className="chat-logo__core" cx="32" cy="14" r="3.5" />
        <circle className="chat-logo__halo" cx="32" cy="14" r="7" />
      </g>
    </svg>
  );
}
