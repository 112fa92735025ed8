// The product's mark above the greeting of a new conversation.
import { Sparkles } from 'lucide-react';

export function ChatLogo() {
  return <Sparkles size={40} strokeWidth={1.5} aria-hidden="true" />;
}
